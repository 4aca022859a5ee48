// Fails each allocation and platform call of a whole working life in turn. The driver may refuse or fall
// back, but must not crash, hang, keep a lock or leak; what it does not refuse it must draw right; and once
// the trouble is over it must draw correctly.
#include <algorithm>
#include <array>
#include <functional>
#include <stdexcept>
#include <thread>
#include <utility>

#include "robustness/busy_frame.h"

namespace {

using zelhost::Call;

constexpr int kSize = 8, kLargerSize = 12;
const Format kChip = {.doubleBuffer = true, .depth = 16, .stencil = 8, .accum = true};
const Format kSoftware = {.depth = 16};

// With these values present the driver reads them at load, and a failed read must leave its defaults.
const Platform kWithSettings = {
    .registry = {{kOpenGlKey, "ErrorLog", 0}, {kDeviceKey, "User3D.ForcePrimaryPitch", 0}}};

constexpr int kCalls = static_cast<int>(Call::kCount);

using CallCounts = std::array<int, kCalls>;

CallCounts callCounts() {
  CallCounts counts;
  for (int kind = 0; kind < kCalls; ++kind) counts[kind] = zelhost::callCount(static_cast<Call>(kind));
  return counts;
}

// Failures that take a frame with them and are not reported, because a swap has no way to report and a
// program that loses a frame draws the next one anyway. The frame after it must be right.
constexpr Call kSkipsAFrame[] = {
    Call::kGetProcAddress,  // Without the runtime's swap the driver cannot tell its glFinish from others.
    Call::kSetClipper,      // An unclipped blit would paint over other windows, so the swap is not made.
    Call::kBlt,             // The picture stays in the back buffer.
    Call::kRestore,         // A surface that stays lost takes the frame drawn into it; waiting could hang.
    Call::kLock,
    Call::kGetClientRect,  // A window that seems destroyed has no pixels until it is next moved.
    Call::kClientToScreen,
};

// Made once for each load, at the first swap, and so never by the first sweep, with the driver loaded
// throughout.
constexpr Call kOncePerLoad[] = {Call::kLoadLibrary, Call::kGetProcAddress};

class FailureSweep : public GlTest {
 protected:
  // Runs `life` once for each failure point but those from `skipped[call].first` up to `.second`, and
  // `recover` after it. `life` ends the failure by calling its argument, or leaves that to us. Answers the
  // points swept.
  int sweep(const std::function<void(const std::function<void()>&)>& life,
            const std::function<void()>& recover,
            const std::array<std::pair<int, int>, kCalls>& skipped = {}) {
    int points = 0;
    for (int kind = 0; kind < kCalls; ++kind) {
      failing_ = static_cast<Call>(kind);
      for (int after = 0; !HasFailure(); ++after, ++points) {
        if (after == skipped[kind].first) after = std::max(after, skipped[kind].second);
        point_ =
            std::string(zelhost::callName(failing_)) + " fails after " + std::to_string(after) + " calls";
        SCOPED_TRACE(point_);
        reported_ = false;
        bool failed = false;
        const auto endFailure = [&] { failed |= zelhost::stopFailing(failing_); };
        zelhost::failCall(failing_, {.after = after});
        try {
          life(endFailure);
        } catch (const std::runtime_error&) {
          // The fixture throws when a WGL call reports failure, which is a proper answer.
        }
        endFailure();
        EXPECT_EQ(zelhost::locksHeld(), 0);
        for (const std::string& fault : zelhost::takeFaults()) ADD_FAILURE() << "Fault: " << fault;
        try {
          recover();
        } catch (const std::runtime_error& error) {
          ADD_FAILURE() << "No recovery: " << error.what();
        }
        if (!failed) break;
      }
    }
    return points;
  }

  bool skipsAFrame() const { return std::ranges::find(kSkipsAFrame, failing_) != std::end(kSkipsAFrame); }

  // Anything that the driver reports excuses the pictures of this failure point.
  void refuseUnless(bool succeeded) { reported_ |= !succeeded; }

  void swap(const TestWindow& window, bool doubleBuffer) {
    if (doubleBuffer) {
      refuseUnless(SwapBuffers(window.dc()));
    } else {
      glFinish();
    }
    const GLenum error = glGetError();
    EXPECT_TRUE(error == GL_NO_ERROR || error == GL_OUT_OF_MEMORY) << error;
    refuseUnless(error == GL_NO_ERROR);
  }

