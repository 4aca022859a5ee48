// The render surface, and the device's half of the framebuffer lock. Surfaces do not move while they
// live, so buffers are really locked only while the render surface is stale.

#include "device/surface.h"

#include "core/framebuffer.h"
#include "device/device_info.h"
#include "device/dma.h"
#include "device/escape.h"
#include "geometry/viewport.h"
#include "zel64/registers.h"

using namespace zel64;

namespace {

constexpr uint32_t kRenderSurfaceStale = kSurfaceColorStale | kSurfaceDepthStale;

void submitQuietly(GlContext* gc) {
  // A context without a drawable finished its posts when it lost it.
  if (!gc->drawable) return;
  const QuietDrawableLock lock(gc);
  __glZelFlushDMA(gc);
}

// The chip hangs its dither matrix and stipple patterns from a surface's origin, and the dither must not
// change as the window moves, so the surfaces start at the window's corner and not at the buffers' origin.
// Bit 0 of an origin would make it a bus address, so with one-byte pixels a window at an odd column has its
// surfaces start one column before it.
uintptr_t surfaceCorner(const GlContext* gc, const GlDrawableBuffer& buffer, GLint firstColumn) {
  const intptr_t x = firstColumn - kWindowBias, y = gc->window.biasedY - kWindowBias;
  return buffer.base + uintptr_t(y * buffer.pitch + x * buffer.elementSize);
}

GLint surfaceFirstColumn(const GlContext* gc, const GlDrawableBuffer& color) {
  const GLint windowColumn = gc->window.biasedX;
  const bool odd = surfaceCorner(gc, color, windowColumn) & kOriginInAgp;
  return odd ? windowColumn - 1 : windowColumn;
}

}  // namespace

void __glZelUpdateSurfaceInfo(GlContext* gc) {
  const GlContextModes& modes = gc->modes;
  GLuint buffers = kFrontBufferBit;
  if (modes.doubleBuffer) buffers |= kBackBufferBit;
  if (modes.haveAccum) buffers |= kAccumBufferBit;
  if (modes.haveDepth) buffers |= kDepthBufferBit;
  if (modes.haveStencil) buffers |= kStencilBufferBit;

  gc->device.surfaceFlags |= kSurfaceChanged | kRenderSurfaceStale | kSurfaceTextureStale;
  const BufferLock lock(gc, buffers);
}

bool __glZelSetRenderSurface(GlContext* gc) {
  const GlDrawableBuffer& color = *gc->buffers.draw->drawableBuffer;
  const GLint firstColumn = surfaceFirstColumn(gc, color);
  const auto colorOrigin = chipOrigin(surfaceCorner(gc, color, firstColumn));
  const auto depthOrigin =
      gc->modes.haveDepth ? chipOrigin(surfaceCorner(gc, *gc->depthBuffer.drawableBuffer, firstColumn)) : 0;
  if (!colorOrigin || !depthOrigin) return false;

  GlZelContext& device = gc->device;
  device.surfaceLead = gc->window.biasedX - firstColumn;
  device.xOffset = -firstColumn;
  device.yOffset = -gc->window.biasedY;
  device.triState.raster.colorOrigin = *colorOrigin;
  device.triState.raster.depthOrigin = *depthOrigin;
  device.triState.raster.pitch = color.outerWidth;
  device.stateDirty = true;
  device.surfaceFlags &= ~(kRenderSurfaceStale | kSurfaceChanged);
  device.surfaceDrawBuffer = gc->buffers.draw;
  __glZelSetHWClipping(gc);
  return true;
}

bool renderSurfaceIsSet(const GlContext* gc) {
  return gc->buffers.draw == gc->device.surfaceDrawBuffer && !(gc->device.surfaceFlags & kRenderSurfaceStale);
}

void __glZelSetHWClipping(GlContext* gc) {
  GlZelRasterState& raster = gc->device.triState.raster;
  GlRect box =
      gc->transform.clipBox.movedBy(-gc->window.biasedX + gc->device.surfaceLead, -gc->window.biasedY);
  // The last column and row are inclusive, so an empty box, such as that of a window without width, would
  // wrap its last column round to the chip's widest clip. One row and column past its end keep it empty.
  if (box.empty()) box = {1, 1, 1, 1};
  raster.clipColumns = (box.x0 & kClipColumnMask) | ((box.x1 - 1) & kClipColumnMask) << kClipLastColumnShift;
  raster.clipTop = raster.pitch * box.y0;
  raster.clipBottom = raster.pitch * (box.y1 - 1);
  gc->device.stateDirty = true;
}

void __glZelCheckViewport(GlContext* gc) {
  __glCheckViewportInsideClipBox(gc);
  __glZelSetHWClipping(gc);
}

bool __glZelApplyViewport(GlContext* gc) {
  gc->drawable->drawableUpdate(gc->drawable);
  // Callers such as glPopAttrib are in the middle of changing the state.
  const QuietDrawableLock lock(gc);
  if (!__glUpdateWindowSize(gc)) return false;
  __glUpdateViewport(gc);
  __glZelCheckViewport(gc);
  return true;
}

bool __glZelApplyScissor(GlContext* gc) {
  submitQuietly(gc);
  return __glZelApplyViewport(gc);
}

// Taking the lock drops any posts that aim at surfaces which have gone.
void __glZelFlush(GlContext* gc) {
  const DrawableLock lock(gc);
  __glZelFlushDMA(gc);
}

// The texture manager calls this in the middle of its own work.
void __glZelWaitIdle(GlContext* gc) {
  submitQuietly(gc);
  sendEscape(Escape::kWaitIdle);
}

void __glZelFinish(GlContext* gc) { gc->procs.waitIdle(gc); }

// The surface-lock count is the nesting depth since the lock that really locked the buffers, or 0.
bool __glZelSLock(GlContext* gc) {
  GlZelContext& device = gc->device;
  GLubyte& count = gc->buffers.surfaceLockCount;
  if (device.deviceLockDepth > 0) {
    if (count > 0) ++count;
    return true;
  }
  if (gc->buffers.draw != device.surfaceDrawBuffer)
    device.surfaceFlags |= kSurfaceChanged | kRenderSurfaceStale;

  const bool fullScreen = device.surfaceFlags & kSurfaceFullScreen;
  if (!(device.surfaceFlags & (fullScreen ? kSurfaceChanged : kSurfaceChanged | kRenderSurfaceStale)))
    return true;
  ++count;
  return false;
}

bool __glZelSUnlock(GlContext* gc) {
  GLubyte& count = gc->buffers.surfaceLockCount;
  return count == 0 || --count > 0;
}

void __glZelLockDevice(GlContext* gc) {
  GlZelContext& device = gc->device;
  if (++device.deviceLockDepth > 1 || !(device.hwFlags & kHwTriangles)) return;
  if (device.surfaceFlags & kRenderSurfaceStale) __glZelSetRenderSurface(gc);
}

void __glZelUnlockDevice(GlContext* gc) {
  if (gc->device.deviceLockDepth > 0) --gc->device.deviceLockDepth;
}
