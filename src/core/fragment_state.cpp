// The commands that set up the fragment tests, blending, and how buffers are chosen, masked and cleared.
#include "core/command.h"
#include "geometry/color.h"

namespace {

// Enumerants up to here name auxiliary buffers, of which no visual has any.
constexpr GLenum kLastAuxBuffer = 0x4FF;

// One whole index step is therefore 16 units in glClearIndex.
constexpr int kIndexFractionBits = 4;

bool isComparison(GLenum func) { return inEnumRange(func, GL_NEVER, GL_ALWAYS); }

// GL_ZERO and GL_ONE are 0 and 1, far from the other factors, so they are tested apart. The caller
// supplies the ends of the run because source and destination accept different ones.
bool isBlendFactor(GLenum factor, GLenum first, GLenum last) {
  return factor == GL_ZERO || factor == GL_ONE || inEnumRange(factor, first, last);
}

// GL_KEEP, GL_REPLACE, GL_INCR and GL_DECR are consecutive; the other two operations lie outside
// that run.
bool isStencilOp(GLenum op) { return op == GL_ZERO || op == GL_INVERT || inEnumRange(op, GL_KEEP, GL_DECR); }

// The table flags are ORed in, so changes from several commands add up instead of replacing one
// another.
void requestTableRebuild(GlContext* gc, GLuint tables) {
  gc->dirty.tables |= tables;
  requestValidation(gc, kDirtyGeneric);
}

}  // namespace

void APIENTRY __glim_AlphaFunc(GLenum func, GLclampf reference) {
  GlContext* gc = contextOutsideBegin();
  if (!gc) return;
  if (!isComparison(func)) return __glSetError(GL_INVALID_ENUM);
  gc->state.colorBuffer.alphaFunc = func;
  // The reference is limited before it is stored, so 1.5 is kept, and later reported, as 1.
  gc->state.colorBuffer.alphaReference = clampTo(reference, 0.0f, 1.0f);
  requestTableRebuild(gc, kDirtyAlphaFunc);
}

void APIENTRY __glim_StencilFunc(GLenum func, GLint reference, GLuint mask) {
  GlContext* gc = contextOutsideBegin();
  if (!gc) return;
  if (!isComparison(func)) return __glSetError(GL_INVALID_ENUM);
  GlStencilState& stencil = gc->state.stencil;
  stencil.func = func;
  // The reference is clamped while the mask is cut to the available bits. With a maximum of 255, a
  // reference of 300 becomes 255 and one of -1 becomes 0.
  stencil.reference = clampTo<GLint>(reference, 0, gc->modes.stencilMaximum());
  stencil.valueMask = mask & gc->modes.stencilMaximum();
  requestTableRebuild(gc, kDirtyStencilFunc);
}

void APIENTRY __glim_StencilOp(GLenum fail, GLenum depthFail, GLenum depthPass) {
  GlContext* gc = contextOutsideBegin();
  if (!gc) return;
  // All three are checked before any is stored, so a bad argument leaves the previous operations
  // whole.
  if (!isStencilOp(fail) || !isStencilOp(depthFail) || !isStencilOp(depthPass)) {
    return __glSetError(GL_INVALID_ENUM);
  }
  GlStencilState& stencil = gc->state.stencil;
  stencil.failOp = fail;
  stencil.depthFailOp = depthFail;
  stencil.depthPassOp = depthPass;
  requestTableRebuild(gc, kDirtyStencilOp);
}

void APIENTRY __glim_DepthFunc(GLenum func) {
  GlContext* gc = contextOutsideBegin();
  if (!gc) return;
  if (!isComparison(func)) return __glSetError(GL_INVALID_ENUM);
  gc->state.depth.func = func;
  requestValidation(gc, kDirtyDepth);
}

void APIENTRY __glim_BlendFunc(GLenum source, GLenum dest) {
  GlContext* gc = contextOutsideBegin();
  if (!gc) return;
  // The two ranges overlap but differ: GL_SRC_COLOR is refused as a source and GL_DST_COLOR as a
  // destination, while GL_SRC_ALPHA_SATURATE is valid for the source alone.
  if (!isBlendFactor(source, GL_SRC_ALPHA, GL_SRC_ALPHA_SATURATE) ||
      !isBlendFactor(dest, GL_SRC_COLOR, GL_ONE_MINUS_DST_ALPHA)) {
    return __glSetError(GL_INVALID_ENUM);
  }
  gc->state.colorBuffer.blendSource = source;
  gc->state.colorBuffer.blendDest = dest;
  requestValidation(gc, kDirtyGeneric);
}

void APIENTRY __glim_LogicOp(GLenum op) {
  GlContext* gc = contextOutsideBegin();
  if (!gc) return;
  // The sixteen logic operations are consecutive from GL_CLEAR to GL_SET, so a range test covers
  // them.
  if (!inEnumRange(op, GL_CLEAR, GL_SET)) return __glSetError(GL_INVALID_ENUM);
  gc->state.colorBuffer.logicOp = op;
  requestValidation(gc, kDirtyGeneric);
}

