// The step that the five commands which copy from the framebuffer into a texture or a palette share.
#pragma once

#include "core/locks.h"
#include "pixel/read_pixels.h"

// The caller has described the destination. What lies outside the window leaves its part of that alone.
inline void copyFromFramebuffer(GlContext* gc, GlTextureObject* texture, GlPixelSpanInfo* info, GLint x,
                                GLint y, GLsizei width, GLsizei height) {
  gc->procs.waitIdle(gc);
  const BufferLock lock(gc, gc->buffers.readFlags);
  __glInitReadImageSrcInfo(gc, info, x, y, width, height);
  if (!__glClipReadPixels(gc, info)) return;
  __glInitPacker(gc, info);
  gc->procs.readImage(gc, texture, info);
}
