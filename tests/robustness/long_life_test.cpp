// Memory and handles stay flat however long the driver is used. The benchmark has the long form.
#include "robustness/busy_frame.h"
#include "robustness/random_scenes.h"

TEST_F(GlTest, ContextsComeAndGoWithoutATrace) {
  boot({});
  zelhost::Ledger afterFirst;
  for (int cycle = 0; cycle < 40; ++cycle) {
    {
      const TestWindow window({.doubleBuffer = cycle % 2 == 0, .depth = 16}, {8, 8});
      defineSharedObjects();
      drawBusyFrame(8, kRed);
      window.present();
    }
    if (cycle == 0) afterFirst = zelhost::ledger();
  }
  EXPECT_EQ(zelhost::ledger(), afterFirst);
}

// Some hundreds of states, where each cache holds forty routines.
TEST_F(GlTest, MoreStatesThanTheCachesHoldTakeNoMoreMemory) {
  open({.depth = 16, .stencil = 8}, RandomScenes::kSize, RandomScenes::kSize);
  glViewport(0, 0, 4, 4);
  RandomScenes scenes(3, Submission::kArrays);
  for (int scene = 0; scene < 50; ++scene) scenes.drawNext();
  const auto heapBytes = [] { return zelhost::ledger()["heap byte"]; };
  const auto warm = heapBytes();
  for (int scene = 0; scene < 500; ++scene) scenes.drawNext();
  EXPECT_EQ(heapBytes(), warm);
}
