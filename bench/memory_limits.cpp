// The memory section of the benchmark: what the driver holds and allocates, each beside the most that it
// may, counted by the stand-in rather than timed.
#include "memory_limits.h"

#include <zelhost.h>

#include <cstdio>

#include "workloads.h"

namespace {

void printLimit(const char* name, double value, const char* unit, double limit) {
  std::printf("%-32s%10.2f %-46s at most %g%s\n", name, value, unit, limit, value > limit ? "  missed" : "");
}

long bytesInUse() {
  zelhost::Ledger ledger = zelhost::ledger();
  return ledger["heap byte"] + ledger["virtual page"] * 4096;
}

int allocations() {
  using zelhost::Call;
  return callCount(Call::kGlobalAlloc) + callCount(Call::kVirtualAlloc) + callCount(Call::kCreateSurface);
}

void contextSize() {
  const Session session({});
  const long before = bytesInUse();
  const TestWindow another;
  printLimit("context size", (bytesInUse() - before) / 1e6, "MB", 2.5);
}

void steadyFrame() {
  const Workload work = mesh(Submission::kList);
  const Session session(work.stage);
  const Frame draw = work.prepare();
  int before = 0;
  for (int frame = 0; frame < 3; ++frame) {
    before = allocations();
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    draw();
    SwapBuffers(wglGetCurrentDC());
  }
  printLimit("allocations in a steady frame", allocations() - before, "", 0);
}

// The kinds of thing that the stand-in counts, other than memory: windows, device contexts, surfaces,
// locks and the like.
long handlesInUse() {
  long handles = 0;
  for (const auto& [kind, count] : zelhost::ledger()) {
    if (kind != "heap byte" && kind != "heap block" && kind != "virtual page") handles += count;
  }
  return handles;
}

// What the process holds after the last cycle, beyond what it held after the first.
void longLife() {
  const Session session({});
  long bytesAfterFirst = 0, handlesAfterFirst = 0;
  for (int cycle = 0; cycle < 10000; ++cycle) {
    {
      const TestWindow window({.doubleBuffer = cycle % 2 == 0, .depth = 16}, {.width = 8, .height = 8});
      glRecti(1, 1, 5, 5);
      window.present();
    }
    if (cycle == 0) {
      bytesAfterFirst = bytesInUse();
      handlesAfterFirst = handlesInUse();
    }
  }
  printLimit("growth over 10,000 contexts", bytesInUse() - bytesAfterFirst, "bytes", 0);
  printLimit("handles gained over them", handlesInUse() - handlesAfterFirst, "", 0);
}
}  // namespace

void printMemoryLimits(std::string_view filter) {
  const auto wanted = [&](std::string_view name) { return name.find(filter) != name.npos; };
  if (wanted("context size")) contextSize();
  if (wanted("allocations in a steady frame")) steadyFrame();
  if (wanted("growth over 10,000 contexts")) longLife();
}
