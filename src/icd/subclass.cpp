// Window subclassing.

#include "icd/subclass.h"

namespace {

constexpr char kProcedureProperty[] = "ICD_WIN_PROP_INSTANCE_WND_PROC";

}  // namespace

void subclassWindow(HWND window, WNDPROC procedure) {
  if (isSubclassed(window)) return;

  // The property comes first: the window's own thread may send it a message at any moment.
  const auto previous = reinterpret_cast<HANDLE>(GetWindowLongA(window, GWL_WNDPROC));
  if (!SetPropA(window, kProcedureProperty, previous)) return;
  // A window that is not ours to subclass must not look subclassed, or its drawable would wait for a
  // WM_DESTROY that never comes to us. A window always has a procedure, so 0 means failure.
  if (!SetWindowLongA(window, GWL_WNDPROC, reinterpret_cast<LONG>(procedure))) {
    RemovePropA(window, kProcedureProperty);
  }
}

void restoreWindow(HWND window) {
  const WNDPROC previous = previousProcedure(window);
  if (!previous) return;
  SetWindowLongA(window, GWL_WNDPROC, reinterpret_cast<LONG>(previous));
  RemovePropA(window, kProcedureProperty);
}

WNDPROC previousProcedure(HWND window) {
  return reinterpret_cast<WNDPROC>(GetPropA(window, kProcedureProperty));
}

LRESULT passMessageOn(WNDPROC previous, HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return previous ? CallWindowProcA(previous, window, message, wParam, lParam)
                  : DefWindowProcA(window, message, wParam, lParam);
}
