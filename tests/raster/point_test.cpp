// Points: their squares and discs, and the clipping that nothing else does for them.
#include <algorithm>

#include "raster/raster_test.h"

namespace {

using Points = RasterTest;

TEST_F(Points, OddSquaresCentreOnAPixelAndEvenOnesOnACorner) {
  // Size 3 at x = 5.6 centres on pixel 5 and so starts at 4; size 2 rounds 5.6 to the corner at 6
  // and starts at 5. The last square hangs over the left and top edges.
  const struct {
    int size;
    Point at;
    int left, bottom;
  } cases[] = {{1, {5.9, 6.1}, 5, 6}, {2, {5.6, 6.4}, 5, 5}, {3, {5.6, 6.4}, 4, 5}, {4, {0.2, 11.8}, -2, 10}};
  open({}, 12, 12);
  for (const auto& c : cases) {
    clearTo(kBlack);
    glPointSize(c.size);
    draw(GL_POINTS, {c.at});
    EXPECT_IMAGE(image(), Image(12, 12).fill(c.left, c.bottom, c.size, c.size, kWhite)) << c.size;
  }
}

// In a bitmap there is no ownership test to hide a missing scissor test.
TEST_F(Points, AreScissoredWithNoOtherTestEnabled) {
  TestBitmap& bitmap = addBitmap({}, 8, 8);
  scissor(2, 2, 3, 3);
  // The scissor passes pixels 2 to 4 each way, so columns 1 and 5 fall just outside. The point at
  // (8, 8) lies on the edge of the view volume, which clipping keeps, but its pixel is one past
  // the bitmap's last.
  draw(GL_POINTS, {{1.5, 2.5}, {2.5, 2.5}, {5.5, 2.5}, {8, 8}});
  EXPECT_IMAGE(bitmap.image(), Image(8, 8).fill(2, 2, 1, 1, kWhite));

  // The centre now lies outside the scissor rectangle, while the square spans all of it.
  glPointSize(1e6f);
  draw(GL_POINTS, {{7, 7}});
  EXPECT_IMAGE(bitmap.image(), Image(8, 8).fill(2, 2, 3, 3, kWhite));
}

// A disc covers the pixels around its centre alike on every side: fully those whose squares lie inside
// it, not at all those whose squares lie outside, and about its area in all.
TEST_F(Points, SmoothOnesCentreTheirDiscOnTheirPosition) {
  constexpr int kSize = 24;
  for (const Surface& surface : kRgbSurfaces) {
    SCOPED_TRACE(surface);
    openSurface(surface, {}, kSize, kSize);
    glEnable(GL_POINT_SMOOTH);
    // White times alpha, added to black, leaves the coverage itself in each channel.
    blend(GL_SRC_ALPHA, GL_ONE);
    for (const double size : {1.0, 3.0, 4.5, 7.25}) {
      for (const double centre : {12.0, 12.5}) {
        SCOPED_TRACE(testing::Message() << "size " << size << " at " << centre);
        clearTo(kBlack);
        glPointSize(size);
        draw(GL_POINTS, {{centre, centre}});
        const Image actual = readPixels(0, 0, kSize, kSize);
        // Mirrors a pixel about the centre: 11 and 12 change places for 12.0, and 12 stays put for
        // 12.5. There pixel 0 would map to 24, outside the picture, so the loops leave out the
        // border.
        const int opposite = int(2 * centre) - 1;
        const double radius = size / 2;
        double sum = 0;
        for (int y = 1; y < kSize - 1; ++y) {
          for (int x = 1; x < kSize - 1; ++x) {
            const Color color = actual.at(x, y);
            sum += color.r / 255.0;
            EXPECT_COLOR(color, actual.at(opposite - x, y), surface.tolerance) << x << ", " << y;
            EXPECT_COLOR(color, actual.at(x, opposite - y), surface.tolerance) << x << ", " << y;
            // For centre 12.5, pixel 14 is 1.5 away at its nearest and 2.5 at its farthest, so a
            // disc of size 3 just fails to reach it.
            const double nearX = std::max({x - centre, centre - x - 1, 0.0});
            const double nearY = std::max({y - centre, centre - y - 1, 0.0});
            const double farX = std::max(fabs(x - centre), fabs(x + 1 - centre));
            const double farY = std::max(fabs(y - centre), fabs(y + 1 - centre));
            if (hypot(farX, farY) <= radius) {
              EXPECT_COLOR(color, kWhite) << x << ", " << y;
            }
            if (hypot(nearX, nearY) >= radius) {
              EXPECT_COLOR(color, kBlack) << x << ", " << y;
            }
          }
        }
        // The flat 0.1 serves the smallest disc: its area is 0.79, of which 5% is only 0.04.
        EXPECT_NEAR(sum, M_PI * radius * radius, 0.05 * M_PI * radius * radius + 0.1);
      }
    }
  }
}

TEST_F(Points, SmoothOnesCarryTheirCoverageInTheIndexsLowBits) {
  for (const Surface& surface : kIndexSurfaces) {
    SCOPED_TRACE(surface);
    openSurface(surface, {}, 8, 8);
    glEnable(GL_POINT_SMOOTH);
    glPointSize(3);
    glIndexi(0x57);
    draw(GL_POINTS, {{3.5, 4.5}});
    const Image actual = readIndices(8, 8);
    EXPECT_COLOR(actual.at(3, 4), indexColor(0x5F));
    EXPECT_EQ(actual.count(kBlack), 64 - 9);
    // Mirroring about (3, 4) takes column 2 to 4 and row 3 to 5.
    for (const auto& [x, y] : {std::pair{2, 3}, {2, 4}, {3, 3}}) {
      EXPECT_EQ(actual.at(x, y).r & 0xF0, 0x50);
      EXPECT_COLOR(actual.at(x, y), actual.at(6 - x, y));
      EXPECT_COLOR(actual.at(x, y), actual.at(x, 8 - y));
    }
  }
}

}  // namespace
