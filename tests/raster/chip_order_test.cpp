// The chip runs late, so software must wait for it before it touches the same pixels.
#include "raster/raster_test.h"

namespace {

using AfterTheChip = RasterTest;

TEST_F(AfterTheChip, SoftwarePrimitivesLandOnTopEachTime) {
  open({.doubleBuffer = true}, 4, 2);
  for (int y = 0; y < 2; ++y) {
    setColor(kRed);
    coverRow(GL_QUADS, y, 4);
    setColor(kGreen);
    coverRow(GL_POINTS, y, 2);
  }
  EXPECT_IMAGE(image(), Image(4, 2, kRed).fill(0, 0, 2, 2, kGreen));
}

// A 16-bit depth buffer under a 32-bit screen has no hardware fill, and a masked clear cannot use one.
TEST_F(AfterTheChip, ClearsByTheProcessorLandOnTop) {
  open({.doubleBuffer = true, .depth = 16}, 4, 1);
  glEnable(GL_DEPTH_TEST);
  coverRow(GL_QUADS, 0, 4, 0.5);
  glClear(GL_DEPTH_BUFFER_BIT);
  EXPECT_EQ(depthAt(1, 0), 1);

  coverRow(GL_QUADS, 0, 4, 0.5);
  glColorMask(GL_TRUE, GL_FALSE, GL_FALSE, GL_FALSE);
  clearTo(kBlack);
  EXPECT_COLOR(pixel(1, 0), kCyan);
}

}  // namespace
