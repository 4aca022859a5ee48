// A piece of work that the benchmark repeats, and the machine and window that it needs.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "support/test_window.h"

inline constexpr int kWindowSize = 512;

using Frame = std::function<void()>;

struct Stage {
  int screenDepth = 32;
  Format format = {};
  std::map<std::string, std::string> environment = {};
  bool videoMemory = true;  // Without it the back buffer is plain memory.
};

struct Workload {
  Stage stage;
  std::function<Frame()> prepare;  // Runs with the window current, and gives the work.

  Workload with(const std::string& variable, const std::string& value = "1") const;
};

// A freshly loaded driver with one window. The chip discards what it is sent, so that only the driver's
// side is measured.
class Session {
 public:
  explicit Session(const Stage& stage);
  ~Session();

 private:
  Stage stage_;
  std::unique_ptr<TestWindow> window_;
};

// Runs one frame to warm caches up, then `frames` more.
void repeat(const Workload& workload, int frames);

// The best of several timings.
double secondsPerFrame(const Workload& workload);
