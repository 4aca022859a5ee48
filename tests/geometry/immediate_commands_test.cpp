// The attribute commands' conversions, and what glClear and glFinish do besides the obvious.

#include <array>
#include <climits>
#include <functional>

#include "support/gl_test.h"

namespace {

using ImmediateCommands = GlTest;

TEST_F(ImmediateCommands, ConvertAttributesAndFillInWhatIsNotGiven) {
  open();
  struct Case {
    std::function<void()> command;
    GLenum query;
    std::array<GLfloat, 4> expected;
  };
  const GLshort shorts[] = {SHRT_MAX, SHRT_MIN, 0, 4};
  // Unsigned integers are divided by their maximum: 13107 / 65535 is 0.2. Signed ones become (2 *
  // c + 1) / (2^n - 1), so that zero gives 1 / 255 for a byte and both extremes reach exactly -1
  // and 1. Texture coordinates and indices are not scaled, and colours such as 2 and -3 are stored
  // unclamped. The raster position is divided by w.
  const Case cases[] = {
      {[] { glColor4us(65535, 0, 13107, 0); }, GL_CURRENT_COLOR, {1, 0, 0.2f, 0}},
      {[] { glColor3ub(255, 0, 51); }, GL_CURRENT_COLOR, {1, 0, 0.2f, 1}},
      {[] { glColor3b(-128, 127, 0); }, GL_CURRENT_COLOR, {-1, 1, 1 / 255.0f, 1}},
      {[] { glColor4i(INT_MIN, INT_MAX, 0, 1 << 30); }, GL_CURRENT_COLOR, {-1, 1, 0, 0.5f}},
      {[] { glColor3ui(UINT_MAX, 1u << 31, 0); }, GL_CURRENT_COLOR, {1, 0.5f, 0, 1}},
      {[] { glColor4d(2, -3, 0.5, 4); }, GL_CURRENT_COLOR, {2, -3, 0.5f, 4}},
      {[] { glNormal3b(127, 0, -128); }, GL_CURRENT_NORMAL, {1, 1 / 255.0f, -1}},
      {[&] { glNormal3sv(shorts); }, GL_CURRENT_NORMAL, {1, -1, 1 / 65535.0f}},
      {[&] { glTexCoord4sv(shorts); }, GL_CURRENT_TEXTURE_COORDS, {32767, -32768, 0, 4}},
      {[] { glTexCoord3d(1, 2, 3); }, GL_CURRENT_TEXTURE_COORDS, {1, 2, 3, 1}},
      {[] { glTexCoord1i(3); }, GL_CURRENT_TEXTURE_COORDS, {3, 0, 0, 1}},
      {[] { glIndexub(200); }, GL_CURRENT_INDEX, {200}},
      {[] { glIndexs(-2); }, GL_CURRENT_INDEX, {-2}},
      {[] { glEdgeFlag(0); }, GL_EDGE_FLAG, {0}},
      {[] { glEdgeFlag(2); }, GL_EDGE_FLAG, {1}},
      {[] { glRasterPos2s(4, 8); }, GL_CURRENT_RASTER_POSITION, {4, 8, 0, 1}},
      {[] { glRasterPos4d(4, 8, 1, 2); }, GL_CURRENT_RASTER_POSITION, {2, 4, 0.5f, 2}},
  };
  for (size_t i = 0; i < std::size(cases); ++i) {
    cases[i].command();
    // Zeroed because normals, indices and edge flags return fewer than four values, and all four
    // are compared.
    std::array<GLfloat, 4> actual = {};
    glGetFloatv(cases[i].query, actual.data());
    for (int c = 0; c < 4; ++c) EXPECT_NEAR(actual[c], cases[i].expected[c], 2e-6) << "case " << i;
  }
}

TEST_F(ImmediateCommands, ClearOnlyTheDrawBuffersAndOnlyWhileRendering) {
  open({.doubleBuffer = true});
  const auto clearTo = [](GLenum buffer, GLfloat red, GLfloat green, GLbitfield mask = GL_COLOR_BUFFER_BIT) {
    glDrawBuffer(buffer);
    glClearColor(red, green, 0, 1);
    glClear(mask);
  };
  const auto colorOf = [](GLenum buffer) {
    glReadBuffer(buffer);
    return readPixels(3, 3, 1, 1).at(0, 0);
  };

  clearTo(GL_FRONT_AND_BACK, 1, 0);
  clearTo(GL_FRONT, 0, 1, GL_COLOR_BUFFER_BIT | GL_ACCUM_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
  // This clear and the two after it would leave yellow where they took effect. With no draw buffer
  // there is nothing to clear, a mask with an invalid bit must clear nothing at all, and in
  // selection mode clears are ignored.
  clearTo(GL_NONE, 1, 1);
  clearTo(GL_BACK, 1, 1, GL_COLOR_BUFFER_BIT | GL_CURRENT_BIT);
  EXPECT_GL_ERROR(GL_INVALID_VALUE);

  GLuint hits[4];
  glSelectBuffer(4, hits);
  glRenderMode(GL_SELECT);
  clearTo(GL_BACK, 1, 1);
  glRenderMode(GL_RENDER);
  // Green is from the clear of the front buffer alone, red from the first clear of both.
  EXPECT_COLOR(colorOf(GL_FRONT), kGreen);
  EXPECT_COLOR(colorOf(GL_BACK), kRed);
}

TEST_F(ImmediateCommands, FinishSwapsOnlyForTheRuntime) {
  open({.doubleBuffer = true});
  window().present();
  glColor3f(1, 0, 0);
  glRecti(0, 0, 32, 32);
  glFinish();
  // The rectangle went to the back buffer, and glFinish must not bring it to the screen.
  EXPECT_COLOR(window().onScreen().at(5, 5), kBlack);
  SwapBuffers(window().dc());
  EXPECT_COLOR(window().onScreen().at(5, 5), kRed);
}

TEST_F(ImmediateCommands, RefuseToRunInsideAPrimitive) {
  open();
  // The clear without bits and the empty bitmap would have nothing to do, but they must still
  // report the error.
  const std::function<void()> commands[] = {
      [] { glFlush(); },
      [] { glFinish(); },
      [] { glClear(0); },
      [] { glRasterPos2i(0, 0); },
      [] { glBitmap(0, 0, 0, 0, 1, 1, nullptr); },
  };
  for (const auto& command : commands) {
    glBegin(GL_POINTS);
    command();
    glEnd();
    // Checked after glEnd, because glGetError is itself not allowed inside a primitive.
    EXPECT_GL_ERROR(GL_INVALID_OPERATION);
  }
  glBitmap(-1, 8, 0, 0, 0, 0, nullptr);
  EXPECT_GL_ERROR(GL_INVALID_VALUE);
}

}  // namespace
