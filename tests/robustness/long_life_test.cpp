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

// Each code cache holds forty routines, so that hundreds of states keep it evicting and generating.
TEST_F(GlTest, MoreStatesThanTheCachesHoldTakeNoMoreMemory) {
  constexpr size_t kRoutinesACacheHolds = 40;
  for (Submission submission : {Submission::kDirect, Submission::kArrays, Submission::kList}) {
    SCOPED_TRACE(static_cast<int>(submission));
    open({.depth = 16, .stencil = 8}, RandomScenes::kSize, RandomScenes::kSize);
    glViewport(0, 0, 4, 4);
    {
      RandomScenes warmUp(3, submission);
      for (int scene = 0; scene < 50; ++scene) warmUp.drawNext();
    }
    const zelhost::Ledger warm = zelhost::ledger();
    {
      RandomScenes scenes(4, submission);
      for (int scene = 0; scene < 500; ++scene) scenes.drawNext();
      // A list meets the same states, which are known only in the others.
      if (submission != Submission::kList) {
        EXPECT_GT(scenes.distinctStates(), kRoutinesACacheHolds);
      }
    }
    EXPECT_EQ(zelhost::ledger(), warm);
  }
}
