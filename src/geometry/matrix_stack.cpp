// The matrix stacks. Model-view operations update the product with the projection as they go, and
// sequence numbers tell when a popped entry's product was made with another projection.
#include "geometry/matrix_stack.h"

#include "core/command.h"
#include "core/picks.h"
#include "geometry/matrix_math.h"
#include "geometry/viewport.h"

namespace {

// The array pick holds on to transforms of one stack entry, and locked vertices to their results, so every
// change of any stack concerns it.
constexpr GLuint kDirtyMatrix = kDirtyVertexArray;

void recomputeProduct(GlContext* gc) {
  GlMatrixStackEntry* modelView = gc->transform.modelView.top;
  const GlMatrixStackEntry* projection = gc->transform.projection.top;
  modelView->sequence = projection->sequence;
  gc->procs.multMatrix(&modelView->mvp, &modelView->matrix, &projection->matrix);
}

// After a pop of either stack.
void refreshProduct(GlContext* gc) {
  if (gc->transform.modelView.top->sequence != gc->transform.projection.top->sequence) recomputeProduct(gc);
  gc->procs.pickMvpMatrixProcs(gc);
}

// The counter has wrapped, so old numbers could come round again.
void __glInvalidateSequenceNumbers(GlContext* gc) {
  GlTransformMachine& transform = gc->transform;
  for (GlMatrixStackEntry& entry : transform.modelView.entries) entry.sequence = 0;
  transform.projectionSequence = 1;
  for (GlMatrixStackEntry& entry : transform.projection.entries)
    entry.sequence = transform.projectionSequence++;
}

// These three follow a change to the elements of a stack's top. This one expects the product updated.
void modelViewChanged(GlContext* gc) {
  GlMatrixStackEntry* top = gc->transform.modelView.top;
  gc->procs.pickMatrixProcs(gc, &top->matrix);
  top->inverseStale = true;
  gc->procs.pickMvpMatrixProcs(gc);
  requestValidation(gc, kDirtyMatrix | kDirtyModelView);
}

void projectionChanged(GlContext* gc) {
  GlMatrixStackEntry* top = gc->transform.projection.top;
  gc->procs.pickMatrixProcs(gc, &top->matrix);
  top->sequence = ++gc->transform.projectionSequence;
  if (top->sequence == 0) __glInvalidateSequenceNumbers(gc);
  recomputeProduct(gc);
  gc->procs.pickMvpMatrixProcs(gc);
  requestValidation(gc, kDirtyMatrix);
}

void textureChanged(GlContext* gc) {
  gc->procs.pickMatrixProcs(gc, &gc->transform.texture.top->matrix);
  requestValidation(gc, kDirtyMatrix);
}

template <class Stack>
void push(GlContext* gc, Stack& stack) {
  if (stack.full()) return __glSetError(GL_STACK_OVERFLOW);
  stack.top[1] = stack.top[0];
  ++stack.top;
  requestValidation(gc, kDirtyMatrix);
}

template <class Stack>
bool pop(GlContext* gc, Stack& stack, GLuint dirtyBits) {
  if (stack.depth() == 1) {
    __glSetError(GL_STACK_UNDERFLOW);
    return false;
  }
  --stack.top;
  requestValidation(gc, dirtyBits);
  return true;
}

void __glPushModelViewMatrix(GlContext* gc) { push(gc, gc->transform.modelView); }
void __glPushProjectionMatrix(GlContext* gc) { push(gc, gc->transform.projection); }
void __glPushTextureMatrix(GlContext* gc) { push(gc, gc->transform.texture); }

void __glPopModelViewMatrix(GlContext* gc) {
  if (pop(gc, gc->transform.modelView, kDirtyMatrix | kDirtyModelView)) refreshProduct(gc);
}

void __glPopProjectionMatrix(GlContext* gc) {
  if (pop(gc, gc->transform.projection, kDirtyMatrix)) refreshProduct(gc);
}

void __glPopTextureMatrix(GlContext* gc) { pop(gc, gc->transform.texture, kDirtyMatrix); }

void __glLoadIdentityModelViewMatrix(GlContext* gc) {
  GlMatrixStackEntry* top = gc->transform.modelView.top;
  gc->procs.makeIdentity(&top->matrix);
  recomputeProduct(gc);
  modelViewChanged(gc);

  gc->procs.makeIdentity(&top->inverseTranspose);
  gc->procs.pickInvTransposeProcs(gc, &top->inverseTranspose);
  top->inverseStale = false;
}

void __glLoadIdentityProjectionMatrix(GlContext* gc) {
  gc->procs.makeIdentity(&gc->transform.projection.top->matrix);
  projectionChanged(gc);
}

void __glLoadIdentityTextureMatrix(GlContext* gc) {
  gc->procs.makeIdentity(&gc->transform.texture.top->matrix);
  textureChanged(gc);
}

void __glComputeInverseTranspose(GlContext* gc, GlMatrixStackEntry* entry) {
  gc->procs.invertTransposeMatrix(&entry->inverseTranspose, &entry->matrix);
  gc->procs.pickInvTransposeProcs(gc, &entry->inverseTranspose);
  entry->inverseStale = false;
}

void installStackProcs(GlContext* gc, GLenum matrixMode) {
  struct StackProcs {
    GlContextProc push, pop, loadIdentity;
  };
  // Indexed by the mode less GL_MODELVIEW.
  static constexpr StackProcs kStackProcs[] = {
      {__glPushModelViewMatrix, __glPopModelViewMatrix, __glLoadIdentityModelViewMatrix},
      {__glPushProjectionMatrix, __glPopProjectionMatrix, __glLoadIdentityProjectionMatrix},
      {__glPushTextureMatrix, __glPopTextureMatrix, __glLoadIdentityTextureMatrix},
  };
  const StackProcs& procs = kStackProcs[matrixMode - GL_MODELVIEW];
  gc->procs.pushMatrix = procs.push;
  gc->procs.popMatrix = procs.pop;
  gc->procs.loadIdentity = procs.loadIdentity;
}

}  // namespace

