// Window classes, the life of windows, and what programs keep in them.
#include "user/window.h"

#include <strings.h>

#include <utility>

#include "gdi/device_context.h"
#include "gdi/screenshot.h"
#include "kernel/handle_table.h"
#include "kernel/restart.h"

using namespace zelhost;

namespace {

struct WindowClass {
  // The class's own copy of its name. The pointer inside the description is still the caller's, so
  // look-ups read this one.
  std::string name;
  ATOM atom;
  WNDCLASSA description;
};

struct Windows {
  std::vector<WindowClass> classes;
  // Counts up with each registration, and unregistering gives nothing back: the first class gets
  // 0xC000, the next 0xC001.
  ATOM nextAtom = 0xC000;
  HandleTable<Window, 0x20000> table;
  Window desktop;
};

const auto kDesktopHandle = reinterpret_cast<HWND>(0x10010);

// The name may be an atom in disguise.
WindowClass* findClass(LPCSTR name) {
  // The result points into this vector, so adding or erasing a class may invalidate it. Keep the
  // machine lock while using it.
  for (WindowClass& candidate : theOne<Windows>().classes) {
    const bool matches =
        HIWORD(name) ? strcasecmp(name, candidate.name.c_str()) == 0 : LOWORD(name) == candidate.atom;
    if (matches) return &candidate;
  }
  return nullptr;
}

// The new window is hidden and empty.
HWND addWindow(LPCSTR className, DWORD style, HWND parentHandle) {
  const MachineLock lock;
  const WindowClass* windowClass = findClass(className);
  if (!windowClass) return failWith<HWND>(ERROR_CANNOT_FIND_WND_CLASS);
  if ((style & WS_CHILD) && !parentHandle) return failWith<HWND>(ERROR_TLW_WITH_WSCHILD);
  // Without WS_CHILD the window hangs from the desktop, and the parent handle given is ignored.
  Window* parent = style & WS_CHILD ? findWindow(parentHandle) : &desktop();
  if (!parent) return nullptr;

  auto& table = theOne<Windows>().table;
  const auto handle = static_cast<HWND>(table.add(std::make_unique<Window>()));
  Window& window = *table.find(handle);
  window.handle = handle;
  window.className = windowClass->name;
  window.procedure = windowClass->description.lpfnWndProc;
  window.background = windowClass->description.hbrBackground;
  window.extraBytes.resize(windowClass->description.cbWndExtra);
  window.thread = GetCurrentThreadId();
  // CreateWindowExA shows the window at its very end, so WS_VISIBLE must not be set before that.
  window.style = style & ~WS_VISIBLE;
  window.parent = parent;
  // The front of the list is the top, so a new window starts above its siblings.
  parent->children.insert(parent->children.begin(), &window);
  if (windowClass->description.style & CS_OWNDC) window.privateDc = createWindowDc(handle);
  recordInLedger("window", 1);
  return handle;
}

// A non-negative index names the LONG at that byte offset in the window's extra bytes. It need not be
// aligned, but all four bytes must lie within them.
BYTE* extraLongAt(Window& window, int index) {
  // The sign is tested before the cast, which would turn -1 into a huge offset. With 8 extra
  // bytes, index 4 fits (4 + 4 <= 8) and 5 does not.
  const bool fits = index >= 0 && static_cast<size_t>(index) + sizeof(LONG) <= window.extraBytes.size();
  return fits ? window.extraBytes.data() + index : failWith<BYTE*>(ERROR_INVALID_INDEX);
}

// False if the window is gone or going.
bool beginDestruction(HWND handle) {
  const MachineLock lock;
  Window* window = findWindow(handle);
  // Marks the window and reads the old mark under one lock, so only the first caller goes on. A
  // procedure that calls DestroyWindow again while handling WM_DESTROY does not start a second
  // round.
  if (!window || std::exchange(window->beingDestroyed, true)) return false;
  if (window->pixelFormat != 0) takeScreenshotIfDue();
  return true;
}

// Removes a whole subtree without sending messages. Each call takes the window out of its parent's
// list, which is what ends the loop over the children.
void removeWindow(Window& window) {
  while (!window.children.empty()) removeWindow(*window.children.back());
  std::erase(window.parent->children, &window);
  deleteWindowDcs(window.handle);
  discardMessagesFor(window.handle);
  recordInLedger("window", -1);
  // Properties that the program never removed are taken off the count here, to balance what
  // SetPropA added.
  recordInLedger("window property", -static_cast<long>(window.properties.size()));
  // This must stay last: the table owns the Window, and the reference is dead afterwards.
  theOne<Windows>().table.remove(window.handle);
}

// A parent hears WM_DESTROY before its children and WM_NCDESTROY after them. For A with child B
// the order is A, B WM_DESTROY, then B, A WM_NCDESTROY. The messages go out without this function
// holding the lock, since procedures may do anything, even destroy other windows.
void destroyTree(HWND handle) {
  if (!beginDestruction(handle)) return;
  SendMessageA(handle, WM_DESTROY, 0, 0);
  // Walks a copy of the handles, as procedures may change the real list. A child that has gone
  // meanwhile is skipped by beginDestruction.
  for (HWND child : childrenOf(handle)) destroyTree(child);
  SendMessageA(handle, WM_NCDESTROY, 0, 0);

  const MachineLock lock;
  // Looked up afresh, because no pointer outlives a message. Children created since the copy was
  // made go too, but without messages.
  if (Window* window = findWindow(handle)) removeWindow(*window);
  updateLayout();
}

}  // namespace

