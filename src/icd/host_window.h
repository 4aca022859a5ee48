// A child window hears nothing when its parent is dragged. One application, known by its window class
// "3DSMAX", keeps all its views in such children, so there the parent is watched too and relays the drag.
#pragma once

#include <windows.h>

// Decided by the first window that is made current in the process.
bool runningIn3DSMAX();

// The caller holds the process lock.
void trackHostedWindow(HWND window);
void forgetHostedWindow(HWND window);
