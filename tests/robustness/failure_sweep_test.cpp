// Fails each allocation and platform call of a whole working life in turn. The driver may refuse or fall
// back, but must not crash, hang, keep a lock or leak; and once the trouble is over it must draw correctly.
#include <functional>
#include <stdexcept>

#include "robustness/busy_frame.h"

namespace {

constexpr int kSize = 8, kLargerSize = 12;
const Format kChip = {.doubleBuffer = true, .depth = 16, .stencil = 8, .accum = true};
const Format kSoftware = {.depth = 16};

class FailureSweep : public GlTest {
 protected:
  // `run` ends the failure by calling its argument, or leaves that to us. Answers the points swept.
  int sweep(const std::function<void(const std::function<void()>&)>& run) {
    int points = 0;
    for (int kind = 0; kind < static_cast<int>(zelhost::Call::kCount); ++kind) {
      const auto call = static_cast<zelhost::Call>(kind);
      for (int after = 0; !HasFailure(); ++after, ++points) {
        SCOPED_TRACE(testing::Message() << "call kind " << kind << " fails after " << after);
        bool failed = false;
        const auto endFailure = [&] { failed |= zelhost::stopFailing(call); };
        zelhost::failCall(call, {.after = after});
        run(endFailure);
        endFailure();
        EXPECT_EQ(zelhost::locksHeld(), 0);
        if (!failed) break;
      }
    }
    return points;
  }

  void work(TestWindow& chip, TestWindow& software) {
    chip.makeCurrent();
    defineSharedObjects();
    for (TestWindow* each : {&chip, &software}) {
      each->makeCurrent();
      drawBusyFrame(kSize, kRed);
      each->present();
      const RECT place = each->screenRect();
      MoveWindow(each->handle(), place.left + 1, place.top, kLargerSize, kLargerSize, FALSE);
      drawBusyFrame(kLargerSize, kRed);
      zelhost::loseSurfaces();
      each->present();
      const GLenum error = glGetError();
      EXPECT_TRUE(error == GL_NO_ERROR || error == GL_OUT_OF_MEMORY) << error;
    }
  }

  // The first frame may go to surfaces that are still lost.
  void expectRecovery(TestWindow& chip, TestWindow& software) {
    for (TestWindow* each : {&chip, &software}) {
      each->makeCurrent();
      const RECT place = each->screenRect();
      MoveWindow(each->handle(), place.left, place.top, kLargerSize, kLargerSize, FALSE);
      glDeleteTextures(1, &kSharedTexture);
      defineSharedObjects();
      for (int frame = 0; frame < 2; ++frame) {
        drawBusyFrame(kLargerSize, kGreen);
        each->present();
      }
      EXPECT_IMAGE(each->onScreen(), busyPicture(kLargerSize, kGreen));
    }
  }
};

}  // namespace

TEST_F(FailureSweep, OverTheLifeOfTwoContexts) {
  boot({});
  const int points = sweep([this](const auto& endFailure) {
    TestWindow *chip = nullptr, *software = nullptr;
    try {
      chip = &addWindow(kChip, {kSize, kSize});
      software = &addWindow(kSoftware, {kSize, kSize, 100});
      wglShareLists(chip->context(), software->context());
      work(*chip, *software);
    } catch (const std::runtime_error&) {
      // The fixture throws when a WGL call reports failure, which is a proper answer.
    }
    endFailure();
    if (software) expectRecovery(*chip, *software);
    closeAll();
  });
  EXPECT_GT(points, 100);
  RecordProperty("points", points);
}

TEST_F(FailureSweep, OverLoadingAndUnloading) {
  restart();
  allowLeaks();  // Checked here instead, against the machine without the driver.
  zelhost::unloadDriver();
  const zelhost::Ledger unloaded = zelhost::ledger();
  const int points = sweep([&](const auto& endFailure) {
    zelhost::loadDriver();
    endFailure();
    zelhost::unloadDriver();
    EXPECT_EQ(zelhost::ledger(), unloaded);
  });
  EXPECT_GT(points, 10);
  RecordProperty("points", points);

  open(kChip, kSize, kSize);
  defineSharedObjects();
  drawBusyFrame(kSize, kRed);
  EXPECT_IMAGE(image(), busyPicture(kSize, kRed));
}
