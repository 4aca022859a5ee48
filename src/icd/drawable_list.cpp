// Creates, finds and frees drawables.

#include "device/hooks.h"
#include "icd/drawable.h"
#include "icd/linked_list.h"
#include "icd/memory.h"
#include "icd/swap_hints.h"
#include "icd/window_tracking.h"

namespace {

// The sentinel that heads the list and is never a drawable itself. Static storage starts it
// zeroed, so its next is null and the list begins empty.
WglDrawablePrivate wglPrivListEnd;

void __wglAddDrawable(WglDrawablePrivate* drawable) {
  const ProcessLock lock;
  linkAfter(&wglPrivListEnd, drawable);
}

void __wglRemoveDrawable(WglDrawablePrivate* drawable) {
  const ProcessLock lock;
  unlinkRecord(drawable);
}

// Also takes one whose set-up stopped half way.
void freeDrawable(WglDrawablePrivate* drawable) {
  GlDrawablePrivate* view = &drawable->view;
  // Without a mutex, setUp never reached the device's init procedure, so only the plain memory
  // below can need freeing. With one, the mutex goes last of the three.
  if (view->mutex) {
    if (view->freePrivate) view->freePrivate(view);
    drawable->freeBuffers(drawable);
    __wglDestroyDrawableMutex(view->mutex);
  }
  __wglFree(drawable->swapHints);
  // visibleRects shares this block, so it gets no call of its own. The view is part of the
  // drawable and goes with it.
  __wglFree(view->clipRects);
  __wglFree(drawable);
}

bool setUp(WglDrawablePrivate* drawable, const GlContextModes* modes) {
  drawable->modes = *modes;
  // The kind is fixed here because hwnd becomes null once a window is destroyed; isBitmap() must
  // still tell such a drawable from a bitmap.
  drawable->modes.drawableKind = drawable->hwnd ? kWindowDrawable : kBitmapDrawable;
  drawable->freeBuffers = __glDevice->freeBuffers;
  drawable->updatePalette = __glDevice->updateDrawablePalette;

  GlDrawablePrivate* view = &drawable->view;
  view->owner = drawable;
  view->modes = &drawable->modes;
  installViewProcs(view);

  // The clip list is never shorter than one rectangle, if an empty one.
  view->clipRects = allocateRecord<GlRect>();
  view->clipCount = 1;
  view->mutex = __wglCreateDrawableMutex();
  // A failure needs no clean-up here, since the caller hands the half-built record to
  // freeDrawable.
  if (!view->clipRects || !view->mutex || !createSwapHints(drawable)) return false;

  return (drawable->hwnd ? __glDevice->initWindowDrawable : __glDevice->initBitmapDrawable)(drawable, modes);
}

WglDrawablePrivate* __wglCreateDrawablePrivate(HDC hdc, HWND window, const GlContextModes* modes) {
  auto* drawable = allocateRecord<WglDrawablePrivate>();
  if (!drawable) return nullptr;
  drawable->hdc = hdc;
  drawable->hwnd = window;
  if (!setUp(drawable, modes)) {
    freeDrawable(drawable);
    return nullptr;
  }
  drawable->refCount = 1;
  // Linked only when complete, so no search meets a half-built record, and the failure path above
  // has nothing to unlink.
  __wglAddDrawable(drawable);
  return drawable;
}

}  // namespace

WglDrawablePrivate* __wglFindDrawablePrivate(HDC hdc, HWND window) {
  const ProcessLock lock;
  return findAfter(&wglPrivListEnd, [=](const WglDrawablePrivate* drawable) {
    // The isBitmap() test keeps a destroyed window's drawable, whose hwnd is null too, from
    // matching by its device context.
    return window ? drawable->hwnd == window : drawable->isBitmap() && drawable->hdc == hdc;
  });
}

WglDrawablePrivate* __wglGetDrawablePrivate(HDC hdc, HWND window, const GlContextModes* modes) {
  // Held across both the search and the creation, so two threads asking for one window cannot each
  // create a drawable. The calls below take the same lock again, so it has to be re-entrant.
  const ProcessLock lock;
  WglDrawablePrivate* drawable = __wglFindDrawablePrivate(hdc, window);
  return drawable ? drawable : __wglCreateDrawablePrivate(hdc, window, modes);
}

bool __wglDestroyDrawablePrivate(WglDrawablePrivate* drawable) {
  if (--drawable->refCount > 0) return false;
  __wglRemoveDrawable(drawable);
  freeDrawable(drawable);
  return true;
}

void __wglFreeDrawableList() {
  const ProcessLock lock;
  const auto hasWindow = [](const WglDrawablePrivate* drawable) { return drawable->hwnd != nullptr; };
  // Each round searches from the sentinel again, because the call may free the record just found.
  // The loop ends only because a handled drawable loses its window or leaves the list. Bitmaps are
  // passed over.
  while (WglDrawablePrivate* drawable = findAfter(&wglPrivListEnd, hasWindow)) {
    __wglDestroyHwnd(drawable, drawable->hwnd);
  }
}
