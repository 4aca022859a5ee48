// Windows that move, resize, overlap, leave the screen and die under a current context.
// Each case runs in software to the front buffer and through the chip to the back buffer.

#include <atomic>

#include "icd/icd_test.h"

namespace {

// Checks that drawing lands where a window is visible and nowhere else, while the window is moved,
// covered, hidden, shared, destroyed or drawn to by several threads. A typical case changes the
// window, takes a ScreenWatch snapshot, draws and presents, states what the window should show,
// and lets the snapshot compare the whole screen. Contexts are current to one thread at a time, so
// tests with threads release them before handing them over. The last cases look at the window
// procedure that the driver replaces, whose original it keeps in the property named here.
constexpr char kProperty[] = "ICD_WIN_PROP_INSTANCE_WND_PROC";

class WindowTest : public IcdTest, public testing::WithParamInterface<Format> {
 protected:
  // Boots before the test body, so bodies can open a window at once; a test that needs another
  // screen boots again.
  WindowTest() { boot(smallScreen()); }
};

// The empty prefix and the name function yield names such as
// WindowTest.OneContextServesWindowsInTurn/Double.
INSTANTIATE_TEST_SUITE_P(, WindowTest, testing::Values(kSingle, kDouble),
                         [](const auto& test) { return test.param.doubleBuffer ? "Double" : "Single"; });

TEST_P(WindowTest, FollowsMovesAndResizesOnEveryScreen) {
  // Given as width, height, x, y. The list grows by a single pixel, hangs over the top left and
  // bottom right corners, leaves the screen at x = 200, exceeds it on all four sides and finally
  // fits it exactly.
  constexpr Placement kPlaces[] = {{31, 20, 40, 8},  {33, 21, 40, 8},  {12, 9, 3, 50},    {30, 30, -11, -7},
                                   {30, 30, 80, 50}, {20, 20, 200, 9}, {110, 70, -5, -2}, {96, 64, 0, 0}};
  for (const int depth : {8, 15, 16, 24, 32}) {
    boot(smallScreen(depth));
    TestWindow& target = open(GetParam());
    EXPECT_TRUE(showsScene(target)) << depth << " bits";
    for (const Placement& place : kPlaces) {
      MoveWindow(target.handle(), place.x, place.y, place.width, place.height, FALSE);
      EXPECT_TRUE(showsScene(target)) << depth << " bits, " << place.width << " wide at " << place.x;
    }
  }
}

TEST_P(WindowTest, SparesAWindowThatComesToCoverIt) {
  TestWindow& target = open(GetParam());
  drawRect(0, 0, 32, 32, kBlack);
  HWND cover = createPlainWindow({10, 12, 45, 30});

  // No clear and no change of state come first: nothing but the lock can notice the cover.
  ScreenWatch screen;
  drawRect(0, 0, 32, 32, kYellow);
  target.present();
  screen.expect(target.handle(), Image(32, 32, kYellow), cover);
  EXPECT_TRUE(screen.matches());
  EXPECT_TRUE(showsScene(target, cover));

  // The 10 x 12 pixels that were spared belong to the target again, so the next frame must fill
  // them.
  DestroyWindow(cover);
  EXPECT_TRUE(showsScene(target));
}

TEST_P(WindowTest, DrawsNothingWhileEmptyOrDestroyed) {
  TestWindow& target = open(GetParam());
  MoveWindow(target.handle(), 5, 5, 0, 0, FALSE);
  EXPECT_TRUE(showsNothing(target));
  MoveWindow(target.handle(), 5, 5, 20, 20, FALSE);
  EXPECT_TRUE(showsScene(target));

  // No glFinish follows, so the window may be destroyed with this rectangle still queued.
  drawRect(0, 0, 20, 20, kRed);
  DestroyWindow(target.handle());
  EXPECT_TRUE(showsNothing(target));
  // Reading from a destroyed window must neither crash nor report anything.
  readPixels(0, 0, 20, 20);
  EXPECT_EQ(zelhost::takeDebugOutput(), "");

  // The new window inherits the dead one's handles, but not its drawable.
  EXPECT_TRUE(wglMakeCurrent(nullptr, nullptr));
  target.deleteContext();
  EXPECT_TRUE(showsScene(addWindow(GetParam(), {})));
}

// Either question of the two-step fetch may fail. What the window showed before is then the desktop's.
TEST_P(WindowTest, DrawsNowhereWhileItsVisibleRegionCannotBeFetched) {
  // 0 fails the question for the region's size, 1 lets that succeed and fails the fetch of its
  // data.
  for (const int after : {0, 1}) {
    TestWindow& target = open(GetParam());
    failCall(Call::kGetClipList, {.after = after, .times = kForever});
    // Hiding changes the visible region. A driver that kept using the last region it fetched would
    // paint on the desktop here.
    ShowWindow(target.handle(), SW_HIDE);
    EXPECT_TRUE(showsNothing(target)) << "failing after " << after;

    stopFailing(Call::kGetClipList);
    // Discards what the failed fetches may have reported.
    zelhost::takeDebugOutput();
    ShowWindow(target.handle(), SW_SHOW);
    EXPECT_TRUE(showsScene(target)) << "failing after " << after;
  }
}

TEST_P(WindowTest, OneContextServesWindowsInTurn) {
  TestWindow& first = open(GetParam());
  TestWindow& second = addWindow(GetParam(), {20, 14, 2, 3});
  // Starting with second moves the context straight to a window it was not created on, and
  // returning to it later catches state left over from first.
  for (const TestWindow* target : {&second, &first, &second}) {
    ASSERT_TRUE(wglMakeCurrent(target->dc(), first.context()));
    clearTo(kBlack);
    target->present();
    EXPECT_TRUE(showsScene(*target));
  }
  // First's context is still current on second's DC, so it is released before the windows are torn
  // down.
  wglMakeCurrent(nullptr, nullptr);
}

TEST_P(WindowTest, ContextsOnOneWindowShareItsBuffersButNotTheirScissor) {
  TestWindow& target = open(GetParam());
  drawScene(32, 32);
  drawRect(0, 0, 1, 1, kRed);  // Leaves no validation pending, which would set the clip list right anyway.
  // Finishes the scene before the other thread draws into the same buffers.
  glFinish();

  // It is used on another thread so that both contexts are current at the same time.
  HGLRC other = wglCreateContext(target.dc());
  onAnotherThread([&] {
    ASSERT_TRUE(wglMakeCurrent(target.dc(), other));
    // The 4 x 4 box limits the white clear, which also hides the red pixel at the origin; hence no
    // red in the expected image.
    glScissor(0, 0, 4, 4);
    glEnable(GL_SCISSOR_TEST);
    clearTo(kWhite);
    wglMakeCurrent(nullptr, nullptr);
  });
  // Lies wholly outside the other context's box, so a clip list left over from it would swallow
  // this rectangle.
  drawRect(20, 20, 5, 5, kYellow);
  EXPECT_IMAGE(image(), scene(32, 32).fill(0, 0, 4, 4, kWhite).fill(20, 20, 5, 5, kYellow));
  EXPECT_TRUE(wglDeleteContext(other));
}

TEST_P(WindowTest, ReadsZeroWhereTheFrontBufferIsOffTheScreen) {
  TestWindow& target = open(GetParam());
  // At (-10, -20), columns from 10 and the lowest 12 rows are on the screen. At (80, 50) it is the
  // first 16 columns and the top 14 rows, and at (-3000, -3000) nothing. The rest must read as
  // zero, alpha included.
  for (const POINT corner : {POINT{-10, -20}, POINT{80, 50}, POINT{-3000, -3000}}) {
    MoveWindow(target.handle(), corner.x, corner.y, 32, 32, FALSE);
    clearTo(kGreen);
    target.present();
    glReadBuffer(GL_FRONT);
    EXPECT_IMAGE(readPixels(0, 0, 32, 32),
                 Image(32, 32, {0, 0, 0, 0}).fill(-corner.x, corner.y + 32 - 64, 96, 64, kGreen));
  }
}

TEST_P(WindowTest, StillFollowsTheWindowAfterARefusedRelease) {
  TestWindow& target = open(GetParam());
  glBegin(GL_POINTS);
  // Refused between glBegin and glEnd, so the context stays current and has to go on noticing that
  // its window moves.
  EXPECT_FALSE(wglMakeCurrent(nullptr, nullptr));
  glEnd();

  MoveWindow(target.handle(), 3, 2, 20, 12, FALSE);
  ScreenWatch screen;
  clearTo(kRed);
  target.present();
  screen.expect(target.handle(), Image(20, 12, kRed));
  EXPECT_TRUE(screen.matches());
}

TEST_P(WindowTest, IsResizedByOneThreadWhileAnotherDraws) {
  TestWindow& target = open(GetParam());
  // A context can be current on one thread only, so it is given up here for the painter to take.
  wglMakeCurrent(nullptr, nullptr);
  const Image beyond = readScreen({70, 0, 96, 64});
  std::atomic<bool> drawing = true;
  std::thread painter([&] {
    target.makeCurrent();
    for (int frame = 0; frame < 40; ++frame) {
      // Keeps drawing 32 x 32 whatever size the window has just been given, so the drawing often
      // reaches past its edges.
      drawScene(32, 32);
      readPixels(0, 0, 32, 32);
      target.present();
    }
    wglMakeCurrent(nullptr, nullptr);
    drawing = false;
  });
  for (int step = 0; drawing; ++step) {
    // The differing divisors vary place and size independently. The right edge stays at or below
    // 12 + 40 = 52, clear of the strip from column 70 on.
    MoveWindow(target.handle(), step % 13, step % 5, 4 + step % 37, 4 + step % 29, FALSE);
    Sleep(1);
  }
  painter.join();

  // The window has never been this far to the right.
  EXPECT_IMAGE(readScreen({70, 0, 96, 64}), beyond);
  // Possible only because the painter released the context before it ended.
  target.makeCurrent();
  EXPECT_TRUE(showsScene(target));
}

// Everything that writes pixels, each on its own, over the whole of a 32 x 32 window.
void (*const kWaysToPaint[])() = {
    [] { drawRect(-9, -9, 50, 50, kYellow); },
    [] {
      // Adds to what is there, so the result also depends on reading the buffer back.
      glEnable(GL_BLEND);
      glBlendFunc(GL_ONE, GL_ONE);
      glEnable(GL_POLYGON_SMOOTH);
      drawRect(-9, -9, 50, 50, kYellow);
    },
    [] {
      glLineWidth(10);
      glBegin(GL_LINES);
      // Eight lines from y = 2 to 30, four apart and ten wide: they overlap, and the outer ones
      // reach beyond the window.
      for (int i = 0; i < 16; ++i) glVertex2i(i % 2 * 32, i / 2 * 4 + 2);
      glEnd();
    },
    [] {
      glBegin(GL_LINES);
      // One thin line through the centre of each of the 32 rows, from y = 0.5 to 31.5.
      for (int i = 0; i < 64; ++i) glVertex2f(i % 2 * 32, i / 2 + 0.5f);
      glEnd();
    },
    [] {
      glPointSize(10);
      glBegin(GL_POINTS);
      // A 5 x 5 grid with steps of 8 and points of 10, so the outer points stick out over every
      // edge.
      for (int i = 0; i < 25; ++i) glVertex2i(i % 5 * 8, i / 5 * 8);
      glEnd();
    },
    [] { glBitmap(32, 32, 0, 0, 0, 0, std::vector<GLubyte>(4 * 32, 0xFF).data()); },
    [] { glDrawPixels(32, 32, GL_RGBA, GL_UNSIGNED_BYTE, std::vector<GLuint>(32 * 32, 0xFF00FFFF).data()); },
    [] { glCopyPixels(3, 2, 32, 32, GL_COLOR); },
    [] {
      glAccum(GL_LOAD, 1);
      glAccum(GL_RETURN, 0.5f);
    },
    [] {
      // The stored green survives the clear: the blue half turns red and the cyan half yellow.
      glColorMask(true, false, true, true);
      clearTo(kRed);
    },
};

TEST_F(IcdTest, NothingPaintsOutsideWhatIsVisible) {
  for (const DWORD chipDrawsFront : {0, 1}) {
    Platform platform = smallScreen();
    platform.registry = {{kDeviceKey, "User3D.ForcePrimaryPitch", chipDrawsFront}};
    boot(platform);
    for (const Placement& place : {Placement{32, 32, -7, -9}, {32, 32, 30, 20}, {32, 32, 75, 41}}) {
      closeAll();
      TestWindow& target = addWindow({.accum = true}, place);
      HWND cover = createPlainWindow({5, 6, place.x + 12, place.y + 11});
      for (const auto& paint : kWaysToPaint) {
        // The reference points into the array, so subtracting its start gives the index of the
        // way.
        SCOPED_TRACE(testing::Message() << "way " << &paint - kWaysToPaint << " at " << place.x);
        drawRect(0, 0, 16, 32, kBlue);
        // Two colours make a shifted copy visible: glCopyPixels from column 3 turns columns 13 to
        // 15 from blue to cyan.
        drawRect(16, 0, 16, 32, kCyan);
        setColor(kYellow);
        // glRasterPos latches the current colour, which glBitmap then draws with, so the colour is
        // set first.
        glRasterPos2i(0, 0);
        glFinish();

        ScreenWatch screen;
        // Undoes the blending, widths and masks a way sets, which would otherwise carry over to
        // the next.
        glPushAttrib(GL_ALL_ATTRIB_BITS);
        paint();
        glPopAttrib();
        glFinish();
        // Without this, a way that painted nothing would pass.
        EXPECT_FALSE(screen.unchanged());
        // The window's own pixels are taken as they are; what gets judged is the cover and the
        // rest of the screen.
        screen.expect(target.handle(), target.onScreen(), cover);
        EXPECT_TRUE(screen.matches());
      }
      DestroyWindow(cover);
    }
  }
}

TEST_F(IcdTest, ThreadsThatShowTheirWindowsAtOnceKeepToTheirOwnClippers) {
  boot(smallScreen());
  TestWindow& below = addWindow(kDouble, {20, 20, 5, 5});
  TestWindow& above = addWindow(kDouble, {20, 20, 15, 15});
  // Frees the context that is current here, so that its thread can take it.
  wglMakeCurrent(nullptr, nullptr);

  const auto animate = [](const TestWindow* target, Color color, int visiblePixels) {
    target->makeCurrent();
    for (int frame = 0; frame < 100; ++frame) {
      clearTo(frame % 2 ? color : kBlack);
      target->present();
      ASSERT_EQ(target->onScreen().count(color), frame % 2 ? visiblePixels : 0);
    }
    wglMakeCurrent(nullptr, nullptr);
  };
  // The windows overlap in 10 x 10 pixels and the later one lies on top, so the lower shows 400 -
  // 100 = 300 and the upper 400. Both threads are joined at the end of the scope.
  const std::jthread first(animate, &below, kRed, 300), second(animate, &above, kGreen, 400);
}

TEST_F(IcdTest, DrawsToTheFrontOfADoubleBufferedWindow) {
  boot(smallScreen());
  TestWindow& target = open(kDouble);
  ScreenWatch screen;
  glDrawBuffer(GL_FRONT);
  drawScene(32, 32);
  // No swap follows: finishing alone must bring the scene to the screen.
  glFinish();
  screen.expect(target.handle(), scene(32, 32));
  EXPECT_TRUE(screen.matches());
}

TEST_F(IcdTest, GivesWindowsTheirProcedureBackWhenUnloaded) {
  restart(smallScreen());
  HWND window = createPlainWindow({});
  const LONG procedure = GetWindowLongA(window, GWL_WNDPROC);
  HDC dc = GetDC(window);
  setFormat(dc, kDouble);
  ASSERT_TRUE(wglMakeCurrent(dc, wglCreateContext(dc)));
  EXPECT_NE(GetWindowLongA(window, GWL_WNDPROC), procedure);
  // The property holds the procedure that was replaced, which is what unloading puts back.
  EXPECT_EQ(reinterpret_cast<LONG>(GetPropA(window, kProperty)), procedure);

  zelhost::unloadDriver();
  EXPECT_EQ(GetWindowLongA(window, GWL_WNDPROC), procedure);
  EXPECT_EQ(GetPropA(window, kProperty), nullptr);
  // Destroying sends messages to the window, which now have to reach the restored procedure.
  EXPECT_TRUE(DestroyWindow(window));
}

TEST_F(IcdTest, ViewsUnderTheHostClassFollowTheirParentsDrag) {
  // The second name only adds a character, so comparing just the start of the class name would
  // fail here.
  for (const auto& [hostClass, follows] : {std::pair{"3DSMAX", true}, {"3DSMAX2", false}}) {
    SCOPED_TRACE(hostClass);
    restart(smallScreen());
    allowLeaks();
    HWND frame = createPlainWindow({96, 64, 0, 0}, hostClass);
    HWND parent = createPlainWindow({70, 40, 0, 0, frame});
    std::vector<TestWindow*> views;
    for (int i = 0; i < 11; ++i) views.push_back(&addWindow(kDouble, {6, 8, 6 * i, 4, parent}));
    EXPECT_EQ(GetPropA(parent, kProperty) != nullptr, follows);

    MoveWindow(parent, 9, 20, 70, 40, FALSE);
    SendMessageA(parent, WM_EXITSIZEMOVE, 0, 0);
    int relayed = 0;
    // Takes the messages posted to this thread's windows: one for each of the ten tracked views,
    // or none when the parent is not followed.
    for (MSG message; PeekMessageA(&message, nullptr, WM_EXITSIZEMOVE, WM_EXITSIZEMOVE, PM_REMOVE);
         ++relayed) {
      DispatchMessageA(&message);
    }
    EXPECT_EQ(relayed, follows ? 10 : 0);

    // The last view, the eleventh, is not tracked; the one before it must know where it is now.
    views[9]->makeCurrent();
    // Moving a parent sends its children no WM_MOVE, so the view learns of its new place only
    // through the message sent next.
    MoveWindow(parent, 3, 2, 70, 40, FALSE);
    SendMessageA(views[9]->handle(), WM_EXITSIZEMOVE, 0, 0);
    clearTo(kMagenta);
    views[9]->present();
    // All 6 x 8 pixels appear if the view looked up its new position, and none if it did not.
    EXPECT_EQ(views[9]->onScreen().count(kMagenta), follows ? 6 * 8 : 0);

    closeAll();
    // Once its views are gone, the parent must have lost the hook too.
    EXPECT_EQ(GetPropA(parent, kProperty), nullptr);
  }
}

}  // namespace
