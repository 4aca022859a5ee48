// Threads draw with their own contexts, some of them sharing lists and textures, while another pulls their
// windows about.
#include <atomic>
#include <barrier>
#include <thread>

#include "robustness/busy_frame.h"

namespace {

constexpr int kSize = 16, kFrames = 60;
constexpr Color kColors[] = {kRed, kGreen, kYellow, kMagenta};
constexpr int kDrawers = std::size(kColors);
constexpr int kDoomed = kDrawers - 1;  // Its window is destroyed under it.

// The doomed one draws straight to the screen, where nothing but the driver stops a stray span.
constexpr bool isDoubleBuffered(int drawer) { return drawer % 2 == 0; }

constexpr int homeOf(int drawer) { return 10 + 50 * drawer; }
constexpr int kHomeTop = 20;

// The survivors at home, and the desktop everywhere else, where the doomed window's drawing and any stray
// drawing of the others would show.
Image calmScreen(Color desktop) {
  const zelhost::DisplayMode mode = zelhost::displayMode();
  Image screen(mode.width, mode.height, desktop);
  const int bottom = mode.height - kHomeTop - kSize;
  for (int i = 0; i < kDoomed; ++i) {
    const Image own = busyPicture(kSize, kColors[i]);
    for (int y = 0; y < kSize; ++y) {
      for (int x = 0; x < kSize; ++x) screen.at(homeOf(i) + x, bottom + y) = own.at(x, y);
    }
  }
  return screen;
}

// Textures of the thread's own that join and leave the manager, which sharers on other threads are changing
// at the same time. The frame that follows covers what they draw.
void drawWithPassingTextures(int frame) {
  constexpr int kTextures = 32;
  const GLubyte texels[2 * 2 * 4] = {GLubyte(frame)};
  GLuint names[kTextures];
  glGenTextures(kTextures, names);
  glEnable(GL_TEXTURE_2D);
  usePixelCoordinates(kSize, kSize);
  for (const GLuint name : names) {
    glBindTexture(GL_TEXTURE_2D, name);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB8, 2, 2, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    if (name % 4 == 0) glRecti(0, 0, kSize, kSize);
  }
  glDisable(GL_TEXTURE_2D);
  glDeleteTextures(kTextures, names);
}

}  // namespace

TEST_F(GlTest, EachThreadKeepsItsOwnPicture) {
  std::vector<TestWindow*> windows;
  for (int i = 0; i < kDrawers; ++i) {
    windows.push_back(
        &addWindow({.doubleBuffer = isDoubleBuffered(i), .depth = 16}, {kSize, kSize, homeOf(i), kHomeTop}));
    if (i == 1 || i == 2) {
      ASSERT_TRUE(wglShareLists(windows[0]->context(), windows[i]->context()));
    } else {
      defineSharedObjects();
    }
  }
  wglMakeCurrent(nullptr, nullptr);
  const Color desktop = readScreen({0, 0, 1, 1}).at(0, 0);

  std::atomic<int> framesDrawn = 0;
  std::barrier calm(kDrawers + 1);
  const auto drawer = [&](int i) {
    const TestWindow& own = *windows[i];
    const auto drawFrame = [&] {
      drawBusyFrame(kSize, kColors[i]);
      isDoubleBuffered(i) ? void(SwapBuffers(own.dc())) : glFinish();
    };
    own.makeCurrent();
    calm.arrive_and_wait();  // No window may go before its thread has bound it.
    for (int frame = 0; frame < kFrames; ++frame, ++framesDrawn) {
      const GLuint scratch = glGenLists(1);
      glNewList(scratch, GL_COMPILE);
      glMaterialf(GL_FRONT, GL_SHININESS, frame % 40);
      glEndList();
      glCallList(scratch);
      drawWithPassingTextures(frame);
      drawFrame();
      glDeleteLists(scratch, 1);
    }
    calm.arrive_and_wait();
    drawFrame();  // This one may still meet a lost surface.
    calm.arrive_and_wait();
    drawFrame();
    wglMakeCurrent(nullptr, nullptr);
  };

  {
    std::vector<std::jthread> threads;
    for (int i = 0; i < kDrawers; ++i) threads.emplace_back(drawer, i);
    calm.arrive_and_wait();
    for (int step = 0; framesDrawn < kDrawers * kFrames; ++step) {
      const int i = step % kDrawers;
      MoveWindow(windows[i]->handle(), homeOf(i) + step % 53 - 20, step % 31 - 5, 1 + step * 7 % 40,
                 1 + step * 3 % 40, FALSE);
      if (step % 16 == 0) zelhost::loseSurfaces();
      if (framesDrawn > kDrawers * kFrames / 2) DestroyWindow(windows[kDoomed]->handle());
      std::this_thread::yield();
    }
    DestroyWindow(windows[kDoomed]->handle());
    for (int i = 0; i < kDoomed; ++i)
      MoveWindow(windows[i]->handle(), homeOf(i), kHomeTop, kSize, kSize, FALSE);
    // The stand-in lets a window move while a thread has the screen's pixels locked, so a span in flight
    // during a move may land beside the window. A cover over the whole screen, gone at once, has the desktop
    // painted afresh before the calm frames, which draw with nothing moving.
    const zelhost::DisplayMode mode = zelhost::displayMode();
    DestroyWindow(createPlainWindow({mode.width, mode.height, 0, 0}));
    calm.arrive_and_wait();
    calm.arrive_and_wait();
  }
  EXPECT_IMAGE(readScreen({0, 0, zelhost::displayMode().width, zelhost::displayMode().height}),
               calmScreen(desktop));
}
