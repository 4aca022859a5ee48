// Switching the machine on, when the library is loaded and whenever a test asks for a new one.
#include "kernel/restart.h"

#include <charconv>
#include <cstdio>
#include <cstdlib>

#include "chip/display_driver.h"
#include "kernel/machine.h"

namespace zelhost {
namespace {

// Builds the machine from a description: at load time from the defaults and ZELHOST_SCREEN, later
// from what restart is given. A restart unloads the driver, discards the old machine's state and
// only then powers on the new one.
constexpr int kLargestScreenSide = 2560;

bool parseDisplayMode(std::string_view text, DisplayMode& mode) {
  const char* next = text.data();
  const char* const end = next + text.size();
  // Reads "640x480x16" as three numbers, with an 'x' required before the second and third. Depth
  // shares the sides' limit here and meets its own list below, where leftover text is refused too.
  for (int* field : {&mode.width, &mode.height, &mode.depth}) {
    if (field != &mode.width && (next == end || *next++ != 'x')) return false;
    const auto [stop, error] = std::from_chars(next, end, *field);
    if (error != std::errc() || *field < 1 || *field > kLargestScreenSide) return false;
    next = stop;
  }
  const int depth = mode.depth;
  return next == end && (depth == 8 || depth == 15 || depth == 16 || depth == 24 || depth == 32);
}

void powerOn(const Machine& description) {
  // Must come first, because resetDesktop takes the desktop's size from machine().screen.
  machine() = description;
  resetSystemPalette();
  resetDesktop();
}

[[gnu::constructor]] void powerOnFromEnvironment() {
  Machine description;
  const char* screen = std::getenv("ZELHOST_SCREEN");
  if (screen && !parseDisplayMode(screen, description.screen)) {
    std::fprintf(
        stderr,
        "zelhost: ZELHOST_SCREEN must be WxHxBPP, with sides of 1 to %d and BPP 8, 15, 16, 24 or 32\n",
        kLargestScreenSide);
    std::_Exit(EXIT_FAILURE);
  }
  const MachineLock lock;
  powerOn(description);
}

}  // namespace

void resetControls() {
  const MachineLock lock;
  forgetPlannedFailures();
  resetVideoMemoryLimit();
  resetSurfaceAlignment();
  resetGuardPages();
  takeDebugOutput();
  chip::resetControls();
}

void restart(const Machine& description) {
  // Done before taking the machine lock: loading takes that lock while it holds the loader's, and
  // the opposite order here could deadlock.
  unloadDriver();

  const MachineLock lock;
  chip::powerOff();
  discardDirectDrawObjects();
  discardWindows();
  discardMessages();
  discardGdiObjects();
  discardMemory();
  discardThreadSlots();
  discardFiles();
  discardRegistry();
  clearLedger();
  powerOn(description);
}

}  // namespace zelhost
