// The lock that every software access to the framebuffer goes through. The order is fixed: the drawable,
// then its buffers, then the device. Unlocking releases the device first and the drawable last.
#include "core/context.h"
#include "core/framebuffer.h"

namespace {

// Which of a buffer's two procedures to run.
using LockStep = GlDrawableBufferProc GlDrawableBuffer::*;

void run(LockStep step, GlDrawableBuffer& buffer, GlDrawablePrivate* drawable) {
  if (buffer.*step) (buffer.*step)(&buffer, drawable);
}

// Each of these runs a step on one set of buffers. Taking the drawable's lock may deliver a change of the
// buffers, and with it a new buffer pick, so the render locks look at that pick only afterwards.

struct NamedBuffers {
  GLuint bits;

  void operator()(GlContext* gc, LockStep step) const {
    GlDrawablePrivate* drawable = gc->drawable;
    if (bits & kFrontBufferBit) run(step, drawable->front, drawable);
    if (bits & kBackBufferBit) run(step, drawable->back, drawable);
    if (bits & kDepthBufferBit) run(step, drawable->depth, drawable);
    if (bits & kStencilBufferBit) run(step, drawable->stencil, drawable);
    if (bits & kAccumBufferBit) run(step, drawable->accum, drawable);
  }
};

void renderBuffers(GlContext* gc, LockStep step) { NamedBuffers{gc->buffers.renderFlags}(gc, step); }

void colorBuffer(GlContext* gc, LockStep step) {
  if (gc->buffers.render) run(step, *gc->buffers.render->drawableBuffer, gc->drawable);
}

void colorAndDepthBuffers(GlContext* gc, LockStep step) {
  colorBuffer(gc, step);
  run(step, gc->drawable->depth, gc->drawable);
}

template <class Buffers>
void lock(GlContext* gc, Buffers buffers) {
  const GlProcTable& procs = gc->procs;
  gc->drawable->lock(gc->drawable, gc);
  if (procs.deviceSurfaceLock && procs.deviceSurfaceLock(gc)) return;
  buffers(gc, &GlDrawableBuffer::lock);
  if (procs.deviceLock) procs.deviceLock(gc);
}

template <class Buffers>
void unlock(GlContext* gc, Buffers buffers) {
  const GlProcTable& procs = gc->procs;
  if (gc->buffers.surfaceLockCount == 1 && procs.deviceUnlock) procs.deviceUnlock(gc);
  if (!procs.deviceSurfaceUnlock || !procs.deviceSurfaceUnlock(gc)) buffers(gc, &GlDrawableBuffer::unlock);
  gc->drawable->unlock(gc->drawable);
}

}  // namespace

void __glLockBuffers(GlContext* gc, GLuint bufferBits) { lock(gc, NamedBuffers{bufferBits}); }
void __glUnlockBuffers(GlContext* gc, GLuint bufferBits) { unlock(gc, NamedBuffers{bufferBits}); }

void __glLockRenderBuffers(GlContext* gc) { lock(gc, renderBuffers); }
void __glUnlockRenderBuffers(GlContext* gc) { unlock(gc, renderBuffers); }

void __glLockColorBuffer(GlContext* gc) { lock(gc, colorBuffer); }
void __glUnlockColorBuffer(GlContext* gc) { unlock(gc, colorBuffer); }

void __glLockColorBufferDepthBuffer(GlContext* gc) { lock(gc, colorAndDepthBuffers); }
void __glUnlockColorBufferDepthBuffer(GlContext* gc) { unlock(gc, colorAndDepthBuffers); }
