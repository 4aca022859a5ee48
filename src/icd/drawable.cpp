// Keeps a drawable's buffers in step with its window, and its contexts in step with the buffers.

#include "icd/drawable.h"

#include "core/context.h"
#include "icd/buffer_set.h"
#include "icd/context_list.h"
#include "icd/dib_buffers.h"
#include "icd/memory.h"
#include "icd/swap_hints.h"
#include "icd/window_tracking.h"

namespace {

// A bitmap's size is that of the bitmap selected now, and a destroyed window's stays 0.
bool __wglUpdateDrawableSize(WglDrawablePrivate* drawable) {
  if (drawable->isBitmap()) return followSelectedBitmap(drawable);
  if (!drawable->hwnd) return false;

  POINT origin = {};
  RECT client = {};
  if (!ClientToScreen(drawable->hwnd, &origin) || !GetClientRect(drawable->hwnd, &client)) client = {};

  const GlRect before = drawable->clientRect();
  drawable->originX = origin.x;
  drawable->originY = origin.y;
  drawable->width = client.right - client.left;
  drawable->height = client.bottom - client.top;
  return drawable->clientRect() != before;
}

// Buffers cover the client area widened to the device's alignment, so that a blit to the screen need
// not shift pixels within a memory word.
bool __wglUpdateDrawableBuffers(WglDrawablePrivate* drawable) {
  GlDrawablePrivate* view = &drawable->view;
  const int offsetX = drawable->originX & (view->alignX - 1);
  const int offsetY = drawable->originY & (view->alignY - 1);
  const int x = drawable->originX - offsetX;
  const int y = drawable->originY - offsetY;
  const int width = roundUp(offsetX + drawable->width, view->alignX);
  const int height = roundUp(offsetY + drawable->height, view->alignY);

  const bool same = x == view->bufferX && y == view->bufferY && offsetX == view->offsetX &&
                    offsetY == view->offsetY && width == view->bufferWidth && height == view->bufferHeight;
  if (drawable->buffersValid && same && (width != 0 || height != 0)) return true;

  view->bufferX = x;
  view->bufferY = y;
  view->offsetX = offsetX;
  view->offsetY = offsetY;
  view->bufferWidth = width;
  view->bufferHeight = height;
  return __wglUpdateBuffers(view, x, y, width, height);
}

void __wglSetCoreClipRect(GlDrawablePrivate* view, GLint x, GLint y, GLint width, GLint height) {
  const DrawableGuard guard(view->mutex);
  view->owner->coreClipRect = {x, y, x + width, y + height};
  view->owner->clipOwner = currentContext();
  view->updateClipList(view);
}

bool __wglDrawableUpdate(GlDrawablePrivate* view) {
  __wglUpdateHwnd(view->owner);
  return true;
}

void __wglDrawableGetSize(GlDrawablePrivate* view, GLint* x, GLint* y, GLint* width, GLint* height) {
  const DrawableGuard guard(view->mutex);
  const WglDrawablePrivate* drawable = view->owner;
  *x = drawable->originX;
  *y = drawable->originY;
  *width = drawable->area().x1;
  *height = drawable->area().y1;
}

// No message says that another window has come to cover this one, and another thread's context may
// have put its own scissor box into the clip list.
void refreshClipList(GlDrawablePrivate* view, GlContext* gc) {
  if (view->owner->clipOwner == gc) {
    view->updateClipList(view);
  } else {
    gc->procs.computeClipBox(gc);
  }
}

bool takeMark(WglContext* context, WglContextMarks mark) {
  const bool marked = (context->flags & mark) != 0;
  context->flags &= ~mark;
  return marked;
}

void __wglGLLockDrawableMutex(GlDrawablePrivate* view, GlContext* gc) {
  __wglLockDrawableMutex(view->mutex);
  WglContext* context = gc->imports.wglContext;
  WglDrawablePrivate* drawable = view->owner;
  const bool bound = !(context->flags & kMarkBinding);
  const bool outermost = ++drawable->coreLockDepth == 1;
  // Windows send messages when they change, but nothing tells when another bitmap is selected. Buffers that
  // could not be made for a bitmap are tried again when it changes, not at every lock.
  if (outermost && bound && drawable->isBitmap() && followSelectedBitmap(drawable)) __wglUpdateHwnd(drawable);
  if (outermost && bound && gc->inMode(kModeDrawsFront)) refreshClipList(view, gc);
  if (context->flags == 0) return;

  if (bound && takeMark(context, kMarkSizeChanged)) gc->exports.notifyChangeBufferSize(gc);
  if (takeMark(context, kMarkWindowDestroyed)) gc->exports.notifyDestroyBuffers(gc);
  if (takeMark(context, kMarkSwapped)) gc->exports.notifySwapBuffers(gc);
}

void __wglGLUnlockDrawableMutex(GlDrawablePrivate* view) {
  --view->owner->coreLockDepth;
  __wglUnlockDrawableMutex(view->mutex);
}

}  // namespace

void installViewProcs(GlDrawablePrivate* view) {
  view->malloc = __wglMalloc;
  view->calloc = __wglCalloc;
  view->realloc = __wglRealloc;
  view->free = __wglFree;
  view->addSwapHintRect = __wglAddSwapHintRect;
  view->setCoreClipRect = __wglSetCoreClipRect;
  view->drawableUpdate = __wglDrawableUpdate;
  view->drawableGetSize = __wglDrawableGetSize;
  view->lock = __wglGLLockDrawableMutex;
  view->unlock = __wglGLUnlockDrawableMutex;
}

void __wglUpdateHwnd(WglDrawablePrivate* drawable) {
  const DrawableGuard guard(drawable->view.mutex);
  if (!__wglUpdateDrawableSize(drawable) && drawable->buffersValid) return;

  drawable->visibleStale = true;
  drawable->buffersValid = __wglUpdateDrawableBuffers(drawable);
  markContexts(drawable, kMarkSizeChanged);
}

void __wglUpdateDrawablePalette(WglDrawablePrivate* drawable) {
  if (drawable->updatePalette) drawable->updatePalette(drawable);
}

void __wglAssociateContext(WglContext* context, WglDrawablePrivate* drawable) {
  const DrawableGuard guard(drawable->view.mutex);
  context->nextOnDrawable = drawable->contexts;
  drawable->contexts = context;
  if (context->hwnd) trackWindow(context->hwnd);
}

void __wglDeassociateContext(WglContext* context, WglDrawablePrivate* drawable) {
  const DrawableGuard guard(drawable->view.mutex);
  WglContext** link = &drawable->contexts;
  while (*link && *link != context) link = &(*link)->nextOnDrawable;
  if (*link) *link = context->nextOnDrawable;
  context->nextOnDrawable = nullptr;
}

void markContexts(WglDrawablePrivate* drawable, unsigned marks) {
  const DrawableGuard guard(drawable->view.mutex);
  for (WglContext* context = drawable->contexts; context; context = context->nextOnDrawable) {
    context->flags |= marks;
  }
}
