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

constexpr int homeOf(int drawer) { return 10 + 50 * drawer; }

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
    windows.push_back(&addWindow({.doubleBuffer = i % 2 == 1, .depth = 16}, {kSize, kSize, homeOf(i), 20}));
    if (i == 1 || i == 2) {
      ASSERT_TRUE(wglShareLists(windows[0]->context(), windows[i]->context()));
    } else {
      defineSharedObjects();
    }
  }
  wglMakeCurrent(nullptr, nullptr);

  std::atomic<int> framesDrawn = 0;
  std::barrier calm(kDrawers + 1);
  const auto drawer = [&](int i) {
    const TestWindow& own = *windows[i];
    const auto drawFrame = [&] {
      drawBusyFrame(kSize, kColors[i]);
      i % 2 == 1 ? void(SwapBuffers(own.dc())) : glFinish();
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
    for (int i = 0; i < kDoomed; ++i) MoveWindow(windows[i]->handle(), homeOf(i), 20, kSize, kSize, FALSE);
    calm.arrive_and_wait();
    calm.arrive_and_wait();
  }
  for (int i = 0; i < kDoomed; ++i) EXPECT_IMAGE(windows[i]->onScreen(), busyPicture(kSize, kColors[i])) << i;
}
