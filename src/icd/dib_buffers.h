// The buffers of a bitmap drawable: the application's own bitmap in front, DIB sections behind it.
#pragma once

#include <windows.h>

struct WglDrawablePrivate;

struct GlContextModes;

enum class SelectionFault { kNone, kNoBitmap, kNoPixels };

// What is selected into the device context, if it is a bitmap with pixels that we can address.
SelectionFault describeSelectedBitmap(HDC hdc, DIBSECTION* bitmap);

// The same, reporting a failure.
bool readSelectedBitmap(HDC hdc, DIBSECTION* bitmap);

// Whether the visual's stores write pixels of the bitmap's size and layout.
bool bitmapMatches(const GlContextModes& modes, const DIBSECTION& bitmap);

// Makes the bitmap that is selected now the front buffer, and tells whether it is another than before; the
// next update then replaces the other buffers. A bitmap that does not match the visual leaves the drawable
// at 0 x 0, with nothing to draw into. GDI tells nobody when another bitmap is selected, so this is asked at
// each outermost lock.
bool followSelectedBitmap(WglDrawablePrivate* drawable);
