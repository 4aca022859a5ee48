// Making a context current on a thread and a drawable, and releasing it.

#include "icd/binding.h"

#include "core/context.h"
#include "icd/buffer_set.h"
#include "icd/context_list.h"
#include "icd/dib_buffers.h"
#include "icd/drawable.h"
#include "icd/entries.h"
#include "icd/log.h"
#include "icd/subclass.h"
#include "icd/threads.h"

namespace {

constexpr char kSetContext[] = "wglDrvCliSetContext";

// One pixel format can give different visuals: a layer plane has no back buffer, and GLFORCEZBITS is
// read anew for each context.
bool hasBuffersFor(const GlContextModes& drawable, const GlContextModes& context) {
  if (context.doubleBuffer && !drawable.doubleBuffer) return false;
  return !context.haveDepth || context.depthBits == drawable.depthBits;
}

bool bitmapSuits(const WglContext* context, HDC hdc) {
  DIBSECTION bitmap;
  if (!readSelectedBitmap(hdc, &bitmap)) return refuse(kSetContext, WglError::kInvalidHandle);
  const bool suits = !context->modes.doubleBuffer && bitmapMatches(context->modes, bitmap);
  return suits || refuse(kSetContext, WglError::kInvalidPixelFormat);
}

bool drawableSuits(const WglContext* context, const WglDrawablePrivate* drawable) {
  return drawable->pixelFormat == context->pixelFormat && hasBuffersFor(drawable->modes, context->modes);
}

// Nothing tells us when a memory device context is deleted, so its drawable can outlive it and be
// found by the next owner of the handle.
void discardStaleBitmapDrawable(const WglContext* context, HDC hdc) {
  WglDrawablePrivate* drawable = __wglFindDrawablePrivate(hdc, nullptr);
  if (drawable && !drawable->contexts && !drawableSuits(context, drawable)) {
    __wglDestroyDrawablePrivate(drawable);
  }
}

// Gives a reference to the drawable, or reports why the context cannot draw there.
WglDrawablePrivate* acquireDrawable(const WglContext* context, HDC hdc, HWND window) {
  if (GetPixelFormat(hdc) != context->pixelFormat) {
    __wglSetSystemError(kSetContext, WglError::kInvalidPixelFormat);
    return nullptr;
  }
  if (!window) {
    if (!bitmapSuits(context, hdc)) return nullptr;
    discardStaleBitmapDrawable(context, hdc);
  }

  WglDrawablePrivate* drawable = __wglGetDrawablePrivate(hdc, window, &context->modes);
  if (!drawable) {
    __wglSetSystemError(kSetContext, WglError::kInvalidHandle);
    return nullptr;
  }
  if (drawable->pixelFormat == 0) drawable->pixelFormat = context->pixelFormat;
  if (!drawableSuits(context, drawable)) {
    __wglSetSystemError(kSetContext, WglError::kInvalidPixelFormat);
    return nullptr;
  }
  ++drawable->refCount;
  return drawable;
}

void releaseDrawable(WglDrawablePrivate* drawable) {
  if (__wglDestroyDrawablePrivate(drawable)) return;

  // The last reference is the window's, and only a subclassed window will ever give it back.
  if (drawable->refCount == 1 && drawable->hwnd && !isSubclassed(drawable->hwnd)) {
    __wglDestroyDrawablePrivate(drawable);
  }
}

void refreshDrawable(WglDrawablePrivate* drawable, HDC hdc) {
  const DrawableGuard guard(drawable->view.mutex);
  drawable->hdc = hdc;  // The one that it was created with may have been released.
  __wglUpdateHwnd(drawable);
}

// Takes over the caller's reference to the drawable.
bool bindContext(WglContext* context, WglDrawablePrivate* drawable) {
  context->drawable = drawable;
  context->hwnd = drawable->hwnd;
  context->flags = kMarkBinding;
  if (!context->gc->exports.makeCurrent(context->gc)) {
    __wglSetCurrentGC(__wglInvalidGC);
    unbindContext(context);
    return false;
  }

  __wglSetCurrentGC(context->gc);
  const DrawableGuard guard(drawable->view.mutex);
  __wglAssociateContext(context, drawable);
  context->flags = kMarkSizeChanged;
  return true;
}

bool loseCurrent(WglContext* context) {
  // Work that was queued for buffers that have since been replaced must be dropped before the last
  // flush, so the marks are delivered first, and the lock is kept to let no new ones in.
  GlDrawablePrivate* view = &context->drawable->view;
  view->lock(view, context->gc);
  context->flags |= kMarkBinding;
  const bool lost = context->gc->exports.loseCurrent(context->gc);
  context->flags &= ~kMarkBinding;
  view->unlock(view);
  return lost;
}

bool makeCurrent(WglContext* context, HDC hdc, HWND window, WglSetProcTable setProcTable) {
  if (context->isCurrent() && context->gc != currentContext()) {
    return refuse(kSetContext, WglError::kInvalidParameter);
  }
  WglDrawablePrivate* drawable = acquireDrawable(context, hdc, window);
  if (!drawable) return false;
  if (!releaseCurrentContext()) {
    releaseDrawable(drawable);
    return false;
  }

  context->setProcTable = setProcTable;
  refreshDrawable(drawable, hdc);
  return bindContext(context, drawable);
}

}  // namespace

void unbindContext(WglContext* context) {
  WglDrawablePrivate* drawable = context->drawable;
  __wglDeassociateContext(context, drawable);
  context->drawable = nullptr;
  context->hwnd = nullptr;
  releaseDrawable(drawable);
}

bool releaseCurrentContext() {
  GlContext* gc = __wglGetCurrentGC();
  if (gc == __wglInvalidGC) return true;

  WglContext* context = gc->imports.wglContext;
  if (!loseCurrent(context)) return false;
  unbindContext(context);
  __wglSetCurrentGC(__wglInvalidGC);
  return true;
}

GlDispatchTable* WINAPI DrvSetContext(HDC hdc, WglHandle handle, WglSetProcTable setProcTable) {
  const ProcessLock lock;
  GlContext* current = __wglGetCurrentGC();
  const DWORD type = GetObjectType(hdc);
  const bool drawableType = type == OBJ_DC || type == OBJ_MEMDC;

  if (handle == 0) {
    const bool nothingToDo = !hdc && current == __wglInvalidGC;
    if (!drawableType && !nothingToDo) return nullptr;
    __wglInvalidGC->imports.wglContext->setProcTable = setProcTable;
    __glCoreNopDispatch();
    return __glGetCurrentDispatch();
  }
  if (!drawableType) return nullptr;

  WglContext* context = __wglFindWGLContext(handle);
  HWND window = type == OBJ_DC ? WindowFromDC(hdc) : nullptr;
  if (!context || (type == OBJ_DC && !window)) {
    __wglSetSystemError(kSetContext, WglError::kInvalidHandle);
    return nullptr;
  }

  const bool alreadyThere =
      context->gc == current && context->hdc == hdc && window && context->drawable->hwnd == window;
  return alreadyThere || makeCurrent(context, hdc, window, setProcTable) ? __glGetCurrentDispatch() : nullptr;
}

BOOL WINAPI DrvReleaseContext(WglHandle handle) {
  const ProcessLock lock;
  const GlContext* current = __wglGetCurrentGC();
  if (current != __wglInvalidGC && current->imports.wglContext->handle != handle) {
    return refuse("DrvReleaseContext", WglError::kInvalidHandle);
  }
  return releaseCurrentContext();
}
