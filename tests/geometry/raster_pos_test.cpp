// The raster position, and the bitmaps that are drawn at it.
#include <cmath>

#include "geometry/feedback_capture.h"

namespace {

using Rows = std::vector<std::string>;

// Nine pixels by two, bottom row first.
constexpr GLubyte kBits[] = {0b10110000, 0b10000000, 0b01000001, 0b01111111};

bool rasterPosIsValid() { return getVec4(GL_CURRENT_RASTER_POSITION_VALID)[0] != 0; }

class RasterPosTest : public GlTest {
  void SetUp() override {
    open({.depth = 16}, 12, 4);
    // Each row of nine bits takes two bytes. Under the default alignment of 4 the second row would
    // be sought beyond the end of kBits.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  }
};

TEST_F(RasterPosTest, IsCompleteEvenWhenDrawingNeedsNothing) {
  glShadeModel(GL_FLAT);
  glMatrixMode(GL_TEXTURE);
  // The texture matrix has to act even with texturing off: (0.5, 0.25, 0, 1) becomes (1.5, 2.25,
  // 3, 1).
  glTranslatef(1, 2, 3);
  glTexCoord2f(0.5f, 0.25f);
  glColor4f(2, -1, 0.5f, 1);
  glRasterPos3f(0, 0, 0.75f);

  EXPECT_CLOSE(getVec4(GL_CURRENT_RASTER_TEXTURE_COORDS), {1.5, 2.25, 3, 1});
  EXPECT_CLOSE(getVec4(GL_CURRENT_RASTER_COLOR), {1, 0, 0.5, 1});
  EXPECT_CLOSE(getVec4(GL_CURRENT_RASTER_DISTANCE), {0.75});
}

TEST_F(RasterPosTest, ClippedPositionStopsBitmapsUntilTheNextGoodOne) {
  // Keeps points where -x + 6 >= 0. So x = 7 is inside the window but beyond this plane, x = -1
  // fails the window itself, and a NaN satisfies no comparison.
  const GLdouble plane[] = {-1, 0, 0, 6};
  glClipPlane(GL_CLIP_PLANE2, plane);
  glEnable(GL_CLIP_PLANE2);
  for (const float x : {-1.0f, 7.0f, NAN}) {
    glRasterPos2f(2, 1);
    EXPECT_TRUE(rasterPosIsValid());
    glRasterPos2f(x, 1);
    EXPECT_FALSE(rasterPosIsValid());
    glBitmap(9, 2, 0, 0, 1, 1, kBits);
    // The position is still that of the last good command, and the refused bitmap has not moved it
    // by (1, 1).
    EXPECT_CLOSE(getVec4(GL_CURRENT_RASTER_POSITION), {2, 1});
  }
  EXPECT_IMAGE(image(), Image(12, 4));
}

TEST_F(RasterPosTest, BitmapIsDrawnFromItsOriginAndMovesThePosition) {
  glRasterPos2i(3, 2);
  // The origin (2, 1) puts the lower left pixel at (1, 1), so the bottom row's bits 0, 2, 3 and 8
  // light x = 1, 3, 4 and 9. The move is added only afterwards.
  glBitmap(9, 2, 2, 1, 1.5f, -1, kBits);
  EXPECT_EQ(image().coverage(), (Rows{"............",  //
                                      "..#.....#...",  //
                                      ".#.##....#..",  //
                                      "............"}));
  // An empty bitmap draws nothing but still moves the position, from (4.5, 1) to (6.5, 1.25).
  glBitmap(0, 0, 0, 0, 2, 0.25f, nullptr);
  EXPECT_CLOSE(getVec4(GL_CURRENT_RASTER_POSITION), {6.5, 1.25});
}

TEST_F(RasterPosTest, BitmapIsCutToTheWindowHoweverFarItStrays) {
  glRasterPos2i(0, 3);
  // The bitmap starts at x = -2, which cuts off its first lit bit, and its upper row lies above
  // the window.
  glBitmap(9, 2, 2, 0, 0, 0, kBits);
  // This one starts at (10, -1), so only bit 1 of its upper row remains, at x = 11.
  glBitmap(9, 2, -10, 4, 0, 0, kBits);
  // These moves lead beyond the range of a 32-bit integer or to no number at all. Nothing may then
  // be drawn.
  for (const float move : {1e30f, -3e9f, NAN}) {
    glRasterPos2i(1, 1);
    glBitmap(0, 0, 0, 0, move, move, nullptr);
    glBitmap(9, 2, 0, 0, 0, 0, kBits);
  }
  EXPECT_EQ(image().coverage(), (Rows{"##....#.....",  //
                                      "............",  //
                                      "............",  //
                                      "...........#"}));
}

TEST_F(RasterPosTest, BitmapFragmentsAreTexturedFoggedAndDepthTested) {
  const GLubyte texels[] = {0, 0, 0, 255, 0, 255};
  glTexImage1D(GL_TEXTURE_1D, 0, GL_RGB8, 2, 0, GL_RGB, GL_UNSIGNED_BYTE, texels);
  glTexParameteri(GL_TEXTURE_1D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_1D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glFogi(GL_FOG_MODE, GL_LINEAR);
  for (GLenum capability : {GL_TEXTURE_1D, GL_FOG, GL_DEPTH_TEST}) glEnable(capability);
  // Divided by q this is 0.75, the second texel. Undivided, 3 would wrap round to the first, which
  // is black.
  glTexCoord4f(3, 0, 0, 4);
  glColor3f(1, 1, 0.5f);
  // The second fragment is nearer and replaces the first; the third fails the depth test. Fog
  // leaves 1 - 0.25 = 0.75 of (1, 0, 0.5), the colour times the texel.
  for (const float z : {0.5f, 0.25f, 0.75f}) {
    glRasterPos3f(1, 1, z);
    glBitmap(1, 1, 0, 0, 0, 0, kBits);
  }
  EXPECT_COLOR(pixel(1, 1), Color::fromUnit(0.75, 0, 0.375), 1);
}

TEST_F(RasterPosTest, BitmapTooLargeToUnpackIsRefused) {
  glRasterPos2i(1, 1);
  glBitmap(INT32_MAX, INT32_MAX, 0, 0, 5, 0, kBits);
  EXPECT_GL_ERROR(GL_OUT_OF_MEMORY);
  // The move of 5 must not happen either, since a refused command has no effect.
  EXPECT_CLOSE(getVec4(GL_CURRENT_RASTER_POSITION), {1, 1});
}

TEST_F(RasterPosTest, RectangleWindsByTheOrderOfItsCorners) {
  const GLshort low[] = {1, 1}, high[] = {4, 3};
  glEnable(GL_CULL_FACE);
  glRectsv(low, high);
  // The first corner is on the right, so this rectangle winds clockwise and is culled as a back
  // face.
  glRectd(10, 1, 6, 3);
  EXPECT_IMAGE(image(), Image(12, 4).fill(1, 1, 3, 2, kWhite));
}

}  // namespace
