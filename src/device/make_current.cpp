// Ties a context to a thread and a drawable, and unties it. The first time also sets up its buffers, its
// procedure table and its default state.

#include "core/command.h"
#include "core/framebuffer.h"
#include "core/life_cycle.h"
#include "device/context_life.h"
#include "device/device_info.h"
#include "device/picks.h"
#include "device/surface.h"
#include "geometry/viewport.h"
#include "raster/accum_buffer.h"
#include "raster/color_buffer.h"
#include "raster/depth_buffer.h"
#include "raster/stencil_buffer.h"

namespace {

constexpr char kVendor[] = "Kovrin Graphics Inc.";
constexpr char kRenderer[] = "Kovrin Z520";
constexpr char kVersion[] = "1.1.3 4.12.043";

// The chip's pixels are laid out as the generic procedures expect.
void __glZelInitRGB(GlColorBuffer* buffer, GlContext* gc) { __glInitRGB(buffer, gc); }

// The device has no use for GL errors.
void __glZelGLError(GlContext*, GLenum) {}

void __glZelInitBuffers(GlContext* gc) {
  const GlContextModes& modes = gc->modes;
  gc->drawable = gc->imports.getDrawablePrivate(gc);
  requestValidation(gc, kDirtyAll);

  const auto initColor = modes.colorIndexMode ? __glInitCI : __glZelInitRGB;
  initColor(&gc->frontBuffer, gc);
  if (modes.doubleBuffer) initColor(&gc->backBuffer, gc);
  if (modes.haveAccum) __glInitAccum64(&gc->accumBuffer, gc);
  if (modes.haveDepth) {
    __glInitDepth(&gc->depthBuffer, gc);
    gc->device.depthUnitScale = 1.0f / gc->depthBuffer.minResolvableDifference;
  } else {
    gc->depthBuffer.maximum = kDepthMaximum32;
  }
  if (modes.haveStencil) __glInitStencil8(&gc->stencilBuffer, gc);

  GlProcTable& procs = gc->procs;
  procs.deviceSurfaceLock = __glZelSLock;
  procs.deviceSurfaceUnlock = __glZelSUnlock;
  procs.deviceLock = __glZelLockDevice;
  procs.deviceUnlock = __glZelUnlockDevice;
}

void __glZelInitFnPtrs(GlContext* gc) {
  __glInitGenericProcs(gc);

  GlProcTable& procs = gc->procs;
  procs.error = __glZelGLError;
  // The chip never draws to a bitmap, so the generic procedures serve, and there is nothing to wait for.
  if (gc->drawable->modes->drawableKind == kBitmapDrawable) return;

  procs.validate = __glZelValidate;
  procs.applyScissor = __glZelApplyScissor;
  procs.applyViewport = __glZelApplyViewport;
  procs.finish = __glZelFinish;
  procs.flush = __glZelFlush;

  procs.pickPhase1Procs = __glZelPickPhase1Procs;
  procs.pickPhase2Procs = __glZelPickPhase2Procs;
  procs.pickBufferProcs = __glZelPickBufferProcs;
  procs.pickDepthProcs = __glZelPickDepthProcs;
  procs.pickTextureProcs = __glZelPickTextureProcs;
  procs.pickLineProcs = __glZelPickLineProcs;
  procs.pickTriangleProcs = __glZelPickTriangleProcs;
  procs.pickVertexArrayProcs = __glZelVPickVertexArrayProcs;
  procs.pickVcacheProcs = __glZelPickVcacheProcs;
  procs.waitIdle = __glZelWaitIdle;
}

void fitViewportToDrawable(GlContext* gc) {
  GLint x, y, width, height;
  gc->drawable->drawableGetSize(gc->drawable, &x, &y, &width, &height);
  gc->dispatch.Viewport(0, 0, width, height);
  gc->dispatch.Scissor(0, 0, width, height);

  GlZelDeviceInfo& info = __glZelDeviceInfo;
  info.fullScreen = width == info.screenWidth && height == info.screenHeight;
}

bool bindForTheFirstTime(GlContext* gc) {
  __glZelInitBuffers(gc);
  if (!__glMakeCurrentBuffers(gc)) return false;
  __glZelInitFnPtrs(gc);
  if (gc->modes.haveDepth) __glUpdateDepthRange(gc);
  if (!__glSoftResetContext(gc)) {
    __glLoseCurrentBuffers(gc);
    return false;
  }
  gc->constants.vendor = kVendor;
  gc->constants.renderer = kRenderer;
  gc->constants.version = kVersion;

  fitViewportToDrawable(gc);
  __glContextSetColorScales(gc);
  gc->procs.validate(gc);
  gc->hasBeenCurrent = true;
  return true;
}

bool bindAgain(GlContext* gc) {
  if (!__glMakeCurrentBuffers(gc)) return false;
  if (gc->modes.haveDepth) __glUpdateDepthRange(gc);
  gc->procs.applyViewport(gc);
  gc->procs.applyScissor(gc);
  return true;
}

}  // namespace

bool __glZelMakeCurrent(GlContext* gc) {
  // What follows issues GL commands of its own.
  GlContext* const previous = currentContext();
  setCurrentContext(gc);
  gc->immedDispatch = &gc->dispatch;
  gc->dispatch = __glImmedState;
  gc->listCompDispatch = __glListCompState;
  gc->beginMode = kNeedsValidation;
  gc->dirty.state |= kDirtyDepth;
  // Another context may have loaded its own.
  gc->device.loadedPipe = zel64::kPipeCount;

  if (!(gc->hasBeenCurrent ? bindAgain(gc) : bindForTheFirstTime(gc))) {
    setCurrentContext(previous);
    return false;
  }

  if (gc->dlist.listName != 0) {
    gc->immedDispatch = &gc->savedDispatch;
    __glCopyDispatch(&gc->listCompDispatch, &gc->dispatch);
  }
  __glZelUpdateSurfaceInfo(gc);
  __glZelSetRenderSurface(gc);
  if (__glZelDeviceInfo.fullScreen) gc->device.surfaceFlags |= kSurfaceFullScreen;
  return true;
}

bool __glZelLoseCurrent(GlContext* gc) {
  if (gc->beginMode == kInsideBegin) return false;
  gc->procs.finish(gc);
  __glLoseCurrentBuffers(gc);
  setCurrentContext(nullptr);
  return true;
}
