// Sets up a window drawable, and shows its back buffer: by a blit, or by the processor while a buffer
// has fallen back to plain memory.

#include <cstring>

#include "icd/buffer_set.h"
#include "icd/clip_list.h"
#include "icd/ddraw_buffers.h"
#include "icd/ddraw_surface.h"
#include "icd/log.h"
#include "icd/memory_buffer.h"
#include "icd/swap_hints.h"

namespace {

// Shows the frame with one blit from the back surface to the primary. An empty area counts as
// success, while a missing window, invalid buffers or a screen of another depth count as failure.
bool __wglDDrawDDrawSwapBuffers(WglDrawablePrivate* drawable) {
  GlDrawablePrivate* view = &drawable->view;
  const DrawableGuard guard(view->mutex);
  if (!drawable->hwnd || !drawable->buffersValid || !surfaceOf(&view->back)) return false;

  // Comes before the checks below, since it may restore the primary surface and fetch the visible
  // region anew.
  view->updateClipList(view);
  if (!screenHasFormat(view)) return false;
  const GlRect area = hintedArea(drawable);
  if (area.empty()) return true;

  // The same area in two coordinate systems. With an area of {0, 0, 100, 50}, offsets 8 and 0 and
  // an origin of 300, 200, the blit goes from {8, 0, 108, 50} to {300, 200, 400, 250}. Equal sizes
  // mean no stretching.
  RECT from = toRect(area.movedBy(view->offsetX, view->offsetY));
  RECT to = toRect(area.movedBy(drawable->originX, drawable->originY));
  const char* step = "DDraw: SwapBuffers: Blt";
  const HRESULT result = onSurfaceWhenFree(&view->front, view, [&](IDirectDrawSurface* primary) {
    // The target rectangle can include covered parts of the window, and the clipper keeps the blit
    // off them. `step` follows along so that the log names the call that failed.
    const HRESULT attached = primary->SetClipper(stateOf(&view->front)->clipper);
    if (SUCCEEDED(attached)) return primary->Blt(&to, surfaceOf(&view->back), &from, DDBLT_WAIT, nullptr);
    step = "Update: SetClipper";
    return attached;
  });
  // Success and ordinary failures both end here. Only a lost surface goes on to the restoring
  // below.
  if (result != DDERR_SURFACELOST) return ddrawSucceeded(step, result);

  // This frame is gone. The depth buffer went with it, and the next frame may never lock or fill that.
  __wglDDrawRestoreSurface(&view->back, view);
  __wglDDrawRestoreSurface(&view->depth, view);
  return false;
}

// In buffer coordinates.
void copyRect(const GlDrawableBuffer& to, const GlDrawableBuffer& from, const GlRect& rect) {
  // Each buffer uses its own pitch and element size. For x0 = 8 and y = 2, with 2-byte elements
  // and a pitch of 2048, the row starts 4112 bytes after the base.
  const auto rowOf = [&](const GlDrawableBuffer& buffer, int y) {
    return reinterpret_cast<void*>(buffer.base + y * buffer.pitch + rect.x0 * buffer.elementSize);
  };
  // Bytes are copied without conversion, so both buffers need the same element format.
  const size_t bytes = (rect.x1 - rect.x0) * to.elementSize;
  for (int y = rect.y0; y < rect.y1; ++y) std::memcpy(rowOf(to, y), rowOf(from, y), bytes);
}

bool __wglDDrawMemSwapBuffers(WglDrawablePrivate* drawable) {
  GlDrawablePrivate* view = &drawable->view;
  const DrawableGuard guard(view->mutex);
  GlDrawableBuffer& front = view->front;
  GlDrawableBuffer& back = view->back;
  if (back.width == 0 || back.height == 0) return true;

  front.lock(&front, view);
  // The back buffer may be plain memory, which need not have a lock procedure.
  if (back.lock) back.lock(&back, view);
  // A pitch of 0 marks a buffer whose rows all point at the scrap memory of discardDrawing, so
  // there is nothing worth copying.
  const bool bothPresent = front.pitch != 0 && back.pitch != 0;
  // No clipper guards writes by the processor, so each visible rectangle is copied by itself. With
  // a count of 0 the screen stays untouched.
  for (int index = 0; bothPresent && index < drawable->visibleCount; ++index) {
    const GlRect rect = visibleRect(drawable, index);
    if (!rect.empty()) copyRect(front, back, rect.movedBy(view->offsetX, view->offsetY));
  }
  front.unlock(&front, view);
  if (back.unlock) back.unlock(&back, view);
  return true;
}

}  // namespace

bool __wglDDrawInitDrawable(WglDrawablePrivate* drawable, const GlContextModes* modes) {
  GlDrawablePrivate* view = &drawable->view;
  view->alignX = view->alignY = 1;
  view->topDown = true;
  view->updateClipList = __wglDDrawUpdateClipList;
  // Both procedures are kept, because the offscreen buffers choose between them again at every
  // update, as they fall back to memory or recover.
  drawable->swapBuffers = drawable->primarySwap = __wglDDrawDDrawSwapBuffers;
  drawable->fallbackSwap = __wglDDrawMemSwapBuffers;

  // The front buffer must come first: it holds the DirectDraw reference that the offscreen buffers
  // count on when they take their own.
  if (!__wglInitDDrawPrimary(&view->front, view)) return false;
  const int colorBits = modes->colorIndexMode ? modes->indexBits : modes->rgbBits;
  // No surface is made yet, only procedures are set. __wglInitMem is the fallback for the
  // offscreen buffers, while the accumulation buffer uses it from the start.
  if (modes->doubleBuffer) __wglInitDDraw(&view->back, view, colorBits, __wglInitMem);
  if (modes->haveAccum) __wglInitMem(&view->accum, view, kAccumElementBits);
  if (modes->haveDepth) __wglInitDDrawDepth(&view->depth, view, modes->depthBits, __wglInitMem);
  if (modes->haveStencil) __wglInitDDraw(&view->stencil, view, modes->stencilBits, __wglInitMem);
  return true;
}

// Colours go to the screen as indices, so the system's palette needs no help.
void __wglDDrawUpdateDrawablePalette(WglDrawablePrivate*) {}
