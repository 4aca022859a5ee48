// The entries that describe layer planes and pretend to keep their palettes.

#include "icd/layer_planes.h"

#include <cstddef>
#include <cstring>

#include "icd/entries.h"
#include "icd/log.h"
#include "icd/threads.h"

namespace {

constexpr char kDescribe[] = "wglDescribeLayerPlane";
constexpr WORD kDescriptorVersion = 1;

// The two descriptors have the same run of bytes from the pixel type to the auxiliary-buffer count.
constexpr size_t kSharedStart = offsetof(PIXELFORMATDESCRIPTOR, iPixelType);
// The pixel type is at byte 8 and the layer type at byte 26, so the run is 26 - 8 = 18 bytes.
constexpr size_t kSharedBytes = offsetof(PIXELFORMATDESCRIPTOR, iLayerType) - kSharedStart;
static_assert(sizeof(LAYERPLANEDESCRIPTOR) == 32 && kSharedBytes == 18);
// One offset serves as both source and destination of the copy, so the run must start at the same
// place in both.
static_assert(offsetof(LAYERPLANEDESCRIPTOR, iPixelType) == kSharedStart);

// Flags come from the caller because PFD_ and LPD_ bits differ: the OpenGL bit is 0x20 in one and
// 0x10 in the other. Not copying them also drops the double-buffer bit. Fields outside the shared
// run stay zero.
template <class To, class From>
To convertDescriptor(const From& from, DWORD flags) {
  To to = {};
  to.nSize = sizeof to;
  to.nVersion = kDescriptorVersion;
  to.dwFlags = flags;
  std::memcpy(reinterpret_cast<char*>(&to) + kSharedStart,
              reinterpret_cast<const char*>(&from) + kSharedStart, kSharedBytes);
  return to;
}

// The main plane's palette is the system's business.
bool isLayerOfWindow(const char* operation, HDC hdc, int layer) {
  __wglGetCurrentGC();
  if (layer == 0) return refuse(operation, WglError::kInvalidPixelFormat);
  // A memory device context is of type OBJ_MEMDC, so it gets false here without an error being
  // reported.
  return GetObjectType(hdc) == OBJ_DC;
}

}  // namespace

bool describeLayerAsPixelFormat(HDC hdc, int pixelFormat, int layer, PIXELFORMATDESCRIPTOR* pfd) {
  LAYERPLANEDESCRIPTOR plane;
  // On failure `pfd` is left untouched, and the entry called here has already reported the error.
  if (!DrvDescribeLayerPlane(hdc, pixelFormat, layer, sizeof plane, &plane)) return false;

  *pfd = convertDescriptor<PIXELFORMATDESCRIPTOR>(plane,
                                                  PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_NEED_PALETTE);
  pfd->iLayerType = static_cast<BYTE>(layer);
  // The conversion never fills crTransparent, so this mask comes out as 0.
  pfd->dwVisibleMask = plane.crTransparent;
  return true;
}

BOOL WINAPI DrvDescribeLayerPlane(HDC hdc, int pixelFormat, int layer, UINT bytes,
                                  LAYERPLANEDESCRIPTOR* descriptor) {
  __wglGetCurrentGC();
  PIXELFORMATDESCRIPTOR pfd;
  // Layers have no upper or lower bound: anything but 0 passes, and the colours and depths are
  // those of the main plane's format.
  if (pixelFormat == 0 || layer == 0 || !DescribePixelFormat(hdc, pixelFormat, sizeof pfd, &pfd)) {
    return refuse(kDescribe, WglError::kInvalidPixelFormat);
  }

  auto plane = convertDescriptor<LAYERPLANEDESCRIPTOR>(pfd, LPD_SUPPORT_OPENGL);
  plane.iLayerPlane = static_cast<BYTE>(layer);
  // A short buffer gets only the leading bytes, though nSize still says 32. Without a descriptor
  // the call merely tells whether the format exists.
  if (descriptor) std::memcpy(descriptor, &plane, bytes < sizeof plane ? bytes : sizeof plane);
  return TRUE;
}

int WINAPI DrvSetLayerPaletteEntries(HDC hdc, int layer, int, int, const COLORREF*) {
  // Called only for the error that it reports on layer 0; no entries are stored, so the count is 0
  // either way.
  isLayerOfWindow(kDescribe, hdc, layer);
  return 0;
}

int WINAPI DrvGetLayerPaletteEntries(HDC hdc, int layer, int, int, COLORREF*) {
  return isLayerOfWindow(kDescribe, hdc, layer);
}

BOOL WINAPI DrvRealizeLayerPalette(HDC hdc, int layer, BOOL) {
  // Nothing is realized. The answer only tells whether the request was for a layer other than 0 on
  // a device context of type OBJ_DC.
  return isLayerOfWindow("wglRealizeLayerPalette", hdc, layer);
}
