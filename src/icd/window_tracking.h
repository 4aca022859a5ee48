// Watches the messages of every window that has been drawn into, until the window is destroyed.
// The caller holds the process lock.
#pragma once

#include <windows.h>

struct WglDrawablePrivate;

void trackWindow(HWND window);

// Parts a drawable from its window. Contexts that are still bound keep it alive, with a size of 0 x 0.
void __wglDestroyHwnd(WglDrawablePrivate* drawable, HWND window);
