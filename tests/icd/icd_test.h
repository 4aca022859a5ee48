// What the window-system tests share: the driver's exports, called as the runtime would call them, and
// a scene whose picture shows whether colour, depth and stencil all work.
#pragma once

#include <thread>

#include "icd/entries.h"
#include "support/drawing.h"
#include "support/gl_test.h"

using zelhost::Call;
using zelhost::failCall;
using zelhost::kForever;
using zelhost::stopFailing;

#define DRIVER(entry) reinterpret_cast<decltype(&entry)>(zelhost::driverExport(#entry))

// The call must fail and leave this code as the last error; 0 for one that sets none.
#define EXPECT_REFUSED(call, code)                                 \
  do {                                                             \
    SetLastError(0);                                               \
    EXPECT_FALSE(call);                                            \
    EXPECT_EQ(GetLastError(), (code) ? 0xC0070000 | (code) : 0ul); \
    EXPECT_EQ(zelhost::locksHeld(), 0);                            \
  } while (false)

inline constexpr Format kSingle = {.depth = 16, .stencil = 8};
inline constexpr Format kDouble = {.doubleBuffer = true, .depth = 16, .stencil = 8};

inline WglHandle handleOf(HGLRC context) { return reinterpret_cast<WglHandle>(context); }

template <class Work>
void onAnotherThread(Work work) {
  std::thread(work).join();
}

inline int occurrences(const std::string& text, const std::string& part) {
  int count = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

// Needs a depth buffer, and reaches all four edges.
inline void drawScene(int width, int height) {
  usePixelCoordinates(width, height);
  clearTo(kBlue);
  glClear(GL_DEPTH_BUFFER_BIT);
  glEnable(GL_DEPTH_TEST);
  drawRect(0, 0, width / 2, height / 2, kRed, 0.25f);
  drawRect(2, 3, width - 2, height - 3, kGreen, 0.75f);
  glDisable(GL_DEPTH_TEST);
}

inline Image scene(int width, int height) {
  return Image(width, height, kBlue)
      .fill(2, 3, width, height, kGreen)
      .fill(0, 0, width / 2, height / 2, kRed);
}

// Compares the whole screen with what it showed before, so that a stray pixel anywhere is seen.
class ScreenWatch {
 public:
  ScreenWatch() : expected_(read()) {}

  // `picture` is expected in the window, except under `cover`.
  void expect(HWND window, const Image& picture, HWND cover = nullptr) {
    RECT rect, hidden = {};
    GetWindowRect(window, &rect);
    if (cover) GetWindowRect(cover, &hidden);
    for (int y = std::max(rect.top, 0L); y < std::min<int>(rect.bottom, expected_.height()); ++y) {
      for (int x = std::max(rect.left, 0L); x < std::min<int>(rect.right, expected_.width()); ++x) {
        if (x >= hidden.left && x < hidden.right && y >= hidden.top && y < hidden.bottom) continue;
        expected_.at(x, expected_.height() - 1 - y) = picture.at(x - rect.left, rect.bottom - 1 - y);
      }
    }
  }

  testing::AssertionResult matches() const { return sameImage(read(), expected_); }

  bool unchanged() const {
    const Image now = read();
    for (int i = 0; i < now.width() * now.height(); ++i) {
      const int x = i % now.width(), y = i / now.width();
      if (now.at(x, y) != expected_.at(x, y)) return false;
    }
    return true;
  }

 private:
  static Image read() {
    return readScreen({0, 0, zelhost::displayMode().width, zelhost::displayMode().height});
  }

  Image expected_;
};

class IcdTest : public GlTest {
 protected:
  static Platform smallScreen(int depth = 32) {
    return {.screenDepth = depth, .screenWidth = 96, .screenHeight = 64};
  }

  // Draws the scene in the window as it is now, and checks every pixel of the screen.
  static testing::AssertionResult showsScene(const TestWindow& target, HWND cover = nullptr) {
    const RECT rect = target.screenRect();
    const int width = rect.right - rect.left, height = rect.bottom - rect.top;
    ScreenWatch screen;
    drawScene(width, height);
    target.present();
    screen.expect(target.handle(), scene(width, height), cover);
    return screen.matches();
  }

  // Whatever is drawn, it must stay off the screen.
  static testing::AssertionResult showsNothing(const TestWindow& target) {
    const ScreenWatch screen;
    drawScene(32, 32);
    glFinish();
    SwapBuffers(target.dc());
    return screen.matches();
  }
};