  void work(TestWindow& chip, TestWindow& software, Color color) {
    refuseUnless(wglShareLists(chip.context(), software.context()));
    chip.makeCurrent();
    defineSharedObjects();
    for (TestWindow* each : {&chip, &software}) {
      each->makeCurrent();
      drawBusyFrame(kSize, color);
      swap(*each, each == &chip);
      if (!reported_ && !skipsAFrame()) {
        EXPECT_IMAGE(each->onScreen(), busyPicture(kSize, color)) << "nothing was reported";
      }
      const RECT place = each->screenRect();
      MoveWindow(each->handle(), place.left + 1, place.top, kLargerSize, kLargerSize, FALSE);
      drawBusyFrame(kLargerSize, color);
      zelhost::loseSurfaces();  // The frame is lost with its surfaces.
      swap(*each, each == &chip);
    }
  }

  void workInNewWindows(Color color) {
    TestWindow& chip = addWindow(kChip, {kSize, kSize});
    TestWindow& software = addWindow(kSoftware, {kSize, kSize, 100});
    work(chip, software, color);
  }

  // Windows that lived through the failure draw correctly once it is over.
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
        EXPECT_NO_GL_ERROR();
        if (frame == 1 || !skipsAFrame()) {
          EXPECT_IMAGE(each->onScreen(), busyPicture(kLargerSize, kGreen)) << "frame " << frame;
        }
      }
    }
  }

  // Windows opened after the failure work without a report, and draw their first frame right. Green
  // tells their pictures from those that the failure may have left on the screen.
  void expectNewWindowsWork() {
    const Call failed = std::exchange(failing_, Call::kCount);
    reported_ = false;
    workInNewWindows(kGreen);
    EXPECT_FALSE(reported_) << "in new windows";
    failing_ = failed;
    closeAll();
  }

  Call failing_ = Call::kCount;
  std::string point_;  // For the traces of other threads.
  bool reported_ = false;
};

}  // namespace

TEST_F(FailureSweep, OverTheLifeOfTwoContexts) {
  boot(kWithSettings);
  TestWindow *chip = nullptr, *software = nullptr;
  const int points = sweep(
      [&](const auto& endFailure) {
        chip = software = nullptr;
        chip = &addWindow(kChip, {kSize, kSize});
        software = &addWindow(kSoftware, {kSize, kSize, 100});
        work(*chip, *software, kRed);
        endFailure();
      },
      [&] {
        if (software) expectRecovery(*chip, *software);
        closeAll();
        expectNewWindowsWork();
      });
  EXPECT_GT(points, 100);
  RecordProperty("points", points);
}

// The failure lasts through closing and unloading, on a thread that the driver has not seen before. What
// lies between loading and closing is swept above, and only the rest is swept here: unloading and loading
// again are slow under the sanitizers.
TEST_F(FailureSweep, OverAWholeLife) {
  restart(kWithSettings);
  allowLeaks();  // Checked here instead, against the machine without the driver.
  // Other libraries have taken all but one of the first 64 slots, so that the driver's second lies beyond.
  std::vector<DWORD> taken;
  while (taken.empty() || taken.back() < TLS_MINIMUM_AVAILABLE - 2) taken.push_back(TlsAlloc());
  const zelhost::Ledger unloaded = zelhost::ledger();

  CallCounts loaded = {}, closing = {};
  const auto live = [&](const std::function<void()>& endFailure) {
    std::thread([&] {
      SCOPED_TRACE(point_);
      try {
        if (zelhost::loadDriver()) {
          loaded = callCounts();
          workInNewWindows(kRed);
        }
      } catch (const std::runtime_error&) {
        // As in the sweep.
      }
      closing = callCounts();
      // An escape that frees the display driver's DMA buffers or microcode has no second chance yet, and
      // what it should have freed stays taken.
      if (failing_ == Call::kGetDC || failing_ == Call::kExtEscape) endFailure();
      closeAll();
      zelhost::unloadDriver();
    }).join();
  };
  const CallCounts start = callCounts();
  live([] {});
  std::array<std::pair<int, int>, kCalls> skipped = {};
  for (int kind = 0; kind < kCalls; ++kind) {
    if (std::ranges::find(kOncePerLoad, static_cast<Call>(kind)) != std::end(kOncePerLoad)) continue;
    skipped[kind] = {loaded[kind] - start[kind], closing[kind] - start[kind]};
  }

  const int points = sweep(
      live,
      [&] {
        zelhost::Ledger now = zelhost::ledger();
        now.erase("file");  // The error log stays open until the process ends.
        EXPECT_EQ(now, unloaded);
        expectNewWindowsWork();
        zelhost::unloadDriver();
      },
      skipped);
  EXPECT_GT(points, 20);
  RecordProperty("points", points);
  for (const DWORD slot : taken) TlsFree(slot);
}
