// Scope guards for the locks around a drawable and its buffers. Taking any of them may deliver a
// pending size change, so read sizes, addresses and the clip box only afterwards.
#pragma once

#include "core/context.h"

// The drawable's own lock: its size, clip list and z-count stay as they are.
class DrawableLock {
 public:
  explicit DrawableLock(GlContext* gc) : drawable_(gc->drawable) { drawable_->lock(drawable_, gc); }
  DrawableLock(const DrawableLock&) = delete;
  ~DrawableLock() { drawable_->unlock(drawable_); }

 private:
  GlDrawablePrivate* drawable_;
};

// Takes the lock only for what it delivers: a pending change of the drawable, which validation must see
// before anything is placed in the window.
inline void takeDrawableChanges(GlContext* gc) { const DrawableLock deliver(gc); }

// Software access to the buffers named by a mask of GlBufferBits.
class BufferLock {
 public:
  BufferLock(GlContext* gc, GLuint bufferBits) : gc_(gc), bits_(bufferBits) {
    gc->procs.lockBuffers(gc, bufferBits);
  }
  BufferLock(const BufferLock&) = delete;
  ~BufferLock() { gc_->procs.unlockBuffers(gc_, bits_); }

 private:
  GlContext* gc_;
  GLuint bits_;
};

// The buffers that primitives are rendered into. Nested guards lock once.
class RenderLock {
 public:
  explicit RenderLock(GlContext* gc) : gc_(gc) {
    if (gc->buffers.renderLockCount++ == 0) gc->procs.lockRenderBuffers(gc);
  }
  RenderLock(const RenderLock&) = delete;
  ~RenderLock() {
    if (--gc_->buffers.renderLockCount == 0) gc_->procs.unlockRenderBuffers(gc_);
  }

 private:
  GlContext* gc_;
};
