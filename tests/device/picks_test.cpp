// What goes to the chip and what stays in software.

#include <array>

#include "device/chip_test.h"

namespace {

using PicksTest = ChipTest;

// Repeats four rows of one byte each over the whole 32 by 32 pattern. A spoiled row gets 0x0F
// instead: with 4, the fifth row breaks the repetition of rows[0]. The default of -1 matches no
// row.
void setStipple(const std::array<GLubyte, 4>& rows, int spoiledRow = -1) {
  GLubyte pattern[32 * 4];
  for (int i = 0; i < 32 * 4; ++i) pattern[i] = i / 4 == spoiledRow ? 0x0F : rows[i / 4 % 4];
  glPolygonStipple(pattern);
  glEnable(GL_POLYGON_STIPPLE);
}

TEST_F(PicksTest, TheChipGetsExactlyWhatItCanDraw) {
  struct Case {
    const char* name;
    void (*set)();
    bool triangles, lines;
    Format format = kChipFormat;
  };
  // Static, since the cases are plain function pointers whose lambdas cannot capture, and since GL
  // keeps these addresses after the call.
  static GLfloat feedback[64];
  static GLuint hits[16];
  const Case kCases[] = {
      {"plain", [] {}, true, true},
      {"aliased lines", [] { glDisable(GL_LINE_SMOOTH); }, true, false},
      {"wide lines", [] { glLineWidth(2); }, true, false},
      {"line stipple", [] { glEnable(GL_LINE_STIPPLE); }, true, false},
      {"smooth polygons", [] { glEnable(GL_POLYGON_SMOOTH); }, false, true},
      {"a stipple of the chip's",
       [] {
         setStipple({0xAA, 0x55, 0xAA, 0x55});
       },
       true, true},
      {"another stipple",
       [] {
         // 0xF0 differs between its two halves of four pixels, while the bytes of the accepted
         // pattern repeat within them.
         setStipple({0xF0, 0x55, 0xAA, 0x55});
       },
       false, true},
      {"a stipple that does not repeat",
       [] {
         setStipple({0xAA, 0x55, 0xAA, 0x55}, 4);
       },
       false, true},
      {"vertex fog", [] { glEnable(GL_FOG); }, true, true},
      {"fragment fog", [] { glEnable(GL_FOG), glHint(GL_FOG_HINT, GL_NICEST); }, false, false},
      {"stencil without a buffer", [] { glEnable(GL_STENCIL_TEST); }, true, true},
      {"stencil",
       [] { glEnable(GL_STENCIL_TEST); },
       false,
       false,
       {.doubleBuffer = true, .depth = 24, .stencil = 8}},
      {"24-bit depth unused", [] {}, true, true, {.doubleBuffer = true, .depth = 24}},
      {"24-bit depth", [] { glEnable(GL_DEPTH_TEST); }, false, false, {.doubleBuffer = true, .depth = 24}},
      {"depth never", [] { glEnable(GL_DEPTH_TEST), glDepthFunc(GL_NEVER); }, false, false},
      {"depth never without a buffer",
       [] { glEnable(GL_DEPTH_TEST), glDepthFunc(GL_NEVER); },
       true,
       true,
       {.doubleBuffer = true}},
      {"both faces culled", [] { glEnable(GL_CULL_FACE), glCullFace(GL_FRONT_AND_BACK); }, false, true},
      {"colour mask", [] { glColorMask(GL_TRUE, GL_FALSE, GL_TRUE, GL_TRUE); }, false, false},
      {"no buffer", [] { glDrawBuffer(GL_NONE); }, false, false},
      {"front", [] { glDrawBuffer(GL_FRONT); }, false, false},
      {"front and back", [] { glDrawBuffer(GL_FRONT_AND_BACK); }, false, false},
      {"feedback", [] { glFeedbackBuffer(64, GL_2D, feedback), glRenderMode(GL_FEEDBACK); }, false, false},
      {"selection", [] { glSelectBuffer(16, hits), glRenderMode(GL_SELECT); }, false, false},
  };
  // Draws the same three vertices in immediate mode and from arrays. As lines that is one separate
  // line, the odd vertex being ignored, and two of a strip, so 3 in all. As triangles it is one
  // and one, so 2.
  const auto draw = [](GLenum single, GLenum strip) {
    return [=] {
      drawVertices(single, {{1, 1}, {5, 1}, {1, 5}}), drawArray(strip, {{1, 1}, {5, 1}, {1, 5}});
    };
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    open(c.format, 8, 8);
    // Set before the push, so that lines qualify for the chip again after the pop.
    glEnable(GL_LINE_SMOOTH);
    glPushAttrib(GL_ALL_ATTRIB_BITS);
    // The chip has already drawn both kinds when the state changes, so an earlier choice that is
    // wrongly kept would be noticed.
    draw(GL_LINES, GL_TRIANGLE_STRIP)();
    c.set();
    EXPECT_EQ(linesOnChip(draw(GL_LINES, GL_LINE_STRIP)), c.lines ? 3 : 0);
    EXPECT_EQ(trianglesOnChip(draw(GL_TRIANGLES, GL_TRIANGLE_STRIP)), c.triangles ? 2 : 0);

    // The render mode belongs to no attribute group, so glPopAttrib would leave feedback or
    // selection on.
    glRenderMode(GL_RENDER);
    glPopAttrib();
    EXPECT_EQ(trianglesOnChip(draw(GL_TRIANGLES, GL_TRIANGLE_STRIP)), 2);
    EXPECT_EQ(linesOnChip(draw(GL_LINES, GL_LINE_STRIP)), 3);
  }
}

TEST_F(PicksTest, TheFrontBufferOfADoubleBufferedWindowIsWhereTheWindowIs) {
  open(kChipFormat);
  drawRect(0, 0, 4, 4, kRed);
  // Brings the red square to the front, where the green one then joins it. The blue one goes to
  // the back buffer alone and must not show on the screen.
  window().present();
  glDrawBuffer(GL_FRONT);
  drawRect(8, 8, 4, 4, kGreen);
  glDrawBuffer(GL_BACK);
  drawRect(16, 16, 4, 4, kBlue);
  glReadBuffer(GL_FRONT);
  const Image front = Image(kSize, kSize).fill(0, 0, 4, 4, kRed).fill(8, 8, 4, 4, kGreen);
  EXPECT_IMAGE(readPixels(0, 0, kSize, kSize), front);
  EXPECT_IMAGE(window().onScreen(), front);
  // Green went only to the front, so it is missing here, while red is still in place after the
  // present.
  EXPECT_IMAGE(image(), Image(kSize, kSize).fill(0, 0, 4, 4, kRed).fill(16, 16, 4, 4, kBlue));
}

TEST_F(PicksTest, WithThePrimaryPitchTheChipDrawsToTheVisibleFront) {
  boot({.registry = {{kDeviceKey, "User3D.ForcePrimaryPitch", 1}}});
  open();
  // The window starts at column 37, so the cover hides its columns from 16 on.
  const HWND cover = createPlainWindow({.width = 16, .height = kSize, .x = 37 + 16});
  // Taken with the cover in place, so that the expected picture includes the cover's own pixels.
  const Image covered = window().onScreen();
  glEnable(GL_LINE_SMOOTH);
  EXPECT_GT(trianglesOnChip([] { drawRect(4, 4, 24, 8, kRed); }), 0);
  // The line runs from column 20 to 30, wholly under the cover, so none of it needs the chip.
  EXPECT_EQ(linesOnChip([] { drawVertices(GL_LINES, {{20, 20.5f}, {30, 20.5f}}); }), 0);
  // The square spans columns 4 to 27, of which the 12 before column 16 are visible.
  EXPECT_IMAGE(image(), Image(covered).fill(4, 4, 12, 8, kRed));
  DestroyWindow(cover);
}

TEST_F(PicksTest, ABitmapIsDrawnInSoftware) {
  const TestBitmap& bitmap = addBitmap({.depth = 16}, 8, 8);
  glEnable(GL_DEPTH_TEST);
  EXPECT_EQ(trianglesOnChip([] { drawArray(GL_TRIANGLE_STRIP, bandStrip(6)); }), 0);
  drawArray(GL_LINE_STRIP, {{0.5f, 6.5f}, {4.5f, 6.5f}});
  // Drawing into a bitmap need not be complete until glFinish returns, so it comes before the
  // pixels are looked at.
  glFinish();
  EXPECT_IMAGE(bitmap.image(), Image(8, 8).fill(0, 0, 2, 4, kWhite).fill(0, 6, 4, 1, kWhite), 0, 2);
}

TEST_F(PicksTest, SoftwareClipsToAScissorBoxOppositeTheViewport) {
  open();
  // The viewport takes rows 0 to 15 and the scissor box rows 16 to 31. They share no pixel, so the
  // clip region is empty and the window must stay blank.
  glViewport(0, 0, kSize, kSize / 2);
  glEnable(GL_SCISSOR_TEST);
  glScissor(0, kSize / 2, kSize, kSize / 2);
  drawRect(0, 0, kSize, kSize, kRed);
  EXPECT_IMAGE(image(), Image(kSize, kSize));
}

// The windows start at columns 32, 33, 34 and 35 and have as many different heights, so every
// offset within a pattern of four pixels occurs. The pattern must follow the window's lower left
// corner all the same.
TEST_F(PicksTest, ChipStipplesStayAnchoredToTheWindow) {
  for (const int size : {8, 9, 10, 11}) {
    closeAll();
    addWindow(kChipFormat, {.width = size, .height = size, .x = 24 + size});
    setStipple({0x88, 0, 0x22, 0});
    Image expected(size, size);
    for (int y = 0; y < size; y += 2) {
      // 0x88 sets columns 0 and 4 of its rows and 0x22 columns 2 and 6, so the first column equals
      // the row modulo 4: 0 in row 0 and 2 in row 2.
      for (int x = y % 4; x < size; x += 4) expected.at(x, y) = kRed;
    }
    EXPECT_EQ(trianglesOnChip([&] { drawRect(0, 0, size, size, kRed); }), 2);
    EXPECT_IMAGE(image(), expected);
  }
}

}  // namespace
