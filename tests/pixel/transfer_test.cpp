// The pixel transfer on colours, indices and depths, through the tables for bytes and through floats.
#include <cmath>

#include "pixel/pixel_test.h"

namespace {

using PixelTransfer = GlTest;
using Indices = std::vector<GLuint>;

// Reading applies the transfer as well, so a plain read would show its effect twice. This switches
// mapping, scales and biases off for one read, and the attribute stack brings back what the test
// had set.
Color firstPixel() {
  glPushAttrib(GL_PIXEL_MODE_BIT);
  glPixelTransferi(GL_MAP_COLOR, GL_FALSE);
  for (GLenum name : {GL_RED_SCALE, GL_GREEN_SCALE, GL_BLUE_SCALE, GL_ALPHA_SCALE}) glPixelTransferf(name, 1);
  for (GLenum name : {GL_RED_BIAS, GL_GREEN_BIAS, GL_BLUE_BIAS, GL_ALPHA_BIAS}) glPixelTransferf(name, 0);
  const Color color = readPixels(0, 0, 1, 1).at(0, 0);
  glPopAttrib();
  return color;
}

void setIndexArithmetic(GLint shift, GLint offset) {
  glPixelTransferi(GL_INDEX_SHIFT, shift);
  glPixelTransferi(GL_INDEX_OFFSET, offset);
}

TEST_F(PixelTransfer, ScalesBiasesAndClampsColours) {
  open({.alpha = true});
  // Drawn before any scale is set, so the buffer holds these very values.
  drawImage(Image(1, 1, {200, 100, 40, 100}));
  glPixelTransferf(GL_RED_SCALE, 2);
  glPixelTransferf(GL_GREEN_BIAS, -0.5f);
  glPixelTransferf(GL_BLUE_SCALE, 0.5f);
  glPixelTransferf(GL_BLUE_BIAS, 0.2f);
  glPixelTransferf(GL_ALPHA_SCALE, 0.4f);
  // Red is 200 * 2, clamped to 255; green 100 - 127.5, clamped to 0; blue 40 * 0.5 + 51 = 71;
  // alpha 100 * 0.4 = 40.
  const Color transferred = {255, 0, 71, 40};
  EXPECT_COLOR(readPixels(0, 0, 1, 1).at(0, 0), transferred);
  glCopyPixels(0, 0, 1, 1, GL_COLOR);
  EXPECT_COLOR(firstPixel(), transferred);

  // Components that the image lacks are transferred too, from (0, 0, 0, 1).
  const struct {
    GLenum format;
    std::vector<GLubyte> bytes;
    Color expected;
  } cases[] = {
      {GL_RGBA, {200, 100, 40, 100}, transferred},         {GL_ABGR_EXT, {100, 40, 100, 200}, transferred},
      {GL_RGB, {20, 255, 40}, {40, 128, 71, 102}},         {GL_GREEN, {0}, {0, 0, 51, 102}},
      {GL_LUMINANCE_ALPHA, {100, 200}, {200, 0, 101, 80}},
  };
  for (const auto& [format, bytes, expected] : cases) {
    drawRow(format, GL_UNSIGNED_BYTE, bytes, bytes.size());
    EXPECT_COLOR(firstPixel(), expected) << format;
  }
}

TEST_F(PixelTransfer, MapsColoursToTheNearestEntry) {
  open({.alpha = true});
  setMap(GL_PIXEL_MAP_R_TO_R, {0.2f, 0.4f, 0.6f, 0.8f});
  setMap(GL_PIXEL_MAP_G_TO_G, {0.2f, 0.4f, 0.6f});
  setMap(GL_PIXEL_MAP_B_TO_B, {1, 0});
  setMap(GL_PIXEL_MAP_A_TO_A, {0, 0.4f});
  glPixelTransferi(GL_MAP_COLOR, GL_TRUE);
  // The entry is the component times the last index, rounded: 0.5 * 3 = 1.5 finds entry 2, or 153.
  // The huge green clamps to the last entry, and the NaN must end at entry 0, here 255. The
  // missing alpha of 1 is mapped to 0.4 as well.
  drawRow<GLfloat>(GL_RGB, GL_FLOAT, {0.5f, 1e30f, NAN}, 3);
  EXPECT_COLOR(firstPixel(), {153, 153, 255, 102});
  drawRow<GLubyte>(GL_RGB, GL_UNSIGNED_BYTE, {128, 0, 255}, 3);
  EXPECT_COLOR(firstPixel(), {153, 51, 0, 102});

  // The tables for bytes follow a new map.
  drawRow<GLubyte>(GL_RGB, GL_UNSIGNED_BYTE, {128, 0, 255}, 3);
  // The byte draw just before has put the old map to use. A table kept from then would still turn
  // 128 into 153, whereas the empty map is expected to give 0.
  setMap(GL_PIXEL_MAP_R_TO_R, {});
  drawRow<GLubyte>(GL_RGB, GL_UNSIGNED_BYTE, {128, 0, 255}, 3);
  EXPECT_COLOR(firstPixel(), {0, 51, 0, 102});
}

TEST_F(PixelTransfer, TurnsIndicesIntoColours) {
  open({.alpha = true});
  // Index maps wrap by masking, so their sizes are powers of two. Index 13 finds entry 5 of the
  // eight reds, entry 1 of the two greens and the one alpha. Blue has no map set and stays 0.
  setMap(GL_PIXEL_MAP_I_TO_R, {0, 0.2f, 0.4f, 0.6f, 0.8f, 1, 0, 0});
  setMap(GL_PIXEL_MAP_I_TO_G, {0, 1});
  setMap(GL_PIXEL_MAP_I_TO_A, {0.2f});
  setIndexArithmetic(1, 3);  // 5 becomes 13, which wraps to entry 5.
  const Color expected = {255, 255, 0, 51};
  drawRow<GLubyte>(GL_COLOR_INDEX, GL_UNSIGNED_BYTE, {5});
  EXPECT_COLOR(firstPixel(), expected);
  // The first bit is the index 0, which becomes 0 * 2 + 3 = 3: red entry 3 is 0.6, or 153, and
  // green wraps to entry 1.
  drawRow<GLubyte>(GL_COLOR_INDEX, GL_BITMAP, {0x00});
  EXPECT_COLOR(firstPixel(), {153, 255, 0, 51});
  // The fraction must go before the shift. Kept, 5.7 * 2 + 3 = 14.4 would lead to entry 6, where
  // red is 0.
  drawRow<GLfloat>(GL_COLOR_INDEX, GL_FLOAT, {5.7f});
  EXPECT_COLOR(firstPixel(), expected);
}

TEST_F(PixelTransfer, ShiftsOffsetsMapsAndMasksIndices) {
  boot({.screenDepth = 8});
  open({.stencil = 8, .colorIndex = true});
  const struct {
    GLenum format, flag, map;
  } kinds[] = {{GL_COLOR_INDEX, GL_MAP_COLOR, GL_PIXEL_MAP_I_TO_I},
               {GL_STENCIL_INDEX, GL_MAP_STENCIL, GL_PIXEL_MAP_S_TO_S}};
  // Results are cut to the buffer's eight bits: 200 * 2 + 3 = 403 leaves 147, and 4 / 2 - 3 = -1
  // leaves 255. With the map, the shifted 2, 3 and 100 wrap into its four entries and give 30, 40
  // and 10.
  const struct {
    GLint shift, offset;
    bool mapped;
    Indices expected;
  } cases[] = {
      {0, 0, false, {4, 6, 200}},
      {1, 3, false, {11, 15, 147}},
      {-1, -3, false, {255, 0, 97}},
      {-1, 0, true, {30, 40, 10}},
  };
  for (const auto& [format, flag, map] : kinds) {
    setMap(map, {10, 20, 30, 40});
    for (const auto& [shift, offset, mapped, expected] : cases) {
      const auto check = [&](GLenum type, auto values) {
        glClear(GL_COLOR_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
        setIndexArithmetic(shift, offset);
        glPixelTransferi(flag, mapped);
        drawRow(format, type, values);
        // Reading shifts, offsets and maps too, so all of it is undone first and the read shows
        // what the draw stored.
        setIndexArithmetic(0, 0);
        glPixelTransferi(flag, GL_FALSE);
        EXPECT_EQ(readRow<GLuint>(format, GL_UNSIGNED_INT, 3), expected)
            << format << " " << type << " " << shift;
      };
      check(GL_UNSIGNED_BYTE, std::vector<GLubyte>{4, 6, 200});
      // The extra high bits of 0x1204 must not reach the buffer: its low byte is 4, so the same
      // results are expected. The same goes for 4 - 512 below, which also needs a right shift that
      // keeps the sign.
      check(GL_UNSIGNED_SHORT, std::vector<GLushort>{0x1204, 6, 200});
      check(GL_UNSIGNED_INT, std::vector<GLuint>{0x1204, 6, 200});
      check(GL_SHORT, std::vector<GLshort>{4 - 512, 6, 200});
      check(GL_FLOAT, std::vector<GLfloat>{4.5f, 6, 200});
    }
  }
}

TEST_F(PixelTransfer, AppliesToIndicesThatAreRead) {
  boot({.screenDepth = 8});
  open({.colorIndex = true});
  drawRow<GLubyte>(GL_COLOR_INDEX, GL_UNSIGNED_BYTE, {1, 200});
  // A signed byte has seven bits for an index, so 200 is masked to 72 rather than turned negative.
  EXPECT_EQ(readRow<GLbyte>(GL_COLOR_INDEX, GL_BYTE, 2), (std::vector<GLbyte>{1, 200 & 0x7F}));
  setMap(GL_PIXEL_MAP_I_TO_R, {0.2f, 1});
  setMap(GL_PIXEL_MAP_I_TO_A, {1});
  // Reading an index buffer as RGBA goes through the maps: index 1 finds full red, and 200 wraps
  // to entry 0, which is 0.2 or 51.
  EXPECT_IMAGE(readPixels(0, 0, 2, 1), Image(2, 1, kRed).fill(1, 0, 1, 1, {51, 0, 0}));

  // A left shift counts modulo 32, and stops at the buffer's bits.
  for (const auto& [shift, expected] : {std::pair{2, 4u}, {33, 2u}, {20, 256u}, {INT32_MIN, 1u}}) {
    setIndexArithmetic(shift, 0);
    EXPECT_EQ(readRow<GLuint>(GL_COLOR_INDEX, GL_UNSIGNED_INT, 1), Indices{expected}) << shift;
  }
}

class DepthPixels : public GlTest, public testing::WithParamInterface<int> {
 protected:
  // GL writes no depth while the depth test is off, so it is enabled for all these tests. Those
  // that need each value stored also set GL_ALWAYS, since the default GL_LESS would reject some.
  DepthPixels() {
    open({.depth = GetParam()}, 64, 2);
    glEnable(GL_DEPTH_TEST);
  }

  static void expectDepths(const std::vector<GLfloat>& expected) {
    const std::vector<GLfloat> actual = readRow<GLfloat>(GL_DEPTH_COMPONENT, GL_FLOAT, expected.size());
    for (size_t i = 0; i < expected.size(); ++i) EXPECT_NEAR(actual[i], expected[i], 2e-5) << i;
  }
};

TEST_P(DepthPixels, SpanZeroToOneInEveryType) {
  EXPECT_EQ(readRow<GLfloat>(GL_DEPTH_COMPONENT, GL_FLOAT, 1)[0], 1.0f);
  glDepthFunc(GL_ALWAYS);
  drawRow<GLfloat>(GL_DEPTH_COMPONENT, GL_FLOAT, {-1, 0.25f, 7});
  expectDepths({0, 0.25f, 1});

  const std::vector<GLuint> words = {0xFFFFFFFF, 0x87654321, 0};
  drawRow(GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, words);
  expectDepths({1, 0.52888888f, 0});

  // Set after the drawing, so it acts on the read alone: 1 * 2 - 0.5 clamps to 1, 0.5289 becomes
  // 0.5578 and 0 clamps to 0.
  glPixelTransferf(GL_DEPTH_SCALE, 2);
  glPixelTransferf(GL_DEPTH_BIAS, -0.5f);
  expectDepths({1, 0.55777776f, 0});
}

// As GL_UNSIGNED_INT a depth d is the integer nearest to d * (2^32 - 1), either way. So the far value is all
// ones, and a value comes back as the nearest one that the buffer holds. The 32-bit buffer holds every
// other one.
TEST_P(DepthPixels, AreExactAsUnsignedIntegers) {
  const auto read = [](int count) { return readRow<GLuint>(GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, count); };
  EXPECT_EQ(read(1)[0], 0xFFFFFFFF);
  glDepthFunc(GL_ALWAYS);
  const std::vector<GLuint> words = {0xFFFFFFFF, 0x40000000, 0x87654321, 0x00008081, 1, 0};
  drawRow(GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, words);
  const std::vector<GLuint> back = read(words.size());
  // GL's round trip through a buffer of as many bits as this one has.
  const auto throughTheBuffer = [](uint64_t value, int bits) {
    const uint64_t farthest = (uint64_t{1} << bits) - 1;
    const uint64_t stored = (value * farthest + UINT32_MAX / 2) / UINT32_MAX;
    return (stored * UINT32_MAX + farthest / 2) / farthest;
  };
  for (size_t i = 0; i < words.size(); ++i) {
    EXPECT_NEAR(back[i], throughTheBuffer(words[i], GetParam()), GetParam() == 32 ? 1 : 0) << i;
  }

  // Through the transfer too, which takes floats: three quarters of the far value.
  glPixelTransferf(GL_DEPTH_BIAS, -0.25f);
  // Three quarters of 2^32 - 1 is 3221225471.25, so 0xBFFFFFFF. A float cannot hold that integer
  // and would round it to 0xC0000000, so the last scaling needs more precision.
  EXPECT_EQ(read(1)[0], 0xBFFFFFFF);
}

TEST_P(DepthPixels, AreTestedAndTakeTheRasterColourInEveryFrame) {
  glColor3f(0, 1, 0.2f);
  glRasterPos2i(0, 0);
  // Enough clears for a 24-bit buffer's z-count to turn round.
  for (int frame = 0; frame < 300; ++frame) {
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // Under the default GL_LESS both pixels pass against the cleared depth. Of the next two, 0.125
    // passes and 0.5 fails, which leaves 0.125 and 0.25, with the third pixel still at 1.
    drawRow<GLfloat>(GL_DEPTH_COMPONENT, GL_FLOAT, {0.25f, 0.25f});
    drawRow<GLuint>(GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, {0x20000000, 0x80000000});
    expectDepths({0.125f, 0.25f, 1});
    // HasFailure is included because the checks in expectDepths do not stop the test; this ends it
    // at the first bad frame instead of repeating the failure up to 300 times.
    ASSERT_TRUE(sameImage(readPixels(0, 0, 3, 1), Image(3, 1).fill(0, 0, 2, 1, {0, 255, 51})) &&
                !HasFailure())
        << frame;
  }
}

TEST_P(DepthPixels, SurviveBeingSavedAndRestored) {
  // The depths are written back over themselves below. Under GL_LESS equal values would be
  // rejected, and the later steps would leave the buffer untouched and prove nothing.
  glDepthFunc(GL_ALWAYS);
  std::vector<GLushort> depths(64);
  // The largest is 1021 * 63 + 7 = 64330, so no value wraps in 16 bits and all 64 differ.
  for (int i = 0; i < 64; ++i) depths[i] = 1021 * i + 7;
  drawRow(GL_DEPTH_COMPONENT, GL_UNSIGNED_SHORT, depths);
  drawRow(GL_DEPTH_COMPONENT, GL_FLOAT, readRow<GLfloat>(GL_DEPTH_COMPONENT, GL_FLOAT, 64));
  // The raster position is still at the origin, so the row is copied onto itself, and any rounding
  // on this road would show in the final read.
  glCopyPixels(0, 0, 64, 1, GL_DEPTH);
  EXPECT_EQ(readRow<GLushort>(GL_DEPTH_COMPONENT, GL_UNSIGNED_SHORT, 64), depths);
}

INSTANTIATE_TEST_SUITE_P(, DepthPixels, testing::Values(16, 24, 32), testing::PrintToStringParamName());

}  // namespace
