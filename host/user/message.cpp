// Sent and posted messages. A sent message runs its procedure at once, on the sender's thread; a posted one
// waits for the thread that made the window.
#include <deque>

#include "kernel/restart.h"
#include "user/window.h"

using namespace zelhost;

namespace {

struct Posted {
  DWORD thread;
  MSG message;
};

using Queue = std::deque<Posted>;

// As a filter, this handle takes only what was posted to the thread itself, with no window.
const auto kThreadMessagesOnly = reinterpret_cast<HWND>(-1);

// A null filter takes every message of the thread.
bool passesWindowFilter(HWND filter, HWND window) {
  if (filter == kThreadMessagesOnly) return window == nullptr;
  return !filter || window == filter;
}

WNDPROC procedureOf(HWND handle) { return reinterpret_cast<WNDPROC>(GetWindowLongA(handle, GWL_WNDPROC)); }

void announcePlace(const WINDOWPOS& place) {
  if (!(place.flags & SWP_NOMOVE)) SendMessageA(place.hwnd, WM_MOVE, 0, MAKELPARAM(place.x, place.y));
  if (!(place.flags & SWP_NOSIZE))
    SendMessageA(place.hwnd, WM_SIZE, SIZE_RESTORED, MAKELPARAM(place.cx, place.cy));
}

}  // namespace

void zelhost::broadcast(UINT message, WPARAM wParam, LPARAM lParam) {
  for (HWND handle : childrenOf(GetDesktopWindow())) SendMessageA(handle, message, wParam, lParam);
}

void zelhost::discardMessagesFor(HWND handle) {
  std::erase_if(theOne<Queue>(), [=](const Posted& posted) { return posted.message.hwnd == handle; });
}

void zelhost::discardMessages() { theOne<Queue>().clear(); }

LRESULT WINAPI DefWindowProcA(HWND handle, UINT message, WPARAM, LPARAM lParam) {
  if (message == WM_CLOSE) DestroyWindow(handle);
  if (message == WM_WINDOWPOSCHANGED && lParam) announcePlace(*reinterpret_cast<WINDOWPOS*>(lParam));
  return 0;
}

LRESULT WINAPI CallWindowProcA(WNDPROC procedure, HWND handle, UINT message, WPARAM wParam, LPARAM lParam) {
  return procedure ? procedure(handle, message, wParam, lParam) : 0;
}

LRESULT WINAPI SendMessageA(HWND handle, UINT message, WPARAM wParam, LPARAM lParam) {
  return CallWindowProcA(procedureOf(handle), handle, message, wParam, lParam);
}

BOOL WINAPI PostMessageA(HWND handle, UINT message, WPARAM wParam, LPARAM lParam) {
  const MachineLock lock;
  const Window* window = handle ? findWindow(handle) : nullptr;
  if (handle && !window) return FALSE;
  theOne<Queue>().push_back(
      {window ? window->thread : GetCurrentThreadId(), {handle, message, wParam, lParam, 0, {}}});
  return TRUE;
}

void WINAPI PostQuitMessage(int exitCode) { PostMessageA(nullptr, WM_QUIT, exitCode, 0); }

BOOL WINAPI PeekMessageA(LPMSG message, HWND handle, UINT first, UINT last, UINT flags) {
  const MachineLock lock;
  Queue& queue = theOne<Queue>();
  const auto found = std::ranges::find_if(queue, [=](const Posted& posted) {
    const UINT code = posted.message.message;
    return posted.thread == GetCurrentThreadId() && passesWindowFilter(handle, posted.message.hwnd) &&
           ((first == 0 && last == 0) || (code >= first && code <= last));
  });
  if (found == queue.end()) return FALSE;
  *message = found->message;
  if (flags & PM_REMOVE) queue.erase(found);
  return TRUE;
}

LRESULT WINAPI DispatchMessageA(const MSG* message) {
  return SendMessageA(message->hwnd, message->message, message->wParam, message->lParam);
}

// There is no way to set a hook, so no handle names one.
BOOL WINAPI UnhookWindowsHookEx(HHOOK) { return failWith(ERROR_INVALID_HOOK_HANDLE); }
