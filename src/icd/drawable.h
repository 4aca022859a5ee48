// A drawable: the window or bitmap that contexts draw into, shared by all that are bound to it.
// The process lock guards the list and the reference counts; the drawable's own lock guards the rest.
#pragma once

#include <windows.h>

#include "core/drawable.h"
#include "icd/mutex.h"

struct WglContext;
struct WglSwapHints;

using WglSwapProc = bool (*)(WglDrawablePrivate* drawable);

struct WglDrawablePrivate {
  WglDrawablePrivate* prev;
  WglDrawablePrivate* next;
  int refCount;          // One for the window or bitmap, and one for each context.
  WglContext* contexts;  // Chained through nextOnDrawable.

  HDC hdc;
  HWND hwnd;  // Null for a bitmap, and once the window is destroyed.
  int pixelFormat;
  GlContextModes modes;  // Of the context that came first.

  int originX, originY;  // The client area's top left corner on the screen.
  int width, height;
  bool buffersValid;  // The buffers have that size. Until they do, the core is told that it is 0 x 0.
  DIBSECTION bitmap;  // As the front buffer was last set up from it: zero when nothing could be read.

  // The clip list is the visible rectangles cut to the core's clip rectangle. The two arrays share
  // the block that view.clipRects points to.
  GlRect* visibleRects;  // In screen coordinates.
  int visibleCount;
  bool visibleStale;  // The window has moved since they were fetched, or the last fetch failed.
  GlRect coreClipRect;
  const GlContext* clipOwner;  // Whose rectangle that is.
  int coreLockDepth;

  WglSwapHints* swapHints;
  int swapHintCapacity;

  WglSwapProc swapBuffers;   // One of the next two; null for a bitmap.
  WglSwapProc primarySwap;   // While every buffer has its own form.
  WglSwapProc fallbackSwap;  // While one of them is plain memory.
  void (*freeBuffers)(WglDrawablePrivate* drawable);
  void (*updatePalette)(WglDrawablePrivate* drawable);

  GlDrawablePrivate view;  // What the core sees.

  bool isBitmap() const { return modes.drawableKind == kBitmapDrawable; }

  // The client area that has buffers behind it, in its own coordinates and in the screen's.
  GlRect area() const { return buffersValid ? GlRect{0, 0, width, height} : GlRect{}; }
  GlRect clientRect() const { return GlRect{0, 0, width, height}.movedBy(originX, originY); }
};

// The list

// A window is found by its handle alone, a bitmap by its device context.
WglDrawablePrivate* __wglFindDrawablePrivate(HDC hdc, HWND window);

// Finds the drawable or creates it. Null when that fails.
WglDrawablePrivate* __wglGetDrawablePrivate(HDC hdc, HWND window, const GlContextModes* modes);

// Drops a reference, and tells whether that freed the drawable. Its lock must not be held.
bool __wglDestroyDrawablePrivate(WglDrawablePrivate* drawable);

// Lets go of every window, so that none is left with a procedure in an unloaded library.
void __wglFreeDrawableList();

// One drawable

// Fills in the procedures of the view that do not depend on the kind of drawable.
void installViewProcs(GlDrawablePrivate* view);

// Follows the window's size and position, replacing the buffers when they have changed.
void __wglUpdateHwnd(WglDrawablePrivate* drawable);
void __wglUpdateDrawablePalette(WglDrawablePrivate* drawable);

void __wglAssociateContext(WglContext* context, WglDrawablePrivate* drawable);
void __wglDeassociateContext(WglContext* context, WglDrawablePrivate* drawable);

// Leaves WglContextMarks for every context that is bound to the drawable.
void markContexts(WglDrawablePrivate* drawable, unsigned marks);

inline GlRect toGlRect(const RECT& rect) { return {rect.left, rect.top, rect.right, rect.bottom}; }
inline RECT toRect(const GlRect& rect) { return {rect.x0, rect.y0, rect.x1, rect.y1}; }
