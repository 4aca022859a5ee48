// Relays the start and end of a drag from one parent window to up to ten of its children.

#include "icd/host_window.h"

#include <cstring>

#include "icd/drawable.h"
#include "icd/subclass.h"

namespace {

constexpr char kHostClass[] = "3DSMAX";

struct HostedWindows {
  HWND parent;
  HWND children[10];  // Null where a slot is free.
  int count;

  HWND* slotOf(HWND window) {
    for (HWND& child : children) {
      if (child == window) return &child;
    }
    return nullptr;
  }
};

bool isFirstTime = true;
bool is3DSMAX;
HostedWindows MWndArray;

void init3DSMAX(HWND window) {
  MWndArray = {};
  HWND parent = GetParent(window);
  HWND grandparent = parent ? GetParent(parent) : nullptr;

  char szClassName[80];
  is3DSMAX = grandparent && GetClassNameA(grandparent, szClassName, sizeof szClassName) > 0 &&
             std::strcmp(szClassName, kHostClass) == 0;
}

LRESULT CALLBACK __wglMonitorParentWindowChanges(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_ENTERSIZEMOVE || message == WM_EXITSIZEMOVE) {
    const ProcessLock lock;
    for (HWND child : MWndArray.children) {
      if (child) PostMessageA(child, message, 0, 0);
    }
  }
  return passMessageOn(previousProcedure(window), window, message, wParam, lParam);
}

}  // namespace

bool runningIn3DSMAX() { return is3DSMAX; }

void trackHostedWindow(HWND window) {
  if (isFirstTime) init3DSMAX(window);
  isFirstTime = false;

  HWND parent = is3DSMAX ? GetParent(window) : nullptr;
  if (!parent) return;
  if (!MWndArray.parent) {
    MWndArray.parent = parent;
    subclassWindow(parent, __wglMonitorParentWindowChanges);
  }
  if (parent != MWndArray.parent || MWndArray.slotOf(window)) return;

  if (HWND* slot = MWndArray.slotOf(nullptr)) {
    *slot = window;
    ++MWndArray.count;
  }
}

void forgetHostedWindow(HWND window) {
  HWND* slot = MWndArray.slotOf(window);
  if (!slot) return;
  *slot = nullptr;
  if (--MWndArray.count > 0) return;

  // A parent that is drawn into as well was subclassed for its own sake, and stays so.
  const LONG procedure = GetWindowLongA(MWndArray.parent, GWL_WNDPROC);
  const bool ownsDrawable = __wglFindDrawablePrivate(nullptr, MWndArray.parent) != nullptr;
  if (!ownsDrawable || procedure == reinterpret_cast<LONG>(__wglMonitorParentWindowChanges)) {
    restoreWindow(MWndArray.parent);
  }
  MWndArray.parent = nullptr;
}
