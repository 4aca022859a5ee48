// Creates and destroys contexts, and answers the notifications that their drawables send.

#include "core/command.h"
#include "core/framebuffer.h"
#include "core/life_cycle.h"
#include "device/context_life.h"
#include "device/device_info.h"
#include "device/dma.h"
#include "device/escape.h"
#include "device/register_image.h"
#include "device/surface.h"
#include "geometry/viewport.h"

namespace {

bool __glZelDestroyContext(GlContext* gc) {
  freeDmaBuffer(gc);
  __glFreeBufData(gc);
  __glDestroyContext(gc);
  gc->imports.free(gc, gc);
  return true;
}

bool __glZelShareContext(GlContext* gc, GlContext* other) {
  __glShareDlist(gc, other);
  __glShareTextureObjects(gc, other);
  __glShareTextureManager(gc, other);
  return true;
}

bool __glZelSwapBuffers(GlContext* gc) {
  __glZelFlushDMA(gc);
  return true;
}

bool windowChanged(const GlWindow& before, const GlWindow& after) {
  return before.width != after.width || before.height != after.height || before.biasedX != after.biasedX ||
         before.biasedY != after.biasedY;
}

bool followBuffers(GlContext* gc) {
  const GlWindow before = gc->window;
  if (!__glUpdateWindowSize(gc)) return false;
  __glUpdateViewport(gc);
  __glZelCheckViewport(gc);
  // The primitive in hand was placed by the old viewport, so it may lie anywhere.
  const bool drawing = gc->beginMode == kInsideBegin || gc->buffers.renderLockCount > 0;
  if (drawing && windowChanged(before, gc->window)) gc->transform.viewportInsideClipBox = false;

  __glZelUpdateSurfaceInfo(gc);
  __glZelSetRenderSurface(gc);
  return true;
}

bool __glZelNotifyChangeBufferSize(GlContext* gc) {
  // These posts aim at surfaces that are gone.
  __glZelDeletePendingDmaPosts(gc);
  sendEscape(zel64::Escape::kWaitIdle);
  gc->device.surfaceFlags |= kSurfaceColorStale | kSurfaceDepthStale;
  // In the middle of a make-current, which goes on to do the rest.
  if (!gc->hasBeenCurrent || !gc->frontBuffer.drawableBuffer) return true;

  const bool followed = followBuffers(gc);
  // Whoever took the lock may have validated already, and is about to draw to buffers that the chip may
  // no longer reach.
  requestValidation(gc, kDirtyGeneric);
  if (!gc->device.validateLater) gc->procs.validate(gc);
  return followed;
}

bool __glZelNotifyDestroyBuffers(GlContext* gc) { return __glZelNotifyChangeBufferSize(gc); }

void initDevicePart(GlContext* gc) {
  GlZelContext& device = gc->device;
  device.stateDirty = true;
  device.surfaceFlags = kSurfaceColorStale | kSurfaceDepthStale | kSurfaceTextureStale;
  device.loadedPipe = zel64::kPipeCount;
  if (gc->modes.depthBits == 32) device.triPipeIndex = device.linePipeIndex = kPipeIndexDepth32;
  initRegisterImage(gc);
}

}  // namespace

GlContext* __glZelCreateContext(const GlImports* imports, const GlContextModes* modes) {
  if (!__glZelDeviceInfo.busMasterOk) return nullptr;
  GlContext* gc = __glCoreCreateContext(imports, modes);
  if (!gc) return nullptr;

  initDevicePart(gc);
  __glInitDlistHooks(gc);

  GlExports& exports = gc->exports;
  exports.destroyContext = __glZelDestroyContext;
  exports.loseCurrent = __glZelLoseCurrent;
  exports.makeCurrent = __glZelMakeCurrent;
  exports.shareContext = __glZelShareContext;
  exports.notifySwapBuffers = __glZelSwapBuffers;
  exports.notifyChangeBufferSize = __glZelNotifyChangeBufferSize;
  exports.notifyDestroyBuffers = __glZelNotifyDestroyBuffers;

  // A context that is never made current may still be the last to let go of a shared texture's surface.
  gc->procs.waitIdle = __glZelWaitIdle;

  if (__glEarlyInitContext(gc)) return gc;
  __glZelDestroyContext(gc);
  return nullptr;
}
