// The rectangles of glAddSwapHintRectWIN: what has changed in the back buffer since the last swap.
#pragma once

#include "icd/drawable.h"

// Region data as the system defines it, in client coordinates. The rectangles follow the header.
struct WglSwapHints {
  RGNDATAHEADER header;

  RECT* rects() { return reinterpret_cast<RECT*>(this + 1); }
};

bool createSwapHints(WglDrawablePrivate* drawable);

// Takes GL's coordinates, with y upwards. Without memory the hint is dropped and the others stay.
bool __wglAddSwapHintRect(GlDrawablePrivate* view, GLint x, GLint y, GLint width, GLint height);

void __wglClearSwapHintRect(GlDrawablePrivate* view);

// The part of the client area that the next swap has to show.
GlRect hintedArea(const WglDrawablePrivate* drawable);
