// Single fragments of points, bitmaps and pixel rectangles: the clip box and the alpha, stencil and depth
// tests, in one procedure for each combination.

#include "raster/fragment_store.h"

#include "core/picks.h"
#include "raster/comparison.h"
#include "raster/fragment.h"
#include "raster/fragment_operations.h"

namespace {

// Each fragment is clipped and then put through the alpha, stencil and depth tests, and a survivor
// goes on to the colorStore slot. The tests are template arguments, so one that is off costs
// nothing per fragment. __glGenericPickStoreProcs adds up the bits of the enabled modes, takes the
// procedure at that index from storeProcs, and sets the store and colorStore slots together. The
// alpha test reads a table, which __glValidateAlphaTest has to fill from the current state first.
enum FragmentTests : GLuint { kTestsAlpha = 1, kTestsStencil = 2, kTestsDepth = 4 };

template <GLuint kTests>
bool survivesTests(GlContext* gc, const GlFragment& fragment) {
  const GLint x = fragment.x, y = fragment.y;
  if (!gc->transform.clipBox.contains(x, y)) return false;
  if ((kTests & kTestsAlpha) && !passesAlphaTest(gc, fragment.color.a)) return false;

  GlStencilBuffer* stencil = &gc->stencilBuffer;
  if ((kTests & kTestsStencil) && !stencil->test(stencil, x, y)) {
    // A stencil failure ends here, before the depth buffer is touched.
    stencil->failOp(stencil, x, y);
    return false;
  }

  // With no depth test the fragment counts as passed, so an enabled stencil still gets its
  // depthPassOp.
  const bool passed = !(kTests & kTestsDepth) || gc->depthBuffer.store(&gc->depthBuffer, x, y, fragment.z);
  if (kTests & kTestsStencil) (passed ? stencil->depthPassOp : stencil->depthFailOp)(stencil, x, y);
  return passed;
}

template <GLuint kTests>
void __glDoStore_Tested(GlColorBuffer* buffer, const GlFragment* fragment) {
  GlContext* gc = buffer->gc;
  if (survivesTests<kTests>(gc, *fragment)) gc->procs.colorStore(buffer, fragment);
}

// Indexed by FragmentTests.
constexpr GlStoreProc storeProcs[] = {
    __glDoStore,
    __glDoStore_Tested<kTestsAlpha>,
    __glDoStore_Tested<kTestsStencil>,
    __glDoStore_Tested<kTestsAlpha | kTestsStencil>,
    __glDoStore_Tested<kTestsDepth>,
    __glDoStore_Tested<kTestsAlpha | kTestsDepth>,
    __glDoStore_Tested<kTestsStencil | kTestsDepth>,
    __glDoStore_Tested<kTestsAlpha | kTestsStencil | kTestsDepth>,
};

// The tests have already run once for the pair, so stencil and depth are updated once, not once
// per buffer.
void __glDoDoubleStore(GlColorBuffer* buffer, const GlFragment* fragment) {
  GlContext* gc = buffer->gc;
  gc->frontBuffer.store(&gc->frontBuffer, fragment);
  gc->backBuffer.store(&gc->backBuffer, fragment);
}

}  // namespace

void __glDoStore(GlColorBuffer* buffer, const GlFragment* fragment) {
  __glDoStore_Tested<0>(buffer, fragment);
}

void __glDoNullStore(GlColorBuffer*, const GlFragment*) {}

GlStoreProc clippingStore(const GlContext* gc) {
  // The slots are equal only when the pick left out the clip box.
  return gc->procs.store == gc->procs.colorStore ? __glDoStore : gc->procs.store;
}

void __glGenericPickStoreProcs(GlContext* gc) {
  GLuint tests = 0;
  if (gc->inMode(kModeAlphaTest)) tests |= kTestsAlpha;
  if (gc->inMode(kModeStencilTest)) tests |= kTestsStencil;
  if (gc->inMode(kModeDepthTest)) tests |= kTestsDepth;

  GlProcTable& procs = gc->procs;
  procs.store = storeProcs[tests];
  // Only the colour is dropped. The store slot keeps its tests, so stencil and depth still change.
  if (gc->state.colorBuffer.drawBuffer == GL_NONE) {
    procs.colorStore = __glDoNullStore;
  } else if (gc->buffers.drawBoth) {
    procs.colorStore = __glDoDoubleStore;
  } else {
    procs.colorStore = gc->buffers.draw->store;
    if (tests == 0) procs.store = procs.colorStore;
  }
}

void __glValidateAlphaTest(GlContext* gc) {
  const GlColorBufferState& state = gc->state.colorBuffer;
  // The reference is rounded to a colour-buffer unit before it is scaled to a table index. With
  // both scales simple, say 255 and 1, a reference of 0.2 becomes entry 51, and GL_GREATER then
  // passes entries from 52 up.
  const GLfloat alpha = roundToFloat(state.alphaReference * gc->frontBuffer.scale.a);
  const GLuint reference = saturateToUint(roundToFloat(alpha * gc->constants.alphaTestScale));
  for (GLuint i = 0; i < kAlphaTestTableSize; ++i) {
    gc->frontBuffer.alphaTestTable[i] = passesComparison(state.alphaFunc, i, reference);
  }
}
