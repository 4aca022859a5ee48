// The three depth formats, polygon offset, and the 24-bit buffer's clear by epochs, which must be invisible.
#include "raster/raster_test.h"

namespace {

class Depth : public RasterTest {
 protected:
  // Wider depth words than the screen's pixels get no hardware fill, which would keep epochs from counting.
  Depth() : RasterTest(16) {}

  void openWithDepth(int bits, int width, int height) {
    open({.depth = bits}, width, height);
    glEnable(GL_DEPTH_TEST);
  }

  static void clearAll() { glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT); }
};

class DepthFormats : public Depth, public testing::WithParamInterface<int> {};
INSTANTIATE_TEST_SUITE_P(Bits, DepthFormats, testing::Values(16, 24, 32));

TEST_P(DepthFormats, TestAndWriteAsTheFunctionAndMaskSay) {
  openWithDepth(GetParam(), 4, 3);
  glClearDepth(0.5);
  for (GLenum func = GL_NEVER; func <= GL_ALWAYS; ++func) {
    for (const int quarters : {1, 2, 3}) {
      for (const bool write : {false, true}) {
        SCOPED_TRACE(testing::Message() << "func " << func << ", z " << quarters << "/4, write " << write);
        glDepthMask(GL_TRUE);
        clearAll();
        glDepthMask(write);
        glDepthFunc(func);
        const bool passes = compares(func, quarters, 2);
        for (int y = 0; y < 3; ++y) {
          coverRow(kEveryPipeline[y], y, 3, quarters / 4.0);
          EXPECT_NEAR(depthAt(2, y), passes && write ? quarters / 4.0 : 0.5, 1e-4) << y;
        }
        EXPECT_EQ(image().count(kWhite), passes ? 9 : 0);
      }
    }
  }
}

TEST_P(DepthFormats, OffsetDepthsAreClampedToTheRange) {
  openWithDepth(GetParam(), 80, 4);
  glEnable(GL_POLYGON_OFFSET_FILL);
  glDepthFunc(GL_ALWAYS);
  for (const double from : {0.1, 0.9}) {
    for (const double pixels : {-37.0, 3.0, 37.0, 1e30}) {
      const double slope = (1 - 2 * from) / 80;
      glPolygonOffset(pixels, 0);
      draw(GL_QUADS, {{0, 0, from}, {80, 0, 1 - from}, {80, 4, 1 - from}, {0, 4, from}});
      for (int x = 0; x < 80; x += 3) {
        const double z = from + slope * (x + 0.5) + fabs(slope) * pixels;
        EXPECT_NEAR(depthAt(x, x % 4), std::clamp(z, 0.0, 1.0), 1e-3) << from << " " << pixels << " " << x;
      }
    }
  }
}

TEST_P(DepthFormats, OffsetUnitsSeparateCoplanarPolygons) {
  openWithDepth(GetParam(), 4, 1);
  glEnable(GL_POLYGON_OFFSET_FILL);
  for (const auto& [units, color] : {std::pair{0, kRed}, {-32, kGreen}, {32, kBlue}}) {
    glPolygonOffset(0, units);
    setColor(color);
    coverRow(GL_QUADS, 0, 4, 0.5);
  }
  EXPECT_EQ(image().count(kGreen), 4);
}

TEST_P(DepthFormats, ClearKeepsToTheScissorAndTheMask) {
  openWithDepth(GetParam(), 8, 3);
  for (int y = 0; y < 3; ++y) coverRow(GL_QUADS, y, 8, 0.25);
  glDepthMask(GL_FALSE);
  clearAll();
  glDepthMask(GL_TRUE);
  scissor(1, 1, 4, 1);
  clearAll();
  for (int i = 0; i < 24; ++i) {
    EXPECT_NEAR(depthAt(i % 8, i / 8), i >= 9 && i < 13 ? 1 : 0.25, 1e-4) << i;
  }
}

// Each row is drawn near once only, and must count as far through both directions of the epoch.
TEST_F(Depth, ClearByEpochsNeverLetsOldDepthsReturn) {
  for (const bool greater : {false, true}) {
    openWithDepth(24, 3, 5);
    const auto z = [greater](double distance) { return greater ? 1 - distance : distance; };
    glDepthFunc(greater ? GL_GEQUAL : GL_LESS);
    glClearDepth(z(1));
    for (int frame = 0; frame < 400; ++frame) {
      clearAll();
      for (int y = 0; y < 5; ++y) ASSERT_EQ(depthAt(2, y), z(1)) << "frame " << frame << ", row " << y;
      if (frame < 5) coverRow(GL_QUADS, frame, 3, z(0.1));

      for (const auto& [distance, color] : {std::pair{0.8, kRed}, {0.6, kGreen}, {0.7, kBlue}}) {
        setColor(color);
        draw(GL_POINTS, {{0.5, (frame + 1) % 5 + 0.5, z(distance)}});
      }
      ASSERT_TRUE(sameColor(pixel(0, (frame + 1) % 5), kGreen)) << "frame " << frame;
      ASSERT_NEAR(depthAt(0, (frame + 1) % 5), z(0.6), 1e-6) << "frame " << frame;
    }
  }
}

TEST_F(Depth, ClearByEpochsGivesWayToANewClearValueOrFunction) {
  openWithDepth(24, 4, 1);
  const struct {
    GLenum func;
    double clear;
  } frames[] = {{GL_LESS, 1},    {GL_LESS, 1},    {GL_LESS, 0.7}, {GL_LESS, 1},
                {GL_GREATER, 0}, {GL_GREATER, 0}, {GL_LEQUAL, 1}};
  for (const auto& frame : frames) {
    glDepthFunc(frame.func);
    glClearDepth(frame.clear);
    clearAll();
    EXPECT_NEAR(depthAt(1, 0), frame.clear, 1e-6) << &frame - frames;
    coverRow(GL_QUADS, 0, 4, 0.5);
    EXPECT_EQ(image().count(kWhite), 4) << &frame - frames;
  }
}

}  // namespace
