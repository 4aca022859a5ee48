// Where windows are: moving, sizing, showing and stacking them, and the visible regions that result.
#include <utility>

#include "gdi/canvas.h"
#include "gdi/objects.h"
#include "gdi/screen.h"
#include "user/window.h"

using namespace zelhost;

namespace {

// Moves, sizes, shows and stacks windows, and works out which part of each is in view.
// SetWindowPos is the main path: the window's procedure may edit the request, apply carries it out
// under the lock, and updateLayout walks the tree from the desktop and paints what came into view.
// MoveWindow and ShowWindow go through it, while placeSilently calls apply directly and so sends
// no messages. A window's rect is relative to its parent; screenRect and visible are in screen
// coordinates.
constexpr UINT kKeepPlace = SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER;
constexpr int kMinimizedCorner = -32000;
constexpr COLORREF kDesktopColor = RGB(0, 128, 128);

// Messages carry coordinates in 16 bits, and Windows keeps them within that.
int limitCoordinate(int value) { return std::clamp(value, INT16_MIN, INT16_MAX); }
int limitSize(int value) { return std::clamp(value, 0, INT16_MAX); }

void paintBackground(const Window& window, const Region& exposed) {
  const Brush* brush = findObject<Brush>(window.background);
  // A window without a brush keeps the pixels that are there; only the desktop has a color to fall
  // back on.
  if (!brush && &window != &desktop()) return;
  for (const RECT& rect : exposed) {
    const Canvas screen = settledScreen();
    screen.fill(rect, screen.valueOf(brush ? brush->color : kDesktopColor));
  }
}

// `room` is what the window's ancestors and the siblings above it leave in view.
void layOut(Window& window, POINT parentCorner, const Region& room) {
  const RECT place = moved(window.rect, parentCorner.x, parentCorner.y);
  // A hidden window has an empty region, and so do its descendants, since they are laid out within
  // it.
  Region visible = window.style & WS_VISIBLE ? intersection(room, place) : Region();
  for (Window* child : window.children) {
    layOut(*child, {place.left, place.top}, visible);
    // Children are ordered from the top down, so each takes its rectangle from the siblings below
    // it and from the parent. Its screenRect is current only after its own layOut.
    if (child->style & WS_VISIBLE) visible = without(visible, child->screenRect);
  }

  Region exposed = visible;
  // An unmoved window keeps the pixels it already showed: if columns 0 to 50 were visible and now
  // 0 to 100 are, only 50 to 100 are painted. After a move or resize, all of its visible part is
  // painted.
  if (place == window.screenRect) {
    for (const RECT& shown : window.visible) exposed = without(exposed, shown);
  }
  paintBackground(window, exposed);
  window.screenRect = place;
  window.visible = std::move(visible);
}

void restack(Window& window, HWND insertAfter) {
  // Once erased, the window could not be found as its own neighbor and would jump to the top.
  if (insertAfter == window.handle) return;
  std::vector<Window*>& siblings = window.parent->children;
  std::erase(siblings, &window);
  // Searched after the erase, which invalidates iterators. Moving A after B in [A, B, C] leaves
  // [B, C], then gives [B, A, C]. A handle that is no sibling, such as HWND_TOP, puts the window
  // first.
  const auto above = std::ranges::find(siblings, insertAfter, &Window::handle);
  const auto otherwise = insertAfter == HWND_BOTTOM ? siblings.end() : siblings.begin();
  siblings.insert(above != siblings.end() ? above + 1 : otherwise, &window);
}

// Carries out the request, and rewrites it to say what really changed.
bool apply(WINDOWPOS& request) {
  const MachineLock lock;
  Window* window = findWindow(request.hwnd);
  if (!window) return false;
  // The desktop has no parent and cannot be moved; restack also relies on there being one.
  if (!window->parent) return failWith<bool>(ERROR_ACCESS_DENIED);

  const RECT old = window->rect;
  // From here on the request holds the full final place, whatever its flags. An x of 40000 becomes
  // 32767.
  request.x = request.flags & SWP_NOMOVE ? old.left : limitCoordinate(request.x);
  request.y = request.flags & SWP_NOMOVE ? old.top : limitCoordinate(request.y);
  request.cx = request.flags & SWP_NOSIZE ? widthOf(old) : limitSize(request.cx);
  request.cy = request.flags & SWP_NOSIZE ? heightOf(old) : limitSize(request.cy);
  // Setting these flags when nothing changed keeps DefWindowProcA from sending a needless WM_MOVE
  // or WM_SIZE.
  if (request.x == old.left && request.y == old.top) request.flags |= SWP_NOMOVE;
  if (request.cx == widthOf(old) && request.cy == heightOf(old)) request.flags |= SWP_NOSIZE;

  window->rect = {request.x, request.y, request.x + request.cx, request.y + request.cy};
  if (!(request.flags & SWP_NOZORDER)) restack(*window, request.hwndInsertAfter);
  if (request.flags & SWP_SHOWWINDOW) window->style |= WS_VISIBLE;
  if (request.flags & SWP_HIDEWINDOW) window->style &= ~WS_VISIBLE;
  updateLayout();
  return true;
}

// Where the command takes the window, if it minimizes or restores it.
std::optional<RECT> switchMinimized(HWND handle, int command) {
  const MachineLock lock;
  Window* window = findWindow(handle);
  if (!window) return std::nullopt;
  // Hands over the saved place and clears it. For a window that is not minimized this is empty,
  // and ShowWindow treats the command as a plain show.
  if (command == SW_RESTORE || command == SW_SHOWNORMAL) return std::exchange(window->restoredRect, {});
  // A second minimize must not save the parking corner over the real place.
  if (command != SW_MINIMIZE || window->restoredRect) return std::nullopt;
  window->restoredRect = window->rect;
  return RECT{kMinimizedCorner, kMinimizedCorner, kMinimizedCorner, kMinimizedCorner};
}

}  // namespace

