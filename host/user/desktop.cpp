// The desktop: its window, its display mode and its screen saver.
#include "chip/display_driver.h"
#include "ddraw/surface.h"
#include "ddraw/video_memory.h"
#include "kernel/restart.h"
#include "user/window.h"

using namespace zelhost;

namespace {

// Keeps the desktop window as large as the screen, and answers for the display mode and the screen
// saver flag. A restart and a mode change both end in fitDesktopToScreen, which clears the screen,
// resizes the desktop and lays out the windows afresh.
struct ScreenSaver {
  bool active = true;
};

// What the screen held means nothing in a new mode, so every window counts as newly exposed.
void forgetWhatWasShown(Window& window) {
  window.visible.clear();
  for (Window* child : window.children) forgetWhatWasShown(*child);
}

void fitDesktopToScreen() {
  clearScreenMemory();
  desktop().rect = {0, 0, machine().screen.width, machine().screen.height};
  // Must precede updateLayout, which does not repaint what an unmoved window already showed.
  forgetWhatWasShown(desktop());
  updateLayout();
}

}  // namespace

namespace zelhost {

void resetDesktop() {
  theOne<ScreenSaver>() = {};
  desktop().handle = GetDesktopWindow();
  desktop().style = WS_VISIBLE;
  fitDesktopToScreen();
}

DisplayMode displayMode() {
  const MachineLock lock;
  return machine().screen;
}

void changeDisplayMode(const DisplayMode& mode) {
  {
    const MachineLock lock;
    chip::runPendingPosts();
    machine().screen = mode;
    loseSurfacesToModeChange();
    fitDesktopToScreen();
  }
  // Sent after the lock is released, because each top-level window's procedure runs inside this
  // call. The new mode and layout are already in place by then.
  broadcast(WM_DISPLAYCHANGE, mode.bytesPerPixel() * 8, MAKELPARAM(mode.width, mode.height));
}

}  // namespace zelhost

int WINAPI GetSystemMetrics(int index) {
  if (index == SM_CXSCREEN) return displayMode().width;
  // Any index other than the two screen sizes gives 0.
  return index == SM_CYSCREEN ? displayMode().height : 0;
}

BOOL WINAPI SystemParametersInfoA(UINT action, UINT value, PVOID data, UINT) {
  const MachineLock lock;
  if (action == SPI_SETSCREENSAVEACTIVE) {
    theOne<ScreenSaver>().active = value;
  } else if (action == SPI_GETSCREENSAVEACTIVE && data) {
    *static_cast<BOOL*>(data) = theOne<ScreenSaver>().active;
  } else {
    return failWith(ERROR_INVALID_PARAMETER);
  }
  return TRUE;
}
