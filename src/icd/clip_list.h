// What is visible of a window. Software draws straight onto the screen, so it must know.
#pragma once

#include "icd/drawable.h"

// Asks the window's clipper again if anything has changed, and cuts the answer to the core's rectangle.
void __wglDDrawUpdateClipList(GlDrawablePrivate* view);

// One of the visible rectangles in client coordinates, within both the buffers and the screen.
GlRect visibleRect(const WglDrawablePrivate* drawable, int index);