namespace zelhost {

Window& desktop() { return theOne<Windows>().desktop; }

Window* findWindow(HWND handle) {
  // The desktop is not in the table, so its fixed handle is recognised first.
  Window* window = handle == kDesktopHandle ? &desktop() : theOne<Windows>().table.find(handle);
  return window ? window : failWith<Window*>(ERROR_INVALID_WINDOW_HANDLE);
}

// Gives handles, topmost first, so that callers can let go of the lock and still use the list. An
// unknown handle gives an empty one.
std::vector<HWND> childrenOf(HWND handle) {
  const MachineLock lock;
  std::vector<HWND> children;
  if (const Window* window = findWindow(handle)) {
    for (const Window* child : window->children) children.push_back(child->handle);
  }
  return children;
}

// Drops classes, windows and the desktop's state together, with no messages, and atoms start over.
void discardWindows() { theOne<Windows>() = {}; }

}  // namespace zelhost

ATOM WINAPI RegisterClassA(const WNDCLASSA* description) {
  // A zero high word means a null name or an atom, and neither can name a new class.
  if (!description || !HIWORD(description->lpszClassName) || !description->lpfnWndProc ||
      description->cbWndExtra < 0) {
    return failWith<ATOM>(ERROR_INVALID_PARAMETER);
  }
  const MachineLock lock;
  if (findClass(description->lpszClassName)) return failWith<ATOM>(ERROR_CLASS_ALREADY_EXISTS);
  Windows& windows = theOne<Windows>();
  windows.classes.push_back({description->lpszClassName, windows.nextAtom, *description});
  return windows.nextAtom++;
}

BOOL WINAPI UnregisterClassA(LPCSTR name, HINSTANCE) {
  const MachineLock lock;
  Windows& windows = theOne<Windows>();
  const WindowClass* windowClass = findClass(name);
  if (!windowClass) return failWith(ERROR_CLASS_DOES_NOT_EXIST);
  for (void* handle : windows.table.handles()) {
    // Windows keep their class's name, not a pointer to it. An exact comparison is enough, since
    // that name was copied from the class itself.
    if (windows.table.find(handle)->className == windowClass->name) return failWith(ERROR_CLASS_HAS_WINDOWS);
  }
  windows.classes.erase(windows.classes.begin() + (windowClass - windows.classes.data()));
  return TRUE;
}

int WINAPI GetClassNameA(HWND handle, LPSTR name, int size) {
  const MachineLock lock;
  const Window* window = findWindow(handle);
  // A size of 0 would make size - 1 wrap to a huge length in the copy below.
  if (!window || size < 1) return 0;
  // Copies without a terminator, hence the next line. "Button" with a size of 4 gives "But" and
  // returns 3.
  const size_t length = window->className.copy(name, size - 1);
  name[length] = '\0';
  return length;
}

HWND WINAPI CreateWindowExA(DWORD extendedStyle, LPCSTR className, LPCSTR title, DWORD style, int x, int y,
                            int width, int height, HWND parent, HMENU menu, HINSTANCE instance,
                            LPVOID parameter) {
  HWND handle = addWindow(className, style, parent);
  if (!handle) return nullptr;
  // Only x and width are tested for the default; y and height then follow them, whatever the
  // caller passed.
  if (x == CW_USEDEFAULT) x = y = 0;
  if (width == CW_USEDEFAULT) {
    width = GetSystemMetrics(SM_CXSCREEN) / 2;
    height = GetSystemMetrics(SM_CYSCREEN) / 2;
  }
  // Comes before WM_CREATE, so the procedure already finds the window's position and size in
  // place.
  placeSilently(handle, x, y, width, height);

  CREATESTRUCTA creation = {
      parameter, instance,  menu,         parent, height, width, y, x, static_cast<LONG>(style),
      title,     className, extendedStyle};
  // A procedure refuses the window by returning -1. It is then destroyed with the usual messages
  // and never shown.
  if (SendMessageA(handle, WM_CREATE, 0, reinterpret_cast<LPARAM>(&creation)) == -1) {
    DestroyWindow(handle);
    return nullptr;
  }
  SendMessageA(handle, WM_SIZE, SIZE_RESTORED, MAKELPARAM(width, height));
  SendMessageA(handle, WM_MOVE, 0, MAKELPARAM(x, y));
  // Tests the caller's style, as the window's own had WS_VISIBLE taken out.
  if (style & WS_VISIBLE) ShowWindow(handle, SW_SHOW);
  return handle;
}

