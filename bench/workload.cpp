// Sets up the machine for a workload, and times it.
#include "workload.h"

#include <zelhost.h>
#include <zelhost_chip.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <stdexcept>

namespace {

// Runs a workload inside a session, which applies the stage's environment, restarts the driver and
// opens the window before the work is prepared. One untimed frame comes first, and errors are
// checked once at the end, since GL keeps an error flag until it is read.
void checkForErrors() {
  if (glGetError() != GL_NO_ERROR) throw std::runtime_error("a workload raised a GL error");
}

}  // namespace

Workload Workload::with(const std::string& variable, const std::string& value) const {
  // Works on a copy, so a row can use the original as its figure and the changed one as its
  // reference.
  Workload changed = *this;
  changed.stage.environment[variable] = value;
  return changed;
}

Session::Session(const Stage& stage) : stage_(stage) {
  // Set before the restart, so that the driver finds them as it loads.
  for (const auto& [name, value] : stage.environment) setenv(name.c_str(), value.c_str(), 1);
  // A restart keeps the controls, so the video-memory limit of one row would hold for the next.
  zelhost::restart({.screen = {.depth = stage.screenDepth}});
  zelhost::resetControls();
  zelhost::chipSettings().discard = true;
  if (!stage.videoMemory) zelhost::limitVideoMemory(0);
  // Comes last, so that the window is made under the controls set above.
  window_ = std::make_unique<TestWindow>(stage.format, Placement{kWindowSize, kWindowSize, 64, 32});
}

Session::~Session() {
  for (const auto& [name, value] : stage_.environment) unsetenv(name.c_str());
}

void repeat(const Workload& workload, int frames) {
  const Session session(workload.stage);
  const Frame frame = workload.prepare();
  // The <= adds the warming frame: 10 frames make 11 calls.
  for (int i = 0; i <= frames; ++i) frame();
  checkForErrors();
}

double secondsPerFrame(const Workload& workload) {
  using Clock = std::chrono::steady_clock;
  constexpr int kTimings = 4;
  constexpr std::chrono::milliseconds kShortestTiming(100);

  const Session session(workload.stage);
  const Frame frame = workload.prepare();
  frame();

  double best = 1e9;
  for (int timing = 0; timing < kTimings; ++timing) {
    const Clock::time_point start = Clock::now();
    int frames = 0;
    for (; Clock::now() - start < kShortestTiming; ++frames) frame();
    // The least time wins, as interference can only add to it. If the thread is held up before the
    // first check, no frame runs, and the max avoids a division by zero.
    best = std::min(best, std::chrono::duration<double>(Clock::now() - start).count() / std::max(frames, 1));
  }
  checkForErrors();
  return best;
}
