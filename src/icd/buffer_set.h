// The five buffers of a drawable, taken as a set: DirectDraw surfaces for a window, DIB sections for a
// bitmap. The device's hooks choose the set and may adjust it.
#pragma once

struct GlContextModes;
struct GlDrawablePrivate;
struct WglDrawablePrivate;

// When a set-up fails, __wglFreeBuffers frees what it had made.
bool __wglDDrawInitDrawable(WglDrawablePrivate* drawable, const GlContextModes* modes);
bool __wglDIBInitDrawable(WglDrawablePrivate* drawable, const GlContextModes* modes);

void __wglDDrawUpdateDrawablePalette(WglDrawablePrivate* drawable);

// Gives every buffer a new size, losing its contents.
bool __wglUpdateBuffers(GlDrawablePrivate* view, int x, int y, int width, int height);

void __wglFreeBuffers(WglDrawablePrivate* drawable);
