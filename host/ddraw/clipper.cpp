// Clip lists, fetched in two steps: the size, then the rectangles.
#include "ddraw/clipper.h"

#include <utility>

#include "user/window.h"

namespace zelhost {

// Looks the window up anew on each call, so a window that is gone gives null rather than a stale
// region. GetClipList hands out that region and remembers it in lastFetched_, IsClipListChanged
// compares the two, and SetHWnd forgets the remembered one.
const Region* Clipper::region() const {
  const Window* window = findWindow(window_);
  return window ? &window->visible : nullptr;
}

HRESULT WINAPI Clipper::GetClipList(LPRECT bounds, LPRGNDATA list, LPDWORD size) {
  const MachineLock lock;
  if (const HRESULT planned = plannedResult(Call::kGetClipList); FAILED(planned)) return planned;
  if (!size) return DDERR_INVALIDPARAMS;
  const Region* whole = region();
  if (!whole) return DDERR_NOCLIPLIST;

  const Region rects = bounds ? intersection(*whole, *bounds) : *whole;
  const DWORD rectBytes = rects.size() * sizeof(RECT);
  const DWORD needed = sizeof(RGNDATAHEADER) + rectBytes;
  if (!list) {
    *size = needed;
    return DD_OK;
  }
  // The needed size is written back even when the buffer is too small, so the caller can grow it
  // and retry.
  if (std::exchange(*size, needed) < needed) return DDERR_REGIONTOOSMALL;

  const RGNDATAHEADER header = {sizeof header, RDH_RECTANGLES, rects.size(), rectBytes, boundsOf(rects)};
  auto* out = reinterpret_cast<RGNDATAHEADER*>(list);
  *out = header;
  std::ranges::copy(rects, reinterpret_cast<RECT*>(out + 1));
  // Keeps the region before it is cut to the bounds, because IsClipListChanged compares whole
  // regions.
  lastFetched_ = *whole;
  return DD_OK;
}

HRESULT WINAPI Clipper::IsClipListChanged(BOOL* changed) {
  const MachineLock lock;
  if (const HRESULT planned = plannedResult(Call::kIsClipListChanged); FAILED(planned)) return planned;
  // Until a list has been fetched, lastFetched_ is empty and differs from every region.
  const Region* now = region();
  *changed = !now || lastFetched_ != *now;
  return DD_OK;
}

HRESULT WINAPI Clipper::SetHWnd(DWORD flags, HWND window) {
  const MachineLock lock;
  if (const HRESULT planned = plannedResult(Call::kSetHWnd); FAILED(planned)) return planned;
  if (flags != 0 || (window && !findWindow(window))) return DDERR_INVALIDPARAMS;
  window_ = window;
  lastFetched_.reset();
  return DD_OK;
}

}  // namespace zelhost
