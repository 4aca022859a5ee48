// Device contexts: a window's view of the screen, or a holder for one bitmap.
// Everything here needs the machine lock.
#pragma once

#include "gdi/objects.h"

namespace zelhost {

struct DeviceContext : GdiObject {
  explicit DeviceContext(HWND owner)
      : GdiObject(owner ? OBJ_DC : OBJ_MEMDC, "device context"), window(owner) {}

  // A window's format is shared by all its device contexts.
  int& pixelFormat();

  const HWND window;  // Null in a memory device context; otherwise always a live window.
  HBITMAP bitmap = kStockBitmap;
  HPALETTE palette = kStockPalette;
  int bitmapFormat = 0;
};

// Null, with the last error set, for a handle that names no device context.
DeviceContext* findDc(HDC handle);

HDC createWindowDc(HWND window);
void deleteWindowDcs(HWND window);

}  // namespace zelhost
