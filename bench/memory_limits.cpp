// The memory section of the benchmark: what the driver holds and allocates, each beside the most that it
// may, counted by the stand-in rather than timed.
#include "memory_limits.h"

#include <zelhost.h>

#include <cstdio>
#include <string>

#include "long_life.h"
#include "workloads.h"

namespace {

// Measures memory and allocations as differences between two readings of running totals, and
// prints each beside its limit. A session must exist before the first reading, so that loading the
// driver and opening the first window are not charged to the figure. A value equal to its limit
// passes.
void printLimit(const char* name, double value, const char* unit, double limit) {
  std::printf("%-40s%10.2f %-38s at most %g%s\n", name, value, unit, limit, value > limit ? "  missed" : "");
}

int allocations() {
  using zelhost::Call;
  return callCount(Call::kGlobalAlloc) + callCount(Call::kVirtualAlloc) + callCount(Call::kCreateSurface);
}

void contextSize() {
  const Session session({});
  const zelhost::Ledger before = zelhost::ledger();
  // Still alive when the ledger is read again below, so the difference is what a second context
  // holds.
  const TestWindow another;
  printLimit("context size", growthSince(before).bytes / 1e6, "MB", 2.5);
}

void steadyFrame() {
  const Workload work = mesh(Submission::kList);
  const Session session(work.stage);
  const Frame draw = work.prepare();
  int before = 0;
  for (int frame = 0; frame < 3; ++frame) {
    // Overwritten in each pass, so only the third frame counts. The first two may allocate while
    // things warm up.
    before = allocations();
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    draw();
    SwapBuffers(wglGetCurrentDC());
  }
  printLimit("allocations in a steady frame", allocations() - before, "", 0);
}

// With a limit of 0, a single byte or handle gained is a miss, while a loss passes.
void printGrowth(const std::string& over, const Growth& growth) {
  printLimit(("growth over " + over).c_str(), growth.bytes, "bytes", 0);
  printLimit(("handles gained over " + over).c_str(), growth.handles, "", 0);
}

}  // namespace

void printMemoryLimits(std::string_view filter) {
  // An empty filter is found in each name, so it runs all the measurements.
  const auto wanted = [&](std::string_view name) { return name.find(filter) != name.npos; };
  if (wanted("context size")) contextSize();
  if (wanted("allocations in a steady frame")) steadyFrame();
  if (wanted("growth over 10,000 contexts")) printGrowth("10,000 contexts", growthOverContexts(10000));
  if (wanted("growth over 5,000 random states")) {
    printGrowth("5,000 random states", growthOverRandomStates(5000));
  }
}
