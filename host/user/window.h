// The tree of windows, rooted at the desktop. Everything here needs the machine lock, and a pointer to a
// window is good only while that is held: any message may destroy it.
#pragma once

#include <optional>

#include "kernel/machine.h"
#include "user/region.h"

namespace zelhost {

struct Window {
  HWND handle = nullptr;
  std::string className;
  WNDPROC procedure = DefWindowProcA;
  DWORD thread = 0;
  DWORD style = 0;
  LONG userData = 0;
  std::vector<BYTE> extraBytes;  // As many as the class asked for, zero until set.
  std::map<std::string, HANDLE> properties;
  bool beingDestroyed = false;

  Window* parent = nullptr;
  std::vector<Window*> children;     // Topmost first.
  RECT rect = {};                    // In the parent's coordinates.
  std::optional<RECT> restoredRect;  // Set while the window is minimized.

  // In screen coordinates, as of the last updateLayout(). Siblings and children always clip.
  RECT screenRect = {};
  Region visible;

  HBRUSH background = nullptr;
  HDC privateDc = nullptr;
  int pixelFormat = 0;
};

Window& desktop();

// Null, with the last error set, for a handle that names no window.
Window* findWindow(HWND handle);

std::vector<HWND> childrenOf(HWND handle);

// Works out every window's visible region anew, and paints backgrounds where they have come into view.
// No window is told, and what a moved window showed does not move with it.
void updateLayout();

// Gives a new window its first position and size, without any message.
void placeSilently(HWND handle, int x, int y, int width, int height);

// Sends the message to every top-level window. The machine lock must not be held.
void broadcast(UINT message, WPARAM wParam, LPARAM lParam);

// Drops what was posted to a window that is going away.
void discardMessagesFor(HWND handle);

}  // namespace zelhost
