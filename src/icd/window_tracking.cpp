// The window procedure through which moves, resizes, palette changes and destruction reach a drawable.
// It runs on the window's thread, which need not be any context's.

#include "icd/window_tracking.h"

#include "device/hooks.h"
#include "icd/context_list.h"
#include "icd/drawable.h"
#include "icd/host_window.h"
#include "icd/subclass.h"

namespace {

void followWindow(WglDrawablePrivate* drawable) {
  __wglUpdateHwnd(drawable);
  drawable->view.updateClipList(&drawable->view);
}

// A new mode moves the primary surface and changes its pitch even where the window stays put, and the
// device would go on drawing through the old addresses until something else made it lock the buffers.
void followDisplay(WglDrawablePrivate* drawable) {
  const DrawableGuard guard(drawable->view.mutex);
  drawable->visibleStale = true;
  markContexts(drawable, kMarkSizeChanged);
}

void destroyWindow(WglDrawablePrivate* drawable) { __wglDestroyHwnd(drawable, drawable->hwnd); }

// Taking the lock is all: the window stays put until another thread's swap or bind is over.
void waitForOtherThreads(WglDrawablePrivate*) {}

using DrawableAction = void (*)(WglDrawablePrivate* drawable);

DrawableAction actionFor(UINT message) {
  switch (message) {
    case WM_DESTROY: return destroyWindow;
    case WM_DISPLAYCHANGE: return followDisplay;
    case WM_SIZE:
    case WM_WINDOWPOSCHANGED: return followWindow;
    case WM_WINDOWPOSCHANGING: return waitForOtherThreads;
    case WM_ENTERSIZEMOVE: return runningIn3DSMAX() ? waitForOtherThreads : nullptr;
    case WM_EXITSIZEMOVE: return runningIn3DSMAX() ? followWindow : nullptr;
    case WM_PALETTECHANGED: return __wglUpdateDrawablePalette;
    default: return nullptr;
  }
}

// Every window is told of a change, and the device needs to hear of it once.
void noteDisplayMode(WPARAM newDepth, WORD newWidth, WORD newHeight) {
  static WPARAM depth;
  static WORD width, height;
  if (newDepth == depth && newWidth == width && newHeight == height) return;
  depth = newDepth;
  width = newWidth;
  height = newHeight;
  __glDevice->invalidatePixelFormatList();
}

LRESULT CALLBACK __wglMonitorWindowChanges(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  const WNDPROC previous = previousProcedure(window);  // Destruction removes it.
  if (message == WM_DISPLAYCHANGE) noteDisplayMode(wParam, LOWORD(lParam), HIWORD(lParam));
  if (const DrawableAction action = actionFor(message)) {
    const ProcessLock lock;
    if (WglDrawablePrivate* drawable = __wglFindDrawablePrivate(nullptr, window)) action(drawable);
  }
  return passMessageOn(previous, window, message, wParam, lParam);
}

void forgetWindow(WglDrawablePrivate* drawable, HWND window) {
  const DrawableGuard guard(drawable->view.mutex);
  for (WglContext* context = nullptr; (context = __wglFindWGLWindow(window, context));) {
    context->flags |= kMarkWindowDestroyed;
    context->hwnd = nullptr;  // The next window may get the same handle.
  }
  drawable->hwnd = nullptr;
  drawable->originX = drawable->originY = drawable->width = drawable->height = 0;
  drawable->view.updateClipList(&drawable->view);
}

}  // namespace

void trackWindow(HWND window) {
  trackHostedWindow(window);
  subclassWindow(window, __wglMonitorWindowChanges);
}

void __wglDestroyHwnd(WglDrawablePrivate* drawable, HWND window) {
  const ProcessLock lock;
  forgetHostedWindow(window);
  restoreWindow(window);
  forgetWindow(drawable, window);
  __wglDestroyDrawablePrivate(drawable);
}
