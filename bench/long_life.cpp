// The long forms of the tests' long-life checks.
#include "long_life.h"

#include "robustness/busy_frame.h"
#include "robustness/random_scenes.h"
#include "workload.h"

Growth growthSince(const zelhost::Ledger& before) {
  zelhost::Ledger now = zelhost::ledger(), then = before;
  for (const auto& [kind, count] : now) then[kind];
  Growth growth = {};
  for (const auto& [kind, count] : then) {
    const long gained = now[kind] - count;
    if (kind == "heap byte") {
      growth.bytes += gained;
    } else if (kind == "virtual page") {
      growth.bytes += gained * 4096;
    } else if (kind != "file") {  // The error log stays open until the process ends.
      growth.handles += gained;
    }
  }
  return growth;
}

Growth growthOverContexts(int count) {
  const Session session({});
  zelhost::Ledger afterFirst;
  for (int cycle = 0; cycle < count; ++cycle) {
    {
      const TestWindow window({.doubleBuffer = cycle % 2 == 0, .depth = 16}, {.width = 8, .height = 8});
      defineSharedObjects();
      drawBusyFrame(8, kRed);
      window.present();
    }
    if (cycle == 0) afterFirst = zelhost::ledger();
  }
  return growthSince(afterFirst);
}

Growth growthOverRandomStates(int scenes) {
  const Session session({});
  const TestWindow window({.depth = 16, .stencil = 8},
                          {.width = RandomScenes::kSize, .height = RandomScenes::kSize});
  RandomScenes random(5, Submission::kArrays);
  // By then each texture has had its surfaces, which it keeps while there is room.
  for (int scene = 0; scene < 1000; ++scene) random.drawNext();
  const zelhost::Ledger warm = zelhost::ledger();
  for (int scene = 0; scene < scenes; ++scene) random.drawNext();
  return growthSince(warm);
}