void zelhost::updateLayout() { layOut(desktop(), {}, {desktop().rect}); }

void zelhost::placeSilently(HWND handle, int x, int y, int width, int height) {
  WINDOWPOS request = {handle, nullptr, x, y, width, height, SWP_NOZORDER};
  apply(request);
}

BOOL WINAPI SetWindowPos(HWND handle, HWND insertAfter, int x, int y, int width, int height, UINT flags) {
  WINDOWPOS request = {handle, insertAfter, x, y, width, height, flags};
  // The procedure gets a pointer to the request, so its changes take effect in apply. Both
  // messages are sent outside apply's lock.
  SendMessageA(handle, WM_WINDOWPOSCHANGING, 0, reinterpret_cast<LPARAM>(&request));
  if (!apply(request)) return FALSE;
  SendMessageA(handle, WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&request));
  return TRUE;
}

BOOL WINAPI MoveWindow(HWND handle, int x, int y, int width, int height, BOOL) {
  return SetWindowPos(handle, nullptr, x, y, width, height, SWP_NOZORDER);
}

BOOL WINAPI ShowWindow(HWND handle, int command) {
  const bool wasVisible = GetWindowLongA(handle, GWL_STYLE) & WS_VISIBLE;
  const bool show = command != SW_HIDE;
  if (const std::optional<RECT> place = switchMinimized(handle, command)) {
    SetWindowPos(handle, nullptr, place->left, place->top, widthOf(*place), heightOf(*place),
                 SWP_NOZORDER | SWP_SHOWWINDOW);
  } else if (show != wasVisible) {
    // The zeros are ignored, because kKeepPlace holds position, size and stacking as they are.
    SetWindowPos(handle, nullptr, 0, 0, 0, 0, kKeepPlace | (show ? SWP_SHOWWINDOW : SWP_HIDEWINDOW));
  }
  return wasVisible;
}

BOOL WINAPI GetWindowRect(HWND handle, LPRECT rect) {
  const MachineLock lock;
  const Window* window = findWindow(handle);
  if (!window) return FALSE;
  if (!rect) return failWith(ERROR_INVALID_PARAMETER);
  *rect = window->screenRect;
  return TRUE;
}

// A planned failure stands for a window that another thread has just destroyed.
BOOL WINAPI GetClientRect(HWND handle, LPRECT rect) {
  if (plannedToFail(Call::kGetClientRect)) return failWith(ERROR_INVALID_WINDOW_HANDLE);
  // The client area is the whole window, shifted to start at zero: {100, 50, 740, 530} becomes {0,
  // 0, 640, 480}.
  if (!GetWindowRect(handle, rect)) return FALSE;
  *rect = moved(*rect, -rect->left, -rect->top);
  return TRUE;
}

BOOL WINAPI ClientToScreen(HWND handle, LPPOINT point) {
  RECT rect;
  if (plannedToFail(Call::kClientToScreen)) return failWith(ERROR_INVALID_WINDOW_HANDLE);
  // With the window's corner at (100, 50), the point (5, 5) becomes (105, 55).
  if (!GetWindowRect(handle, &rect)) return FALSE;
  *point = {point->x + rect.left, point->y + rect.top};
  return TRUE;
}