void APIENTRY __glim_DrawBuffer(GLenum mode) {
  GlContext* gc = contextOutsideBegin();
  if (!gc) return;

  // Reduced to none, front, back or both. The error paths return before anything is stored, so a
  // refused mode leaves the old buffer selected.
  GLenum resolved;
  switch (mode) {
    case GL_NONE: resolved = GL_NONE; break;
    case GL_FRONT:
    case GL_FRONT_LEFT: resolved = GL_FRONT; break;
    case GL_BACK:
    case GL_BACK_LEFT:
      // The name is valid but the visual has no such buffer, hence an operation error and not an
      // enumerant error.
      if (!gc->modes.doubleBuffer) return __glSetError(GL_INVALID_OPERATION);
      resolved = GL_BACK;
      break;
    case GL_LEFT:
    // With a single buffer, both names come down to the front one.
    case GL_FRONT_AND_BACK: resolved = gc->modes.doubleBuffer ? GL_FRONT_AND_BACK : GL_FRONT; break;
    default:
      // The right-hand and auxiliary buffers are known to GL, but absent.
      return __glSetError(inEnumRange(mode, GL_FRONT_LEFT, kLastAuxBuffer) ? GL_INVALID_OPERATION
                                                                           : GL_INVALID_ENUM);
  }
  gc->state.colorBuffer.drawBuffer = resolved;
  // Kept beside the resolved buffer for glGet: after GL_LEFT on a single-buffered visual the query
  // still says GL_LEFT, although drawing goes to GL_FRONT.
  gc->state.colorBuffer.requestedDrawBuffer = mode;
  requestValidation(gc, kDirtyGeneric);
}

void APIENTRY __glim_ColorMask(GLboolean red, GLboolean green, GLboolean blue, GLboolean alpha) {
  GlContext* gc = contextOutsideBegin();
  if (!gc) return;
  GlColorBufferState& color = gc->state.colorBuffer;
  // Any nonzero argument counts as true, so 5 is stored the same way as GL_TRUE.
  color.redMask = red != GL_FALSE;
  color.greenMask = green != GL_FALSE;
  color.blueMask = blue != GL_FALSE;
  color.alphaMask = alpha != GL_FALSE;
  requestValidation(gc, kDirtyGeneric);
}

void APIENTRY __glim_IndexMask(GLuint mask) {
  GlContext* gc = contextOutsideBegin();
  if (!gc) return;
  // The front buffer's red maximum doubles as the mask of valid index bits.
  gc->state.colorBuffer.indexMask = mask & gc->frontBuffer.redMax;
  requestValidation(gc, kDirtyGeneric);
}

void APIENTRY __glim_DepthMask(GLboolean flag) {
  GlContext* gc = contextOutsideBegin();
  if (!gc) return;
  gc->state.depth.writeMask = flag != GL_FALSE;
  requestValidation(gc, kDirtyDepth);
}

void APIENTRY __glim_StencilMask(GLuint mask) {
  GlContext* gc = contextOutsideBegin();
  if (!gc) return;
  gc->state.stencil.writeMask = mask & gc->modes.stencilMaximum();
  // Shares its rebuild flag with glStencilFunc, so changing the write mask marks the same table
  // stale.
  requestTableRebuild(gc, kDirtyStencilFunc);
}

void APIENTRY __glim_ClearColor(GLclampf red, GLclampf green, GLclampf blue, GLclampf alpha) {
  GlContext* gc = contextOutsideBegin();
  if (!gc) return;
  const GLfloat color[] = {red, green, blue, alpha};
  __glClampColorf(&gc->state.colorBuffer.clearColor, color);
}

void APIENTRY __glim_ClearIndex(GLfloat index) {
  GlContext* gc = contextOutsideBegin();
  if (!gc) return;
  // The fraction is kept for dithering.
  constexpr GLfloat kOne = 1 << kIndexFractionBits;
  // The shift binds tighter than the OR: a redMax of 255 gives 255 << 4 | 15 = 4095, that is, the
  // whole index plus its fraction.
  const GLuint mask = gc->frontBuffer.redMax << kIndexFractionBits | lowBitsMask(kIndexFractionBits);
  // Works in sixteenths so that masking drops high index bits but spares the fraction. With a
  // redMax of 255, 300.5 becomes 4808, then 712 after the mask, and is stored as 44.5.
  gc->state.colorBuffer.clearIndex = (saturateToInt(index * kOne) & mask) / kOne;
}

void APIENTRY __glim_ClearDepth(GLclampd depth) {
  GlContext* gc = contextOutsideBegin();
  if (!gc) return;
  gc->state.depth.clear = clampTo(depth, 0.0, 1.0);
  requestValidation(gc, kDirtyGeneric);
}

void APIENTRY __glim_ClearStencil(GLint value) {
  GlContext* gc = contextOutsideBegin();
  if (!gc) return;
  // Masked rather than clamped, unlike the stencil reference: with a maximum of 255, 257 becomes
  // 1.
  gc->state.stencil.clear = value & gc->modes.stencilMaximum();
  requestValidation(gc, kDirtyGeneric);
}

void APIENTRY __glim_ClearAccum(GLfloat red, GLfloat green, GLfloat blue, GLfloat alpha) {
  GlContext* gc = contextOutsideBegin();
  if (!gc) return;
  // Accumulation values are signed, so the lower limit is -1 and not 0 as for the clear colour.
  const auto clamp = [](GLfloat value) { return clampTo(value, -1.0f, 1.0f); };
  gc->state.accum.clear = {clamp(red), clamp(green), clamp(blue), clamp(alpha)};
  requestValidation(gc, kDirtyGeneric);
}
