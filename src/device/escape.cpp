// Sends an escape on a device context of the desktop, which is held no longer than that.

#include "device/escape.h"

#include <windows.h>

bool sendEscape(zel64::Escape code, const void* input, size_t inputBytes, void* output, size_t outputBytes) {
  const HWND desktop = GetDesktopWindow();
  const HDC dc = GetDC(desktop);
  if (!dc) return false;
  const int result = ExtEscape(dc, static_cast<int>(code), inputBytes, static_cast<const char*>(input),
                               outputBytes, static_cast<char*>(output));
  ReleaseDC(desktop, dc);
  return result > 0;
}
