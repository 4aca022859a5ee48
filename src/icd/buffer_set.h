// The five buffers of a drawable, taken as a set: DirectDraw surfaces for a window, DIB sections for a
// bitmap. The device's hooks choose the set and may adjust it.
#pragma once

#include "core/drawable.h"

// When a set-up fails, __wglFreeBuffers frees what it had made.
bool __wglDDrawInitDrawable(WglDrawablePrivate* drawable, const GlContextModes* modes);
bool __wglDIBInitDrawable(WglDrawablePrivate* drawable, const GlContextModes* modes);

void __wglDDrawUpdateDrawablePalette(WglDrawablePrivate* drawable);

// Gives every buffer a new size, losing its contents.
bool __wglUpdateBuffers(GlDrawablePrivate* view, int x, int y, int width, int height);

// Makes one buffer anew, at the size of the last update.
void recreateBuffer(GlDrawableBuffer* buffer, GlDrawablePrivate* view);

void __wglFreeBuffers(WglDrawablePrivate* drawable);

// What the kinds of buffer share

// The core's accumulation cells have 16 bits a channel, whatever the pixel format says.
inline constexpr int kAccumElementBits = 64;

constexpr int bytesFor(int bits) { return (bits + 7) / 8; }
constexpr int roundUp(int value, int multiple) { return (value + multiple - 1) / multiple * multiple; }

// Leaves a buffer with an element format, but no storage and no procedures of its kind.
void resetBuffer(GlDrawableBuffer* buffer, GlDrawablePrivate* view, int elementBits);

void setElementFormat(GlDrawableBuffer* buffer, const GlDrawablePrivate* view, int elementBits);
void setRows(GlDrawableBuffer* buffer, uintptr_t base, int pitch);

// Points every row at the same scrap of memory. A buffer can lose its storage after the core has
// decided to draw, and then the drawing must go somewhere.
void discardDrawing(GlDrawableBuffer* buffer);
