// Points: their squares and discs, and the clipping that nothing else does for them.
#include "raster/raster_test.h"

namespace {

using Points = RasterTest;

TEST_F(Points, OddSquaresCentreOnAPixelAndEvenOnesOnACorner) {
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
  draw(GL_POINTS, {{1.5, 2.5}, {2.5, 2.5}, {5.5, 2.5}, {8, 8}});
  EXPECT_IMAGE(bitmap.image(), Image(8, 8).fill(2, 2, 1, 1, kWhite));

  glPointSize(1e6f);
  draw(GL_POINTS, {{7, 7}});
  EXPECT_IMAGE(bitmap.image(), Image(8, 8).fill(2, 2, 3, 3, kWhite));
}

TEST_F(Points, SmoothOnesCarrySampledCoverageInAlphaOrInTheIndex) {
  TestBitmap& bitmap = addBitmap({}, 12, 12);
  glEnable(GL_POINT_SMOOTH);
  blend(GL_SRC_ALPHA, GL_ONE);
  draw(GL_POINTS, {{1.5, 1.5}});
  glPointSize(4);
  draw(GL_POINTS, {{7, 7}});
  const Image actual = bitmap.image();
  EXPECT_COLOR(actual.at(1, 1), gray(3 / 16.0), 1);
  EXPECT_COLOR(actual.at(7, 6), kWhite);
  EXPECT_COLOR(actual.at(8, 6), gray(0.5), 1);
  EXPECT_COLOR(actual.at(8, 8), kBlack);

  useScreen(8);
  open({.colorIndex = true}, 12, 12);
  glEnable(GL_POINT_SMOOTH);
  glIndexi(0x57);
  draw(GL_POINTS, {{1.5, 1.5}});
  EXPECT_EQ(pixelValue(1, 1), 0x53u);
}

}  // namespace
