// The general road of glDrawPixels: any image, zoom and transfer, a fragment at a time.
#include "pixel/draw_pixels.h"

#include "core/locks.h"
#include "pixel/modifier_chain.h"
#include "pixel/scratch_rows.h"
#include "pixel/zoom.h"

namespace {

void __glGenericPickDrawPixels(GlContext* gc, GlPixelSpanInfo* info) {
  ScratchRows<2> scratch(gc, zoomedSpanWidth(*info));
  // Without scratch rows nothing is drawn. The step array lives in the scratch too, so it has to
  // stay alive until the last row is rendered.
  if (!scratch) return;
  info->pixelSteps = scratch.steps();
  __glComputeSpanPixelArray(info);
  PickSpanModifiers(gc, info, {GlPixelOperation::DrawPixels});

  for (ZoomedRows rows(&info->y, info->height); rows.advance();) {
    const void* source = info->src.address(0, rows.sourceRow());
    info->render(gc, info, runModifiers(gc, info, info->modifierCount, source, scratch[0], scratch[1]));
  }
}

}  // namespace

GLuint drawPixelsLockMask(const GlContext* gc, GLenum format) {
  if (format == GL_STENCIL_INDEX) return kStencilBufferBit;
  return gc->buffers.renderFlags | (format == GL_DEPTH_COMPONENT ? GLuint{kDepthBufferBit} : 0);
}

bool __glInitDrawPixelsInfo(GlContext* gc, GlPixelSpanInfo* info, GLsizei width, GLsizei height,
                            GLenum format, GLenum type, const void* pixels, bool packed) {
  __glInitMemUnpack(gc, info, width, height, format, type, pixels, packed);
  // Indices become colours on their way into an RGB buffer. Naming the destination GL_RGBA is what
  // makes the general chain end in the colour renderers.
  describeRasterDestination(gc, info, format == GL_COLOR_INDEX && gc->modes.rgbMode ? GL_RGBA : format);
  // Clipping counts what it cuts in the source's skips, so the unpacker can be initialized only
  // afterwards.
  if (!__glClipDrawPixels(gc, info)) return false;
  __glInitUnpacker(gc, info);
  return true;
}

void __glSlowPickDrawPixels(GlContext* gc, GLsizei width, GLsizei height, GLenum format, GLenum type,
                            const void* pixels, bool packed) {
  // __glOptPickDrawPixels calls this while it still holds a lock with the same mask, so the lock
  // has to nest.
  const BufferLock lock(gc, drawPixelsLockMask(gc, format));
  GlPixelSpanInfo info;
  if (__glInitDrawPixelsInfo(gc, &info, width, height, format, type, pixels, packed)) {
    __glGenericPickDrawPixels(gc, &info);
  }
}
