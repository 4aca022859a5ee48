// Fetches a window's visible region from DirectDraw and derives the core's clip list from it.
// The region is kept whole, so a new scissor box costs neither a query nor an allocation.

#include "icd/clip_list.h"

#include <algorithm>

#include "icd/ddraw_buffers.h"
#include "icd/ddraw_surface.h"
#include "icd/log.h"
#include "icd/memory.h"

namespace {

// The region can grow between the question for its size and the question for its rectangles.
constexpr int kMaxFetchAttempts = 8;

// Without a region the whole client area is visible. Failure keeps the old blocks.
bool __wglUpdateOwnershipRegion(WglDrawablePrivate* drawable, const RGNDATA* region) {
  const size_t count = region ? region->rdh.nCount : 1;
  const size_t room = std::max<size_t>(count, 1);
  auto* block = static_cast<GlRect*>(__wglCalloc(room, 2 * sizeof(GlRect)));
  if (!block) return false;

  __wglFree(drawable->view.clipRects);
  drawable->view.clipRects = block;
  drawable->visibleRects = block + room;
  drawable->visibleCount = count;
  if (!region) {
    drawable->visibleRects[0] = drawable->clientRect();
    return true;
  }

  const auto* rects = reinterpret_cast<const RECT*>(&region->rdh + 1);
  std::transform(rects, rects + count, drawable->visibleRects, toGlRect);
  return true;
}

bool fetchVisibleRegion(WglDrawablePrivate* drawable, IDirectDrawClipper* clipper) {
  RECT client = toRect(drawable->clientRect());
  HRESULT result = DDERR_REGIONTOOSMALL;
  for (int attempt = 0; result == DDERR_REGIONTOOSMALL && attempt < kMaxFetchAttempts; ++attempt) {
    DWORD size = 0;
    result = clipper->GetClipList(&client, nullptr, &size);
    if (!ddrawSucceeded("DDraw: UpdateClipList: GetClipList (1)", result)) return false;
    if (size == 0) return __wglUpdateOwnershipRegion(drawable, nullptr);

    auto* region = static_cast<RGNDATA*>(__wglMalloc(std::max<size_t>(size, sizeof(RGNDATA))));
    if (!region) return false;
    result = clipper->GetClipList(&client, region, &size);
    const bool updated = SUCCEEDED(result) && __wglUpdateOwnershipRegion(drawable, region);
    __wglFree(region);
    if (SUCCEEDED(result)) return updated;
  }
  __wglDDrawError("DDraw: UpdateClipList: GetClipList (2)", result);
  return false;
}

// A region that could not be fetched may no longer be the window's: what was visible a moment ago can
// be the desktop or another window by now. Until a fetch succeeds, nothing of the window counts as visible.
void followClipper(WglDrawablePrivate* drawable, IDirectDrawClipper* clipper) {
  BOOL changed = FALSE;
  const bool asked =
      ddrawSucceeded("DDraw: UpdateClipList: IsClipListChanged", clipper->IsClipListChanged(&changed));
  if (!changed && asked && !drawable->visibleStale) return;
  drawable->visibleStale = !fetchVisibleRegion(drawable, clipper);
  if (drawable->visibleStale) drawable->visibleCount = 0;
}

void cutToCoreClipRect(WglDrawablePrivate* drawable) {
  GlDrawablePrivate* view = &drawable->view;
  int count = 0;
  view->clipRects[0] = {};
  for (int index = 0; index < drawable->visibleCount; ++index) {
    const GlRect rect = visibleRect(drawable, index).intersection(drawable->coreClipRect);
    if (!rect.empty()) view->clipRects[count++] = rect;
  }
  view->clipCount = std::max(count, 1);
}

}  // namespace

void __wglDDrawUpdateClipList(GlDrawablePrivate* view) {
  const DrawableGuard guard(view->mutex);
  WglDrawablePrivate* drawable = view->owner;
  IDirectDrawClipper* clipper = stateOf(&view->front)->clipper;
  if (clipper && !drawable->clientRect().empty()) {
    restorePrimary(view);  // The screen may have another size by now.
    followClipper(drawable, clipper);
  }
  cutToCoreClipRect(drawable);
}

GlRect visibleRect(const WglDrawablePrivate* drawable, int index) {
  const GlRect screen = {0, 0, drawable->view.front.width, drawable->view.front.height};
  const GlRect onScreen = drawable->visibleRects[index].intersection(screen);
  return onScreen.movedBy(-drawable->originX, -drawable->originY).intersection(drawable->area());
}