void __glDoLoadMatrix(GlContext* gc, const GlMatrix* matrix) {
  switch (gc->state.transform.matrixMode) {
    case GL_MODELVIEW:
      gc->procs.copyMatrix(&gc->transform.modelView.top->matrix, matrix);
      recomputeProduct(gc);
      return modelViewChanged(gc);
    case GL_PROJECTION:
      gc->procs.copyMatrix(&gc->transform.projection.top->matrix, matrix);
      return projectionChanged(gc);
    case GL_TEXTURE:
      gc->procs.copyMatrix(&gc->transform.texture.top->matrix, matrix);
      return textureChanged(gc);
  }
}

void __glDoMultMatrix(GlContext* gc, const GlMatrix* matrix, GlMatrixMultiplyProc multiply) {
  switch (gc->state.transform.matrixMode) {
    case GL_MODELVIEW:
      multiply(gc, &gc->transform.modelView.top->matrix, matrix);
      multiply(gc, &gc->transform.modelView.top->mvp, matrix);
      return modelViewChanged(gc);
    case GL_PROJECTION:
      multiply(gc, &gc->transform.projection.top->matrix, matrix);
      return projectionChanged(gc);
    case GL_TEXTURE: multiply(gc, &gc->transform.texture.top->matrix, matrix); return textureChanged(gc);
  }
}

void __glGenericPickTransformProcs(GlContext* gc) { installStackProcs(gc, gc->state.transform.matrixMode); }

void __glGenericPickMvpMatrixProcs(GlContext* gc) {
  GlMatrixStackEntry* top = gc->transform.modelView.top;
  __glPickMatrixType(&top->mvp, &top->matrix, &gc->transform.projection.top->matrix);
  gc->procs.pickMatrixProcs(gc, &top->mvp);
  gc->procs.pickVertexProcs(gc);  // The clip check of two-component vertices depends on the product.
}

void __glInitMatrixProcs(GlContext* gc) {
  GlProcTable& procs = gc->procs;
  procs.copyMatrix = __glCopyMatrix;
  procs.invertTransposeMatrix = __glInvertTransposeMatrix;
  procs.makeIdentity = __glMakeIdentity;
  procs.multMatrix = __glMultMatrix;
  procs.computeInverseTranspose = __glComputeInverseTranspose;
  procs.normalize = __glNormalize;
  installStackProcs(gc, GL_MODELVIEW);

  procs.pickTransformProcs = __glGenericPickTransformProcs;
  procs.pickMatrixProcs = __glGenericPickMatrixProcs;
  procs.pickInvTransposeProcs = __glGenericPickInvTransposeProcs;
  procs.pickMvpMatrixProcs = __glGenericPickMvpMatrixProcs;
}

void __glInitTransformState(GlContext* gc) {
  GlTransformMachine& transform = gc->transform;
  transform.modelView.top = transform.modelView.entries;
  transform.projection.top = transform.projection.entries;
  transform.texture.top = transform.texture.entries;
  gc->state.transform.matrixMode = GL_MODELVIEW;
  __glLoadIdentityProjectionMatrix(gc);
  __glLoadIdentityModelViewMatrix(gc);
  __glLoadIdentityTextureMatrix(gc);

  __glInitDepthRange(gc);
  constexpr GlCoord kTowardsViewer = {0, 0, 1, 0};
  gc->state.cullVertex = {kTowardsViewer, kTowardsViewer, false};
  gc->state.current.normal = kTowardsViewer;
  for (GlVertex& v : transform.clipPool) v.color = &v.colors[kFrontFace];
}
