// The device's hooks, and those of them that concern the process or a drawable rather than a context.

#include "device/hooks.h"

#include <windows.h>

#include <bit>

#include "core/context.h"
#include "device/bus_master.h"
#include "device/context_life.h"
#include "device/device_info.h"
#include "device/texture_formats.h"
#include "icd/buffer_set.h"
#include "icd/drawable.h"
#include "texture/ddraw_manager.h"

namespace {

// The chip wants the rows of a window's buffers to start on such a boundary of the screen.
constexpr GLuint kRowAlignmentBytes = 32;

DWORD __glZelTLSIndex = TLS_OUT_OF_INDEXES;
BOOL g_bScreenSaverState;

bool __glZelProcessAttach() {
  __glZelTLSIndex = TlsAlloc();
  if (__glZelTLSIndex == TLS_OUT_OF_INDEXES) return false;
  __glZelDeviceInfo.busMasterOk = __glZelBusMasterInit();
  if (!__glZelDeviceInfo.busMasterOk) return false;

  SystemParametersInfoA(SPI_GETSCREENSAVEACTIVE, 0, &g_bScreenSaverState, 0);
  SystemParametersInfoA(SPI_SETSCREENSAVEACTIVE, FALSE, nullptr, 0);
  return true;
}

// Also follows an attach that failed part of the way, and then undoes only that part.
bool __glZelProcessDetach() {
  if (__glZelDeviceInfo.busMasterOk) {
    SystemParametersInfoA(SPI_SETSCREENSAVEACTIVE, g_bScreenSaverState, nullptr, 0);
    if (!__glZelBusMasterExit()) return false;
    __glZelDeviceInfo.busMasterOk = false;
  }
  const bool freed = __glZelTLSIndex == TLS_OUT_OF_INDEXES || TlsFree(__glZelTLSIndex);
  __glZelTLSIndex = TLS_OUT_OF_INDEXES;
  return freed;
}

// The device keeps no list of pixel formats.
void __wglZelInvalidatePixelFormatList() {}

GlTextureManager* __glZelDDrawInitTextureManager(GlContext* gc) {
  GlDDrawTextureManager* manager = __glDDrawInitTextureManager(gc);
  if (manager) manager->lookupFormat = __glZelLookupDDTextureFormat;
  return manager;
}

bool __glZelDDrawInitDrawable(WglDrawablePrivate* drawable, const GlContextModes* modes) {
  if (!__wglDDrawInitDrawable(drawable, modes)) return false;
  // An alignment is used as a mask, so three-byte pixels go without.
  const GLuint pixelBytes = (modes->rgbBits + 7) / 8;
  drawable->view.alignX = std::has_single_bit(pixelBytes) ? kRowAlignmentBytes / pixelBytes : 1;
  drawable->view.alignY = 1;
  return true;
}

constexpr GlDeviceHooks __glZelDevice = {
    .hwBufferMask = kBackBufferBit | kDepthBufferBit,
    .lookupTextureFormat = __glZelLookupTextureFormat,
    .processAttach = __glZelProcessAttach,
    .processDetach = __glZelProcessDetach,
    .threadAttach = nullptr,
    .threadDetach = nullptr,
    .invalidatePixelFormatList = __wglZelInvalidatePixelFormatList,
    .initTextureManager = __glZelDDrawInitTextureManager,
    .createContext = __glZelCreateContext,
    .initWindowDrawable = __glZelDDrawInitDrawable,
    .initBitmapDrawable = __wglDIBInitDrawable,
    .freeBuffers = __wglFreeBuffers,
    .updateDrawablePalette = __wglDDrawUpdateDrawablePalette,
};

}  // namespace

const GlDeviceHooks* const __glDevice = &__glZelDevice;
