// One smooth triangle through the whole stack, on both roads: the software rasterizer and the chip.
#include <zelhost_chip.h>

#include "support/gl_test.h"

namespace {

using TriangleTest = GlTest;

constexpr int kWidth = 32, kHeight = 26;

// Red at the right angle, green along x, blue along y. No pixel centre lies on an edge.
constexpr float kCorner = 2, kLegX = 28, kLegY = 21;

void drawTriangle() {
  glClearColor(1, 1, 1, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  glBegin(GL_TRIANGLES);
  glColor3f(1, 0, 0);
  glVertex2f(kCorner, kCorner);
  glColor3f(0, 1, 0);
  glVertex2f(kCorner + kLegX, kCorner);
  glColor3f(0, 0, 1);
  glVertex2f(kCorner, kCorner + kLegY);
  glEnd();
}

// The window, with the one-pixel ring of desktop around it.
Image expectedPicture(Color desktop) {
  Image picture(kWidth + 2, kHeight + 2, desktop);
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      const double green = (x + 0.5 - kCorner) / kLegX, blue = (y + 0.5 - kCorner) / kLegY;
      const double red = 1 - green - blue;
      picture.at(x + 1, y + 1) =
          red > 0 && green > 0 && blue > 0 ? Color::fromUnit(red, green, blue) : kWhite;
    }
  }
  return picture;
}

TEST_F(TriangleTest, ReachesTheScreenOnBothRoads) {
  for (const auto& [depth, tolerance] : {std::pair(32, 2), {16, 9}}) {
    for (const bool doubleBuffer : {false, true}) {
      SCOPED_TRACE(testing::Message() << depth << " bits, " << (doubleBuffer ? "chip" : "software"));
      boot({.screenDepth = depth});
      const RECT place = open({.doubleBuffer = doubleBuffer}, kWidth, kHeight).screenRect();
      const int trianglesBefore = zelhost::chipCounters().triangles;
      drawTriangle();
      window().present();

      const Color desktop = readScreen({0, 0, 1, 1}).at(0, 0);
      EXPECT_IMAGE(readScreen({place.left - 1, place.top - 1, place.right + 1, place.bottom + 1}),
                   expectedPicture(desktop), tolerance);
      EXPECT_EQ(zelhost::chipCounters().triangles - trianglesBefore, doubleBuffer ? 1 : 0);
      EXPECT_NO_GL_ERROR();
    }
  }
}

TEST_F(TriangleTest, OnlyASwapShowsTheBackBuffer) {
  open({.doubleBuffer = true}, kWidth, kHeight).present();
  drawTriangle();
  glFinish();
  EXPECT_IMAGE(window().onScreen(), Image(kWidth, kHeight, kBlack));
  EXPECT_COLOR(pixel(0, 0), kWhite);
}

}  // namespace
