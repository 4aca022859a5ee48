// The buffers of a bitmap drawable: the application's own bitmap in front, DIB sections behind it.
#pragma once

#include <windows.h>

struct WglDrawablePrivate;

// Fails unless the bitmap that is selected into the device context has pixels that we can address.
bool readSelectedBitmap(HDC hdc, DIBSECTION* bitmap);

// Makes that bitmap the front buffer. If it is another than before, the next update replaces the others.
void followSelectedBitmap(WglDrawablePrivate* drawable);
