// DirectDraw buffers and swaps, on a machine that runs out of video memory, loses surfaces, changes its
// display mode and fails calls.

#include <cmath>

#include "icd/icd_test.h"

namespace {

// Drives the driver through simulated graphics hardware that can be told to run short of memory,
// lose surfaces, change mode or fail a chosen call. A test boots a screen, opens windows, injects
// trouble, then draws a known scene and compares what the screen shows with what it should show.
// Counters of live surfaces, blits and allocations reveal which path a frame took where the
// picture alone cannot. Failures set with failCall stay armed until they are used up or stopped,
// so they are set just before the step they should hit.
long liveSurfaces() { return zelhost::ledger()["surface"]; }

// Writes the depth of every pixel, then checks that no two share a cell.
testing::AssertionResult depthCellsAreDistinct(int width, int height) {
  // Value i is (i + 1) / (n + 1), so 64 x 6 pixels get steps of 1/385, about 0.0026. Two pixels
  // sharing a cell would leave one of them at least that far off, well above the 1e-4 tolerance,
  // which still admits the rounding of a 16-bit buffer.
  std::vector<GLfloat> written(width * height), read(width * height);
  for (size_t i = 0; i < written.size(); ++i) written[i] = (i + 1.0f) / (written.size() + 1);
  glEnable(GL_DEPTH_TEST);
  // Depth is written only while the depth test is on, and GL_ALWAYS keeps depths left by earlier
  // drawing from rejecting the new ones.
  glDepthFunc(GL_ALWAYS);
  glRasterPos2i(0, 0);
  glDrawPixels(width, height, GL_DEPTH_COMPONENT, GL_FLOAT, written.data());
  glDepthFunc(GL_LESS);
  glReadPixels(0, 0, width, height, GL_DEPTH_COMPONENT, GL_FLOAT, read.data());
  for (size_t i = 0; i < read.size(); ++i) {
    if (std::abs(read[i] - written[i]) > 1e-4) return testing::AssertionFailure() << "depth " << i;
  }
  return testing::AssertionSuccess();
}

TEST_F(IcdTest, EveryDepthSizeFitsEveryScreenAtAnyAlignment) {
  for (const int screen : {8, 16, 24, 32}) {
    boot(smallScreen(screen));
    for (const int depth : {16, 24, 32}) {
      for (const size_t misalignment : {0, 4}) {
        SCOPED_TRACE(testing::Message() << screen << " and " << depth << " bits, off by " << misalignment);
        // The offset is set before addWindow, because it has to be in force when the new window's
        // surfaces are created.
        zelhost::misalignSurfaces(misalignment);
        closeAll();
        TestWindow& target = addWindow({.doubleBuffer = true, .depth = depth}, {64, 6, 0, 9});
        EXPECT_TRUE(showsScene(target));
        EXPECT_TRUE(depthCellsAreDistinct(64, 6));
      }
    }
  }
}

TEST_F(IcdTest, AForcedPitchStillHoldsAWindowWiderThanTheScreen) {
  Platform platform = smallScreen();
  platform.registry = {{kDeviceKey, "User3D.ForcePrimaryPitch", 1}};
  boot(platform);
  TestWindow& target = open(kDouble);
  EXPECT_TRUE(showsScene(target));

  // The window spans x -251 to 48, so only its last 49 columns are on the screen, while its 300
  // pixels exceed the screen's 96.
  MoveWindow(target.handle(), -251, 3, 300, 8, FALSE);
  EXPECT_TRUE(showsScene(target));
  // Reads the back buffer too, as the screen check cannot see the 251 columns that hang off the
  // left edge.
  EXPECT_IMAGE(readPixels(0, 0, 300, 8), scene(300, 8));
}

TEST_F(IcdTest, BuffersFallBackToMemoryOneByOneAndReturn) {
  boot(smallScreen());
  TestWindow& target = open(kDouble);
  const long allSurfaces = liveSurfaces();

  // Back, depth and stencil are created in that order.
  int x = 3;
  // The value is the number of creations that succeed first: 0 fails the back buffer, 1 the depth
  // buffer, 2 the stencil buffer.
  for (const int failing : {0, 1, 2}) {
    SCOPED_TRACE(failing);
    failCall(Call::kCreateSurface, {.after = failing, .result = E_OUTOFMEMORY});
    // The size stays 30 x 30 after the first pass, so the advancing x is what makes every call a
    // real move, on which the buffer that fell back last time is tried again.
    MoveWindow(target.handle(), x++, 5, 30, 30, FALSE);
    // Exactly one surface fewer: the buffer that failed last time is back, and the other two did
    // not follow this one into memory.
    EXPECT_EQ(liveSurfaces(), allSurfaces - 1);
    EXPECT_TRUE(showsScene(target));
  }
  MoveWindow(target.handle(), x, 5, 30, 30, FALSE);
  EXPECT_EQ(liveSurfaces(), allSurfaces);

  // With the back buffer in a surface again, a swap is a single blit.
  const int blits = zelhost::callCount(Call::kBlt);
  target.present();
  EXPECT_EQ(zelhost::callCount(Call::kBlt), blits + 1);
}

TEST_F(IcdTest, TheMemorySwapShowsAllThatIsVisibleWhateverTheScissorBox) {
  for (const int depth : {8, 16, 24, 32}) {
    boot(smallScreen(depth));
    zelhost::limitVideoMemory(0);
    TestWindow& target = addWindow(kDouble, {31, 30, -5, 45});
    HWND cover = createPlainWindow({7, 6, 4, 50});
    ScreenWatch screen;
    drawScene(31, 30);
    // The box covers window columns 1 and 2, which are screen columns -4 and -3 as the window
    // starts at x = -5. The red therefore never shows, and the plain scene is expected. A swap
    // that obeyed the box would show nothing of the new frame.
    glScissor(1, 1, 2, 2);
    glEnable(GL_SCISSOR_TEST);
    drawRect(0, 0, 31, 30, kRed);
    target.present();
    screen.expect(target.handle(), scene(31, 30), cover);
    EXPECT_TRUE(screen.matches()) << depth << " bits";
    DestroyWindow(cover);
  }
}

TEST_F(IcdTest, SwapHintsLimitOneSwapToTheirBoundingRectangle) {
  boot(smallScreen());
  open(kDouble).present();
  const auto addHint = extension<void(GLint, GLint, GLsizei, GLsizei)>("glAddSwapHintRectWIN");

  clearTo(kRed);
  // The eight hints together span x 2 to 13 and y 3 to 18, though most of that rectangle lies in
  // none of them.
  for (int i = 0; i < 8; ++i) addHint(2 + i, 3 + 2 * i, 4, 1);
  // Eight hints fit without an allocation; the ninth needs one. Its failure must drop that hint,
  // or its 32 x 32 would widen the rectangle to the whole window.
  failCall(Call::kGlobalAlloc);
  addHint(0, 0, 32, 32);
  EXPECT_GL_ERROR(GL_OUT_OF_MEMORY);
  // Reaches x = 128, which is cut at the window's 32. The union is then x 2 to 32 and y 3 to 18,
  // the 30 x 15 expected below.
  addHint(28, 10, 100, 1);
  EXPECT_IMAGE(image(), Image(32, 32).fill(2, 3, 30, 15, kRed));
  // The hints were used up by the swap before, so this one shows the whole window.
  EXPECT_IMAGE(image(), Image(32, 32, kRed));
}

TEST_F(IcdTest, OnlyTheRuntimesFinishSwaps) {
  boot(smallScreen());
  TestWindow& target = open(kDouble);
  clearTo(kMagenta);
  // The magenta is finished before the swaps, so its absence from the screen cannot be due to
  // drawing still under way.
  glFinish();
  EXPECT_TRUE(DRIVER(DrvSwapLayerBuffers)(target.dc(), ~WGL_SWAP_MAIN_PLANE));
  EXPECT_EQ(zelhost::callCount(Call::kGdiSwapBuffers), 0);
  EXPECT_TRUE(DRIVER(DrvSwapLayerBuffers)(target.dc(), WGL_SWAP_MAIN_PLANE));
  // Neither direct call to the driver brings the back buffer to the screen; the swap made by
  // image() does.
  EXPECT_EQ(target.onScreen().count(kMagenta), 0);

  EXPECT_EQ(image().count(kMagenta), 32 * 32);
  EXPECT_EQ(zelhost::callCount(Call::kGdiSwapBuffers), 2);
}

TEST_F(IcdTest, ASteadyFrameAllocatesNothing) {
  boot(smallScreen());
  for (const size_t videoMemory : {1 << 20, 0}) {
    zelhost::limitVideoMemory(videoMemory);
    TestWindow& target = open(kDouble);
    // The first frame may allocate what it needs. Only the second, with the same size and state,
    // is held to none.
    EXPECT_TRUE(showsScene(target));
    const int allocations = zelhost::callCount(Call::kGlobalAlloc);
    EXPECT_TRUE(showsScene(target));
    EXPECT_EQ(zelhost::callCount(Call::kGlobalAlloc), allocations);
  }
}

TEST_F(IcdTest, AContextTakesLittleMemoryBesideItsBuffers) {
  const auto bytesInUse = [] {
    // One copy of the ledger serves both figures, so they describe the same moment.
    zelhost::Ledger ledger = zelhost::ledger();
    return ledger["heap byte"] + 4096 * ledger["virtual page"];
  };
  boot(smallScreen());
  const long before = bytesInUse();
  EXPECT_TRUE(showsScene(open(kSingle)));
  EXPECT_LE(bytesInUse() - before, 2'500'000);
}

TEST_F(IcdTest, LostSurfacesCostAtMostOneFrame) {
  boot(smallScreen());
  for (const Format& format : {kSingle, kDouble}) {
    TestWindow& target = open(format);
    // Lost between frames: the very next frame must already be right.
    zelhost::loseSurfaces();
    EXPECT_TRUE(showsScene(target));

    drawScene(32, 32);
    // Lost between drawing and swapping: this frame's picture may be gone, so it is not checked,
    // but the one after it must be complete.
    zelhost::loseSurfaces();
    target.present();
    EXPECT_TRUE(showsScene(target));
  }
}

TEST_F(IcdTest, EveryWindowSurvivesAChangeOfDisplayMode) {
  boot(smallScreen());
  // Only 16 x 9 pixels of it fit on the first screen. It is wholly visible at 200 x 90 and wholly
  // outside at 64 x 48.
  TestWindow& front = addWindow(kSingle, {30, 20, 80, 55});
  TestWindow& back = addWindow(kDouble, {});
  const auto expectOnBoth = [&](auto check) {
    for (const TestWindow* target : {&back, &front}) {
      // The checks draw through the current context, and the window added halfway takes that
      // place, so each window is made current again first.
      target->makeCurrent();
      EXPECT_TRUE(check(*target)) << zelhost::displayMode().width << " x " << zelhost::displayMode().depth;
    }
  };
  const auto visible = [](const TestWindow& target) { return showsScene(target); };

  zelhost::changeDisplayMode({200, 90, 32});
  expectOnBoth(visible);
  zelhost::changeDisplayMode({64, 48, 16});  // The pixel format no longer fits.
  expectOnBoth(showsNothing);
  // A window opened in the new mode gets a format that fits it, and works while the older two stay
  // blank.
  EXPECT_TRUE(showsScene(addWindow(kDouble, {20, 12, 3, 2})));
  zelhost::changeDisplayMode({96, 64, 32});
  expectOnBoth(visible);
}

TEST_F(IcdTest, AContextThatStaysCurrentRecoversFromAChangeOfDisplayMode) {
  for (const Format& format : {kSingle, kDouble}) {
    boot(smallScreen());
    TestWindow& target = open(format);
    zelhost::changeDisplayMode({200, 90, 32});
    // Nothing is rebound after the change, so the context must notice by itself. This first frame
    // is allowed to be lost.
    drawScene(32, 32);
    target.present();
    EXPECT_TRUE(showsScene(target));
  }
}

TEST_F(IcdTest, ALockThatKeepsFailingIsReportedOnceAndABusyOneIsWaitedFor) {
  constexpr HRESULT kSurfaceBusy = 0x887601AE;
  boot(smallScreen());
  TestWindow& target = open({});
  // Three busy answers and then success: the draw has to go through, with nothing reported.
  failCall(Call::kLock, {.times = 3, .result = kSurfaceBusy});
  MoveWindow(target.handle(), 2, 2, 32, 32, FALSE);
  drawRect(0, 0, 32, 32, kRed);
  EXPECT_EQ(image().count(kRed), 32 * 32);
  EXPECT_EQ(zelhost::takeDebugOutput(), "");

  failCall(Call::kLock, {.times = kForever});
  MoveWindow(target.handle(), 50, 2, 32, 32, FALSE);
  // Starts after the move, so that only the three draws are compared. With no expectation set, a
  // match means that the screen stayed as it was.
  const ScreenWatch screen;
  for (int i = 0; i < 3; ++i) drawRect(0, 0, 32, 32, kGreen);
  EXPECT_TRUE(screen.matches());
  EXPECT_EQ(zelhost::takeDebugOutput(),
            "WGL Message:WGL: DDraw: LockPrimary: Lock: DDERROR = DDERR_GENERIC\n\n");

  stopFailing(Call::kLock);
  drawRect(0, 0, 32, 32, kGreen);
  EXPECT_EQ(image().count(kGreen), 32 * 32);
}

// Each call fails in turn, once or from then on, throughout a window's life. The fixture sees leaks.
TEST_F(IcdTest, NoFailingCallCrashesLeaksOrPaintsOutsideTheWindow) {
  constexpr Call kCalls[] = {Call::kGlobalAlloc,
                             Call::kGetDC,
                             Call::kSetProp,
                             Call::kGetCaps,
                             Call::kDirectDrawCreate,
                             Call::kSetCooperativeLevel,
                             Call::kCreateSurface,
                             Call::kCreateClipper,
                             Call::kLock,
                             Call::kUnlock,
                             Call::kBlt,
                             Call::kRestore,
                             Call::kSetClipper,
                             Call::kGetSurfaceDesc,
                             Call::kSetHWnd,
                             Call::kGetClipList,
                             Call::kIsClipListChanged,
                             Call::kDescribePixelFormat};
  boot({.screenWidth = 32, .screenHeight = 24});
  // Returns whether the failure was reached. The failure is armed after the format is set, so
  // creating the context is the first step it can hit.
  const auto live = [](Call call, const zelhost::Failure& failure) {
    HWND window = createPlainWindow({8, 8, 5, 3});
    HDC dc = GetDC(window);
    setFormat(dc, {.doubleBuffer = true, .depth = 16, .stencil = 8, .accum = true});
    failCall(call, failure);
    HGLRC context = wglCreateContext(dc);
    if (context && wglMakeCurrent(dc, context)) {
      for (const GLenum buffer : {GL_BACK, GL_FRONT}) {
        glDrawBuffer(buffer);
        drawScene(12, 12);
        SwapBuffers(dc);
        MoveWindow(window, 3, 4, 12, 12, FALSE);
        zelhost::loseSurfaces();
      }
    }
    // Stopped before the clean-up, so that deleting the context and destroying the window run with
    // calls that work.
    const bool failed = stopFailing(call);
    wglDeleteContext(context);
    ReleaseDC(window, dc);
    DestroyWindow(window);
    return failed;
  };

  // The window covers x 5 to 13 and y 3 to 11, then x 3 to 15 and y 4 to 16. Everything from
  // column 15 or row 16 on is therefore never its own.
  const Image right = readScreen({15, 0, 32, 24}), below = readScreen({0, 16, 32, 24});
  for (const Call call : kCalls) {
    for (const int times : {1, kForever}) {
      // Counts up until the failure is no longer reached. A call made five times fails at 0 to 4,
      // and the run with 5 ends the loop.
      for (int after = 0; live(call, {.after = after, .times = times}) && !HasFailure(); ++after) {
        SCOPED_TRACE(testing::Message() << "call " << static_cast<int>(call) << " after " << after);
        EXPECT_IMAGE(readScreen({15, 0, 32, 24}), right);
        EXPECT_IMAGE(readScreen({0, 16, 32, 24}), below);
        closeAll();
      }
    }
  }
}

TEST_F(IcdTest, AWindowWithoutBuffersIsEmptyUntilTheyCanBeHad) {
  boot(smallScreen());
  TestWindow& target = open(kDouble);
  zelhost::limitVideoMemory(0);
  failCall(Call::kGlobalAlloc, {.times = kForever});
  // Growing to 60 x 60 calls for new buffers, which neither video memory nor the heap can supply.
  MoveWindow(target.handle(), 1, 1, 60, 60, FALSE);
  EXPECT_TRUE(showsNothing(target));

  stopFailing(Call::kGlobalAlloc);
  // No move or resize comes first, so drawing alone must retry. Video memory is still at zero, so
  // the buffers come from the heap.
  EXPECT_TRUE(showsScene(target));
}

}  // namespace
