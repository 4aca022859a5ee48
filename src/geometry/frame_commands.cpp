// The commands that act on the framebuffer outside any primitive: glClear, glBitmap, glFlush and glFinish.

#include "core/command.h"
#include "icd/runtime.h"

namespace {

constexpr GLbitfield kClearableBuffers =
    GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_ACCUM_BUFFER_BIT | GL_STENCIL_BUFFER_BIT;

void clearColorBuffers(GlContext* gc) {
  const GLenum drawBuffer = gc->state.colorBuffer.drawBuffer;
  const bool both = drawBuffer == GL_FRONT_AND_BACK;
  if (both || drawBuffer == GL_FRONT) gc->frontBuffer.clear(&gc->frontBuffer);
  if ((both || drawBuffer == GL_BACK) && gc->modes.doubleBuffer) gc->backBuffer.clear(&gc->backBuffer);
}

void clearBuffers(GlContext* gc, GLbitfield mask) {
  const GlContextModes& modes = gc->modes;
  if (mask & GL_COLOR_BUFFER_BIT) clearColorBuffers(gc);
  if ((mask & GL_ACCUM_BUFFER_BIT) && modes.haveAccum) gc->accumBuffer.clear(&gc->accumBuffer);
  if ((mask & GL_STENCIL_BUFFER_BIT) && modes.haveStencil) gc->stencilBuffer.clear(&gc->stencilBuffer);
  if ((mask & GL_DEPTH_BUFFER_BIT) && modes.haveDepth) gc->depthBuffer.clear(&gc->depthBuffer);
}

// The runtime's wglSwapBuffers finishes the context first, and that is the driver's one chance to swap.
void Finish(GlContext* gc, const void* returnAddress) {
  gc->procs.finish(gc);
  if (__wglIsInRuntimeSwap(returnAddress)) __wglSwapBuffers(gc);
}

}  // namespace

void APIENTRY __glim_Clear(GLbitfield mask) {
  GlContext* gc = validatedContext();
  if (!gc) return;
  gc->procs.flush(gc);
  if (mask & ~kClearableBuffers) return __glSetError(GL_INVALID_VALUE);

  if (gc->renderMode == GL_RENDER) clearBuffers(gc, mask);
  // Clearing the depth buffer may have reversed the direction in which it runs.
  requestValidation(gc, kDirtyGeneric);
}

void APIENTRY __glim_Bitmap(GLsizei width, GLsizei height, GLfloat xorig, GLfloat yorig, GLfloat xmove,
                            GLfloat ymove, const GLubyte* bitmap) {
  GlContext* gc = validatedContext();
  if (!gc) return;
  if (width < 0 || height < 0) return __glSetError(GL_INVALID_VALUE);
  gc->procs.waitIdle(gc);
  gc->procs.drawBitmap(gc, width, height, xorig, yorig, xmove, ymove, bitmap);
}

void APIENTRY __glim_Flush() {
  if (GlContext* gc = contextOutsideBegin()) gc->procs.flush(gc);
}

// Reached by a jump from the entry procedure, so the return address is that of glFinish's caller.
[[gnu::noinline]] void APIENTRY __glim_Finish() {
  if (GlContext* gc = contextOutsideBegin()) Finish(gc, __builtin_return_address(0));
}
