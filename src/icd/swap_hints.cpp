// Collects swap hints and their bounding rectangle.

#include "icd/swap_hints.h"

#include <algorithm>

#include "base/checked_size.h"
#include "icd/memory.h"

// Gathers hint rectangles into a growing region-data block per drawable, along with the bounds of
// them all. createSwapHints must succeed first, as the other functions use the block unchecked.
// Adding and clearing take the drawable's lock; hintedArea takes none, so its caller must hold it.
static_assert(sizeof(RGNDATAHEADER) == 32);

namespace {

constexpr int kInitialCapacity = 4;

bool reserve(WglDrawablePrivate* drawable, int capacity) {
  const CheckedSize bytes = CheckedSize(capacity) * sizeof(RECT) + sizeof(RGNDATA);
  // The first call passes null and gets a zeroed block, so the count starts at 0.
  auto* hints = static_cast<WglSwapHints*>(__wglRealloc(drawable->swapHints, bytes.value()));
  if (!hints) return false;
  drawable->swapHints = hints;
  drawable->swapHintCapacity = capacity;
  return true;
}

RECT boundsOf(const RECT& a, const RECT& b) {
  return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
          std::max(a.bottom, b.bottom)};
}

}  // namespace

bool createSwapHints(WglDrawablePrivate* drawable) {
  if (!reserve(drawable, kInitialCapacity)) return false;
  drawable->swapHints->header.dwSize = sizeof(RGNDATAHEADER);
  drawable->swapHints->header.iType = RDH_RECTANGLES;
  return true;
}

bool __wglAddSwapHintRect(GlDrawablePrivate* view, GLint x, GLint y, GLint width, GLint height) {
  const DrawableGuard guard(view->mutex);
  WglDrawablePrivate* drawable = view->owner;
  const int count = drawable->swapHints->header.nCount;
  if (count == drawable->swapHintCapacity && !reserve(drawable, 2 * count)) return false;

  // Flips y: in a drawable 100 high, y = 10 with height 20 becomes top 70, bottom 90.
  const RECT rect = {x, drawable->height - y - height, x + width, drawable->height - y};
  // Bound only now, because reserve may have moved the block.
  RGNDATAHEADER& header = drawable->swapHints->header;
  drawable->swapHints->rects()[count] = rect;
  // The first hint replaces the bounds, which still hold the values from before the last clear.
  header.rcBound = count == 0 ? rect : boundsOf(header.rcBound, rect);
  header.nCount = count + 1;
  header.nRgnSize = header.nCount * sizeof(RECT);
  return true;
}

void __wglClearSwapHintRect(GlDrawablePrivate* view) {
  const DrawableGuard guard(view->mutex);
  view->owner->swapHints->header.nCount = 0;
}

GlRect hintedArea(const WglDrawablePrivate* drawable) {
  const RGNDATAHEADER& hints = drawable->swapHints->header;
  // Without hints the whole client area is shown.
  return hints.nCount == 0 ? drawable->area() : drawable->area().intersection(toGlRect(hints.rcBound));
}