BOOL WINAPI DestroyWindow(HWND handle) {
  if (handle == kDesktopHandle) return failWith(ERROR_ACCESS_DENIED);
  if (!IsWindow(handle)) return FALSE;
  destroyTree(handle);
  // Also TRUE when the window was already being destroyed and destroyTree did nothing.
  return TRUE;
}

BOOL WINAPI IsWindow(HWND handle) {
  const MachineLock lock;
  return findWindow(handle) != nullptr;
}

HWND WINAPI GetDesktopWindow() { return kDesktopHandle; }

HWND WINAPI GetParent(HWND handle) {
  const MachineLock lock;
  const Window* window = findWindow(handle);
  // A top-level window hangs from the desktop internally, but its parent is reported as null.
  return window && (window->style & WS_CHILD) ? window->parent->handle : nullptr;
}

LONG WINAPI GetWindowLongA(HWND handle, int index) {
  const MachineLock lock;
  Window* window = findWindow(handle);
  if (!window) return 0;
  if (index >= 0) {
    LONG value = 0;
    // Copied bytewise because the offset may be unaligned. A bad index leaves 0, with the error
    // set by extraLongAt.
    if (const BYTE* bytes = extraLongAt(*window, index)) memcpy(&value, bytes, sizeof value);
    return value;
  }
  switch (index) {
    case GWL_WNDPROC: return reinterpret_cast<LONG>(window->procedure);
    case GWL_STYLE: return window->style;
    case GWL_USERDATA: return window->userData;
    default: return failWith<LONG>(ERROR_INVALID_INDEX);
  }
}

LONG WINAPI SetWindowLongA(HWND handle, int index, LONG value) {
  const MachineLock lock;
  Window* window = findWindow(handle);
  if (!window) return 0;
  if (index >= 0) {
    BYTE* bytes = extraLongAt(*window, index);
    if (!bytes) return 0;
    LONG previous;
    memcpy(&previous, bytes, sizeof previous);
    memcpy(bytes, &value, sizeof value);
    return previous;
  }
  if (index == GWL_USERDATA) return std::exchange(window->userData, value);
  if (index != GWL_WNDPROC) return failWith<LONG>(ERROR_INVALID_INDEX);
  if (!value) return failWith<LONG>(ERROR_INVALID_PARAMETER);
  // A planned failure stands for a window of another process, which no one may subclass.
  if (plannedToFail(Call::kSetWindowLong)) return failWith<LONG>(ERROR_ACCESS_DENIED);
  // Returns the replaced procedure, so that a subclassing program can pass messages on to it.
  return reinterpret_cast<LONG>(std::exchange(window->procedure, reinterpret_cast<WNDPROC>(value)));
}

HANDLE WINAPI GetPropA(HWND handle, LPCSTR name) {
  const MachineLock lock;
  const Window* window = findWindow(handle);
  return window && window->properties.contains(name) ? window->properties.at(name) : nullptr;
}

BOOL WINAPI SetPropA(HWND handle, LPCSTR name, HANDLE value) {
  const MachineLock lock;
  Window* window = findWindow(handle);
  if (!window) return FALSE;
  // Tested before the map is touched, so a failed call leaves both the property and the ledger as
  // they were.
  if (plannedToFail(Call::kSetProp)) return failWith(ERROR_NOT_ENOUGH_MEMORY);
  // `second` is true only for a new name. Setting one name twice replaces the value but counts
  // once.
  if (window->properties.insert_or_assign(name, value).second) recordInLedger("window property", 1);
  return TRUE;
}

HANDLE WINAPI RemovePropA(HWND handle, LPCSTR name) {
  const MachineLock lock;
  // Read before the erasure, which would lose it. GetPropA takes the machine lock again, so that
  // lock has to allow nesting.
  HANDLE value = GetPropA(handle, name);
  Window* window = findWindow(handle);
  if (window && window->properties.erase(name)) recordInLedger("window property", -1);
  return value;
}
