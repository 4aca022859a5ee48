// Puts a procedure of ours in front of a window's own, which waits in a property of the window.
#pragma once

#include <windows.h>

// Does nothing to a window that is subclassed already.
void subclassWindow(HWND window, WNDPROC procedure);
void restoreWindow(HWND window);

// Null unless the window is subclassed.
WNDPROC previousProcedure(HWND window);

inline bool isSubclassed(HWND window) { return previousProcedure(window) != nullptr; }

LRESULT passMessageOn(WNDPROC previous, HWND window, UINT message, WPARAM wParam, LPARAM lParam);
