// The pixel commands' arguments: what is stored, what is refused, and with which error.
#include <algorithm>
#include <cmath>

#include "pixel/pixel_test.h"

namespace {

using PixelCommands = GlTest;
using Floats = std::vector<GLfloat>;

// Calls the pixel commands with good and bad arguments and judges them by the GL error, the state
// that can be queried afterwards and the image. Two small helpers fetch a single state value or a
// whole pixel map; a query that stores nothing leaves NaN, which compares equal to no expected
// value. Refused commands must leave the earlier state standing, so several tests provoke errors
// first and then look at maps, alignment or read buffer.
GLfloat stateOf(GLenum name) {
  GLfloat value = NAN;
  glGetFloatv(name, &value);
  return value;
}

Floats mapOf(GLenum map) {
  // The size names run in the same order as the map names, so the same offset finds both: S_TO_S
  // is one past I_TO_I, and so is its size. The parentheses matter, as braces would build a vector
  // of one element.
  Floats values(stateOf(map - GL_PIXEL_MAP_I_TO_I + GL_PIXEL_MAP_I_TO_I_SIZE));
  glGetPixelMapfv(map, values.data());
  return values;
}

TEST_F(PixelCommands, RefuseFormatsAndTypesThatDoNotFit) {
  // Names that are unknown or not allowed at all give GL_INVALID_ENUM; known ones that do not suit
  // each other or the buffer give GL_INVALID_OPERATION. Drawing and reading are listed apart
  // because they differ, as for RGBA with GL_BITMAP.
  const struct {
    bool colorIndex;
    GLenum format, type, drawError, readError;
  } cases[] = {
      {false, GL_COLOR_INDEX, GL_BYTE, GL_NO_ERROR, GL_INVALID_OPERATION},
      {false, GL_DEPTH_COMPONENT, GL_FLOAT, GL_NO_ERROR, GL_INVALID_OPERATION},
      {false, GL_STENCIL_INDEX, GL_BYTE, GL_INVALID_OPERATION, GL_INVALID_OPERATION},
      {false, GL_INTENSITY, GL_BYTE, GL_INVALID_ENUM, GL_INVALID_ENUM},
      {false, 1, GL_BYTE, GL_INVALID_ENUM, GL_INVALID_ENUM},
      {false, GL_RGB, 0, GL_INVALID_ENUM, GL_INVALID_ENUM},
      {false, GL_RGB, GL_DOUBLE, GL_INVALID_ENUM, GL_INVALID_ENUM},
      {false, GL_RGBA, GL_BITMAP, GL_INVALID_ENUM, GL_INVALID_OPERATION},
      {false, GL_RGBA, GL_UNSIGNED_BYTE_3_3_2_EXT, GL_INVALID_OPERATION, GL_INVALID_OPERATION},
      {false, GL_RGB, GL_UNSIGNED_INT_8_8_8_8_EXT, GL_INVALID_OPERATION, GL_INVALID_OPERATION},
      {true, GL_RGB, GL_BYTE, GL_INVALID_OPERATION, GL_NO_ERROR},
      {true, GL_COLOR_INDEX, GL_BITMAP, GL_NO_ERROR, GL_NO_ERROR},
  };
  boot({.screenDepth = 8});
  for (const auto& [colorIndex, format, type, drawError, readError] : cases) {
    open({.colorIndex = colorIndex}, 4, 4);
    // Its 16 bytes hold one pixel of every combination that is accepted.
    GLfloat pixel[4] = {};
    glDrawPixels(1, 1, format, type, pixel);
    EXPECT_GL_ERROR(drawError) << format << " " << type;
    glReadPixels(0, 0, 1, 1, format, type, pixel);
    EXPECT_GL_ERROR(readError) << format << " " << type;
  }
}

TEST_F(PixelCommands, RefuseOtherBadArguments) {
  open();
  const std::pair<GLenum, void (*)()> cases[] = {
      {GL_INVALID_VALUE, [] { glDrawPixels(-1, 1, GL_RGB, GL_BYTE, nullptr); }},
      {GL_INVALID_VALUE, [] { glReadPixels(0, 0, 1, -1, GL_RGB, GL_BYTE, nullptr); }},
      {GL_INVALID_VALUE, [] { glCopyPixels(0, 0, -1, 1, GL_COLOR); }},
      {GL_INVALID_ENUM, [] { glCopyPixels(0, 0, 1, 1, GL_RGBA); }},
      {GL_INVALID_OPERATION, [] { glCopyPixels(0, 0, 1, 1, GL_DEPTH); }},
      {GL_INVALID_OPERATION, [] { glCopyPixels(0, 0, 1, 1, GL_STENCIL); }},
      {GL_INVALID_VALUE, [] { glPixelStorei(GL_PACK_ALIGNMENT, 3); }},
      {GL_INVALID_VALUE, [] { glPixelStorei(GL_PACK_ALIGNMENT, 16); }},
      {GL_INVALID_VALUE, [] { glPixelStoref(GL_UNPACK_SKIP_ROWS, -0.5f); }},
      {GL_INVALID_ENUM, [] { glPixelStorei(GL_MAP_COLOR, 1); }},
      {GL_INVALID_ENUM, [] { glPixelTransferf(GL_ZOOM_X, 2); }},
      {GL_INVALID_ENUM, [] { setMap(GL_MAP_COLOR, {0}); }},
      {GL_INVALID_VALUE,
       [] {
         // Three entries are refused because maps looked up by index need a power of two.
         setMap(GL_PIXEL_MAP_I_TO_A, {0, 0, 0});
       }},
      {GL_INVALID_VALUE, [] { setMap(GL_PIXEL_MAP_S_TO_S, {}); }},
      {GL_INVALID_VALUE, [] { glPixelMapfv(GL_PIXEL_MAP_R_TO_R, -1, nullptr); }},
      {GL_OUT_OF_MEMORY,
       [] {
         const GLfloat value = 0;
         // At four bytes an entry this is 2^32 + 4 bytes, which wraps to 4 in 32 bits. A wrapped
         // size would be allocated without trouble and then overrun. R_TO_R takes sizes that are
         // no power of two, so the size itself is not refused first.
         glPixelMapfv(GL_PIXEL_MAP_R_TO_R, (1 << 30) + 1, &value);
       }},
      {GL_INVALID_OPERATION, [] { glReadBuffer(GL_BACK); }},
      {GL_INVALID_OPERATION, [] { glReadBuffer(GL_AUX0); }},
      {GL_INVALID_OPERATION, [] { glReadBuffer(GL_RIGHT); }},
      {GL_INVALID_ENUM, [] { glReadBuffer(GL_FRONT_AND_BACK); }},
  };
  for (size_t i = 0; i < std::size(cases); ++i) {
    cases[i].second();
    EXPECT_GL_ERROR(cases[i].first) << "case " << i;
    // Repeats the case between glBegin and glEnd, where GL_INVALID_OPERATION takes precedence over
    // the case's own error.
    glBegin(GL_POINTS);
    cases[i].second();
    glEnd();
    EXPECT_GL_ERROR(GL_INVALID_OPERATION) << "case " << i << " inside glBegin";
  }
  // Both still have their initial values, so none of the refused calls stored anything.
  EXPECT_EQ(stateOf(GL_PACK_ALIGNMENT), 4);
  EXPECT_EQ(stateOf(GL_READ_BUFFER), GL_FRONT);
}

TEST_F(PixelCommands, RoundWhatTheyStore) {
  open();
  // Halves round away from zero: 2.5 becomes 3, and the index offset -1.5 becomes -2. The flag is
  // not rounded: 0.25 counts as true because it is not zero.
  glPixelStoref(GL_UNPACK_ROW_LENGTH, 2.5f);
  glPixelStoref(GL_PACK_LSB_FIRST, 0.25f);
  glPixelTransferf(GL_INDEX_OFFSET, -1.5f);
  // Zoom is kept in steps of 1/2048: 2.0002 is 4096.4 steps and becomes 2, while -0.0003 is -0.6
  // steps and becomes -1/2048 rather than zero.
  glPixelZoom(2.0002f, -0.0003f);
  glReadBuffer(GL_LEFT);
  const std::pair<GLenum, GLfloat> expected[] = {
      {GL_UNPACK_ROW_LENGTH, 3}, {GL_PACK_ROW_LENGTH, 0},   {GL_PACK_LSB_FIRST, 1},
      {GL_UNPACK_LSB_FIRST, 0},  {GL_INDEX_OFFSET, -2},     {GL_ZOOM_X, 2},
      {GL_ZOOM_Y, -1 / 2048.0f}, {GL_READ_BUFFER, GL_LEFT},
  };
  for (const auto& [name, value] : expected) EXPECT_EQ(stateOf(name), value) << std::hex << name;
}

TEST_F(PixelCommands, ConvertMapsAndKeepTheOldOneWithoutMemory) {
  open();
  // Maps that yield indices are rounded and keep their sign; maps that yield colours are clamped
  // to 0 to 1.
  setMap(GL_PIXEL_MAP_I_TO_I, {1.5f, -1.5f});
  EXPECT_EQ(mapOf(GL_PIXEL_MAP_I_TO_I), (Floats{2, -2}));
  setMap(GL_PIXEL_MAP_A_TO_A, {-0.5f, 7, 0.5f});
  EXPECT_EQ(mapOf(GL_PIXEL_MAP_A_TO_A), (Floats{0, 1, 0.5f}));
  const GLushort shortMax = 0xFFFF;
  const GLuint words[] = {0xFFFFFFFF, 0x40000000};
  // The same 0xFFFF stays 65535 in a map that yields stencil indices, but is scaled to 1 in one
  // that yields a colour.
  glPixelMapusv(GL_PIXEL_MAP_S_TO_S, 1, &shortMax);
  glPixelMapusv(GL_PIXEL_MAP_G_TO_G, 1, &shortMax);
  glPixelMapuiv(GL_PIXEL_MAP_I_TO_B, 2, words);
  EXPECT_EQ(mapOf(GL_PIXEL_MAP_S_TO_S), Floats{65535});
  EXPECT_EQ(mapOf(GL_PIXEL_MAP_G_TO_G), Floats{1});

  zelhost::failCall(zelhost::Call::kGlobalAlloc);
  // Four entries do not fit the two stored, so memory is requested, and the old map may be given
  // up only once that has succeeded.
  setMap(GL_PIXEL_MAP_I_TO_B, {0, 0, 0, 0});
  EXPECT_GL_ERROR(GL_OUT_OF_MEMORY);
  EXPECT_EQ(mapOf(GL_PIXEL_MAP_I_TO_B), (Floats{1, 0.25f}));
}

// A null client pointer is never a valid image or map: nothing is read or written through it, while the
// arguments are still checked and feedback still sees the rectangle.
TEST_F(PixelCommands, ReadAndWriteNothingThroughANullPointer) {
  open();
  glClearColor(0, 0, 1, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  glRasterPos2i(-1, -1);
  glPixelZoom(8, 8);
  for (GLenum format : {GL_RGBA, GL_COLOR_INDEX, GL_DEPTH_COMPONENT}) {
    glDrawPixels(2, 2, format, GL_UNSIGNED_BYTE, nullptr);
    EXPECT_GL_ERROR(GL_NO_ERROR) << format;
  }
  glReadPixels(0, 0, 32, 32, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  EXPECT_GL_ERROR(GL_NO_ERROR);
  // The pair is refused even though nothing could be written.
  glReadPixels(0, 0, 1, 1, GL_RGBA, GL_BITMAP, nullptr);
  EXPECT_GL_ERROR(GL_INVALID_OPERATION);
  EXPECT_IMAGE(image(), Image(32, 32, kBlue));

  setMap(GL_PIXEL_MAP_R_TO_R, {0.25f, 0.5f});
  setMap(GL_PIXEL_MAP_I_TO_I, {3});
  glPixelMapfv(GL_PIXEL_MAP_R_TO_R, 4, nullptr);
  glPixelMapuiv(GL_PIXEL_MAP_I_TO_I, 2, nullptr);
  // Three is no power of two, so this size is refused despite the null pointer. The two calls
  // above have acceptable sizes and leave their maps alone.
  glPixelMapusv(GL_PIXEL_MAP_I_TO_R, 3, nullptr);
  EXPECT_GL_ERROR(GL_INVALID_VALUE);
  EXPECT_EQ(mapOf(GL_PIXEL_MAP_R_TO_R), (Floats{0.25f, 0.5f}));
  EXPECT_EQ(mapOf(GL_PIXEL_MAP_I_TO_I), Floats{3});
  GLubyte stipple[128] = {0x80};
  glPolygonStipple(stipple);
  glPolygonStipple(nullptr);
  // Overwrites the local copy, so that the bytes checked below can only come from the stored
  // pattern.
  std::fill(std::begin(stipple), std::end(stipple), 0xFF);
  glGetPolygonStipple(stipple);
  EXPECT_EQ(stipple[0], 0x80);
  EXPECT_EQ(stipple[1], 0);
  // Size zero with a null pointer raises no error either, and the map keeps its initial single
  // zero.
  glPixelMapfv(GL_PIXEL_MAP_G_TO_G, 0, nullptr);
  EXPECT_GL_ERROR(GL_NO_ERROR);
  EXPECT_EQ(mapOf(GL_PIXEL_MAP_G_TO_G), Floats{0});

  // Compiling copies client data into the list, so null has to be handled then as well as when the
  // list is called.
  glNewList(1, GL_COMPILE);
  glDrawPixels(2, 2, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  glPixelMapfv(GL_PIXEL_MAP_R_TO_R, 4, nullptr);
  glPixelMapusv(GL_PIXEL_MAP_I_TO_I, 2, nullptr);
  glEndList();
  glCallList(1);
  EXPECT_GL_ERROR(GL_NO_ERROR);
  EXPECT_IMAGE(image(), Image(32, 32, kBlue));
  EXPECT_EQ(mapOf(GL_PIXEL_MAP_R_TO_R), (Floats{0.25f, 0.5f}));
  EXPECT_EQ(mapOf(GL_PIXEL_MAP_I_TO_I), Floats{3});
}

TEST_F(PixelCommands, DrawOnlyWhenRenderingFromAValidPosition) {
  open();
  const Image block(2, 2, kRed);
  // A position outside the view volume is invalid, and drawing from it is dropped without an
  // error.
  glRasterPos2i(-1, 0);
  drawImage(block);

  GLfloat feedback[8] = {};
  // The buffer has to be given before feedback mode is entered.
  glFeedbackBuffer(std::size(feedback), GL_2D, feedback);
  glRasterPos2i(3, 5);
  glRenderMode(GL_FEEDBACK);
  drawImage(block);
  glCopyPixels(0, 0, 1, 1, GL_COLOR);
  // Leaving feedback mode returns the number of values written: two commands, each with a token, x
  // and y.
  EXPECT_EQ(glRenderMode(GL_RENDER), 6);
  EXPECT_EQ(Floats(feedback, feedback + 6), (Floats{GL_DRAW_PIXEL_TOKEN, 3, 5, GL_COPY_PIXEL_TOKEN, 3, 5}));
  // Still blank: the first block had no valid position, and feedback mode paints nothing.
  EXPECT_IMAGE(image(), Image(32, 32));
}

}  // namespace
