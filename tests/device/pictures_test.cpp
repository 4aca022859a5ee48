// The chip's pictures: the same as software's, within rounding.

#include <cmath>

#include "device/chip_test.h"

namespace {

using PicturesTest = ChipTest;

// Two triangles that pass through each other. The second is clockwise, and leaves the window.
void drawCrossingTriangles() {
  // Corners off the pixel grid, with a different colour, alpha and depth at each, make every
  // interpolated value vary across the picture.
  drawVertices(GL_TRIANGLES, {{1.2f, 2.3f, 0.1f, 1, 0, 0, 1},
                              {30.1f, 5.7f, 0.9f, 0, 1, 0, 0.1f},
                              {9.4f, 29.8f, 0.5f, 0, 0, 1, 0.6f},
                              {-6.3f, 9.1f, 0.8f, 1, 1, 0, 0.9f},
                              {27.6f, 30.2f, 0.3f, 0, 1, 1, 0.2f},
                              {24.7f, 0.9f, 0.2f, 1, 0.2f, 1, 0.7f}});
}

// The grey has unequal channels and an alpha of its own, so that mixed-up channels or destination
// alpha show in the blended result.
void clearToGrey() {
  glClearColor(0.25f, 0.5f, 0.75f, 0.4f);
  glClear(GL_COLOR_BUFFER_BIT);
}

// A ring of 96 triangles, whose outer edge leaves the window when the radius is above 16.
std::vector<TestVertex> ring(float radius) {
  std::vector<TestVertex> strip;
  for (int i = 0; i < 98; ++i) {
    // The division is an integer one, so both vertices of a pair share an angle, the even one on
    // the inner radius of 6 and the odd one outside. The last pair, 96 and 97, gets 48 * 2 * pi /
    // 48, a full turn, which closes the ring.
    const float angle = i / 2 * 2 * M_PI / 48, distance = i % 2 ? radius : 6;
    strip.push_back({16 + distance * std::cos(angle), 16 + distance * std::sin(angle), 0.5f, i / 97.f,
                     float(i % 2), 0.5f});
  }
  return strip;
}

void lightFromTheFront() {
  const GLfloat red[] = {1, 0, 0, 1}, green[] = {0, 1, 0, 1};
  glEnable(GL_LIGHTING);
  glEnable(GL_LIGHT0);
  // Emission does not depend on the light, so the colour alone tells which material was used: red
  // for the front, green for the back. The green shows only with two-sided lighting.
  glMaterialfv(GL_FRONT, GL_EMISSION, red);
  glMaterialfv(GL_BACK, GL_EMISSION, green);
}

TEST_F(PicturesTest, EveryScreenAndDepthFormat) {
  // The tolerance is 255 / 3 = 85 for a channel of two bits, and 255 / 31, rounded up to 9, for
  // one of five bits.
  struct Case {
    int screen, depth, tolerance;
  };
  // One step of the narrowest channel.
  constexpr Case kCases[] = {{8, 0, 85}, {15, 16, 9}, {16, 16, 9}, {24, 0, 1}, {32, 16, 1}, {32, 32, 1}};
  for (const auto& [screen, depth, tolerance] : kCases) {
    SCOPED_TRACE(testing::Message() << screen << " bits, depth " << depth);
    boot({.screenDepth = screen});
    // In the formats without depth the test has no effect, and the second triangle simply covers
    // the first.
    const auto scene = [] { glEnable(GL_DITHER), glEnable(GL_DEPTH_TEST), drawCrossingTriangles(); };
    expectSameOnChipAndInSoftware({.depth = depth}, scene, tolerance, 1);
  }
}

TEST_F(PicturesTest, DithersAFlatColorToItsMean) {
  boot({.screenDepth = 16});
  open(kChipFormat);
  glEnable(GL_DITHER);
  // The 4 by 4 square holds each place of the dither pattern once. Seven of its pixels must be 11
  // and nine 10, which makes 77 + 90 = 167.
  glColor3ub(86, 0, 0);  // 10 and 7/16 in five bits
  glRectf(0, 0, 4, 4);
  uint32_t sum = 0;
  // Red is the top five bits of a 16-bit pixel.
  for (int i = 0; i < 16; ++i) sum += pixelValue(i % 4, i / 4) >> 11;
  EXPECT_EQ(sum, 16 * 10 + 7u);
}

TEST_F(PicturesTest, TriangleStates) {
  // The first crossing triangle is counterclockwise and the second clockwise. Culling the back
  // leaves the first, while culling the front, or calling clockwise the front, leaves the second.
  // Back-face modes and materials likewise touch only the second.
  const std::pair<const char*, void (*)()> kStates[] = {
      {"flat", [] { glShadeModel(GL_FLAT); }},
      {"cull back", [] { glEnable(GL_CULL_FACE); }},
      {"cull front", [] { glEnable(GL_CULL_FACE), glCullFace(GL_FRONT); }},
      {"cull clockwise", [] { glEnable(GL_CULL_FACE), glFrontFace(GL_CW); }},
      {"outlined back faces", [] { glPolygonMode(GL_BACK, GL_LINE); }},
      {"culled outlines", [] { glPolygonMode(GL_BACK, GL_LINE), glEnable(GL_CULL_FACE); }},
      {"scissor", [] { glEnable(GL_SCISSOR_TEST), glScissor(5, 7, 13, 11); }},
      {"large viewport", [] { glViewport(-20, -10, 70, 60); }},
      {"fog", [] { glEnable(GL_FOG); }},
      {"flat fog", [] { glEnable(GL_FOG), glShadeModel(GL_FLAT); }},
      {"two-sided", [] { lightFromTheFront(), glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, 1); }},
  };
  for (const auto& [name, set] : kStates) {
    SCOPED_TRACE(name);
    expectSameOnChipAndInSoftware(
        {}, [set] { set(), drawCrossingTriangles(); }, 2);
  }
}

TEST_F(PicturesTest, Strips) {
  // The ring runs counterclockwise and faces the front, so culling back faces must remove nothing.
  // Every other triangle of a strip has its vertices in reverse order, and a slip in that
  // alternation would lose half of the ring.
  const std::pair<const char*, void (*)()> kScenes[] = {
      {"culling", [] { glEnable(GL_CULL_FACE), drawArray(GL_TRIANGLE_STRIP, ring(15)); }},
      {"clipped", [] { glEnable(GL_CULL_FACE), drawArray(GL_TRIANGLE_STRIP, ring(17)); }},
      {"flat", [] { glShadeModel(GL_FLAT), drawArray(GL_TRIANGLE_STRIP, ring(15)); }},
      {"lit", [] { lightFromTheFront(), drawArray(GL_TRIANGLE_STRIP, ring(15)); }},
      {"two-sided",
       [] {
         // Calling clockwise the front turns the whole ring into back faces, which must then come
         // out green.
         lightFromTheFront(), glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, 1), glFrontFace(GL_CW);
         drawArray(GL_TRIANGLE_STRIP, ring(15));
       }},
      {"immediate",
       [] {
         glEnable(GL_CULL_FACE);
         // Sends the vertices of the culling case one by one instead of from an array, and must
         // give the same ring.
         glBegin(GL_TRIANGLE_STRIP);
         for (const TestVertex& v : ring(15)) glColor4fv(&v.r), glVertex3fv(&v.x);
         glEnd();
       }},
  };
  for (const auto& [name, scene] : kScenes) {
    SCOPED_TRACE(name);
    expectSameOnChipAndInSoftware({}, scene, 2);
  }
}

// Each case fills one cell of the window, over the same background.
void drawCells(int cases, const std::function<void(int)>& set) {
  clearToGrey();
  for (int i = 0; i < cases; ++i) {
    set(i);
    // Cells are three pixels apart, ten to a row, and the squares are two wide: case 71 lands at
    // column 3, row 22. Starting at row 1 keeps the bottom row as background, including the corner
    // pixel that the check for a blank scene compares with.
    drawRect(i % 10 * 3, i / 10 * 3 + 1, 2, 2, {200, 100, 50, 180});
  }
}

TEST_F(PicturesTest, EveryBlendFunctionAndLogicOp) {
  static constexpr GLenum kSources[] = {GL_ZERO,
                                        GL_ONE,
                                        GL_DST_COLOR,
                                        GL_ONE_MINUS_DST_COLOR,
                                        GL_SRC_ALPHA,
                                        GL_ONE_MINUS_SRC_ALPHA,
                                        GL_DST_ALPHA,
                                        GL_ONE_MINUS_DST_ALPHA,
                                        GL_SRC_ALPHA_SATURATE};
  static constexpr GLenum kDests[] = {GL_ZERO,      GL_ONE,
                                      GL_SRC_COLOR, GL_ONE_MINUS_SRC_COLOR,
                                      GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA,
                                      GL_DST_ALPHA, GL_ONE_MINUS_DST_ALPHA};
  const auto blends = [] {
    glEnable(GL_BLEND);
    // The quotient walks the nine sources and the remainder the eight destinations, so 72 cells
    // cover each pair once: cell 71 takes the last of both.
    drawCells(9 * 8, [](int i) { glBlendFunc(kSources[i / 8], kDests[i % 8]); });
  };
  expectSameOnChipAndInSoftware({}, blends, 2);
  // Without alpha in the buffer, destination alpha counts as one, so the factors that use it need
  // a second run to be told from constants.
  expectSameOnChipAndInSoftware({.alpha = true}, blends, 2);

  const auto logicOps = [] {
    glEnable(GL_BLEND);  // gives way to the logic op
    // These factors would turn every cell black if blending were still applied.
    glBlendFunc(GL_ZERO, GL_ZERO);
    glEnable(GL_COLOR_LOGIC_OP);
    // The sixteen logic ops have consecutive values from GL_CLEAR on.
    drawCells(16, [](int i) { glLogicOp(GL_CLEAR + i); });
  };
  expectSameOnChipAndInSoftware({}, logicOps, 0);
}

TEST_F(PicturesTest, EveryAlphaAndDepthFunction) {
  open(kChipFormat);
  Image expected(kSize, kSize);
  for (int func = 0; func < 8; ++func) {
    // The low bits of a function say whether less, equal and greater pass.
    for (int relation = 0; relation < 3; ++relation) {
      glEnable(GL_ALPHA_TEST);
      // The reference equals a byte alpha of 100 exactly, and the squares have 99, 100 and 101:
      // less, equal and greater.
      glAlphaFunc(GL_NEVER + func, 100.f / 255);
      drawRect(func, relation, 1, 1, {255, 0, 0, 99 + relation});
      glDisable(GL_ALPHA_TEST);

      glEnable(GL_DEPTH_TEST);
      glDepthFunc(GL_ALWAYS);
      // Lays down a depth of 0.5 in the background's own colour, to be tested against 0.25, 0.5
      // and 0.75. Where the test fails, the pixel therefore looks untouched.
      drawRect(func, 8 + relation, 1, 1, kBlack, 0.5f);
      glDepthFunc(GL_NEVER + func);
      drawRect(func, 8 + relation, 1, 1, kGreen, 0.25f * (1 + relation));
      glDisable(GL_DEPTH_TEST);
      // GL_LEQUAL is function 3, or binary 011, so relations 0 and 1 pass and relation 2 fails.
      if (func >> relation & 1)
        expected.fill(func, relation, 1, 1, kRed).fill(func, 8 + relation, 1, 1, kGreen);
    }
  }
  EXPECT_IMAGE(image(), expected);
}

TEST_F(PicturesTest, SoftwareReadsTheChipsDepths) {
  for (const int depth : {16, 32}) {
    open({.doubleBuffer = true, .depth = depth});
    glEnable(GL_DEPTH_TEST);
    drawRect(0, 0, 8, 8, kRed, 0.25f);
    glDepthMask(GL_FALSE);
    // Nearer, so it passes and changes the colour, but with the mask off the depth read below must
    // still be 0.25.
    drawRect(0, 0, 8, 8, kGreen, 0.125f);
    GLfloat z = 0;
    glReadPixels(7, 7, 1, 1, GL_DEPTH_COMPONENT, GL_FLOAT, &z);
    EXPECT_NEAR(z, 0.25f, 1e-4f);
    EXPECT_COLOR(pixel(7, 7), kGreen);
  }
}

TEST_F(PicturesTest, SmoothLinesAddTheirCoverage) {
  open(kChipFormat);
  glEnable(GL_LINE_SMOOTH);
  drawRect(0, 0, 4, 8, kBlue);
  // The line is one pixel wide and centred on the edge between rows 3 and 4, so it covers half of
  // each, which gives 128. Over the blue square that is added, and the blue stays at 255.
  drawVertices(GL_LINES, {{2, 4, 0.5f, 1, 0, 0}, {6, 4, 0.5f, 1, 0, 0}});
  Image expected = Image(kSize, kSize).fill(0, 0, 4, 8, kBlue);
  EXPECT_IMAGE(image(), expected.fill(2, 3, 2, 2, {128, 0, 255}).fill(4, 3, 2, 2, {128, 0, 0}), 1);

  // A slanted line adds up to its area, and to the mean of its ends' colours.
  glClear(GL_COLOR_BUFFER_BIT);
  drawArray(GL_LINE_STRIP, {{2, 3, 0.5f, 1, 0, 0}, {26, 13, 0.5f, 1, 1, 0}});
  const Image slanted = image();
  double red = 0, green = 0;
  for (int i = 0; i < kSize * kSize; ++i) {
    red += slanted.at(i % kSize, i / kSize).r / 255.0;
    green += slanted.at(i % kSize, i / kSize).g / 255.0;
  }
  // The line is the square root of 24 * 24 + 10 * 10 = 26 pixels long and one wide, so the red
  // coverage sums to 26. Green rises from 0 to 1 along it and sums to half of that.
  EXPECT_NEAR(red, 26, 0.5);
  EXPECT_NEAR(green, 13, 0.5);
}

// Along the axes both measure the area of the line's rectangle in each pixel, so they agree to rounding.
// Slanted, they weigh the fringe differently, but by far less than a line half a pixel off would show.
TEST_F(PicturesTest, SmoothLinesLieOnTheRowsThatSoftwareGivesThem) {
  const auto lines = [](std::vector<TestVertex> vertices) {
    return [=] {
      glEnable(GL_LINE_SMOOTH);
      glEnable(GL_BLEND);
      // Software puts coverage into alpha, so it takes this blend function to add the line in
      // proportion to its coverage.
      glBlendFunc(GL_SRC_ALPHA, GL_ONE);
      drawArray(GL_LINES, vertices);
    };
  };
  // The line at 9.25 spans 8.75 to 9.75, which leaves a quarter to row 8 and three quarters to row
  // 9. It also runs from right to left.
  expectSameOnChipAndInSoftware({},
                                lines({{2.5f, 4.5f},
                                       {20.5f, 4.5f},
                                       {28, 9.25f},
                                       {3, 9.25f},
                                       {6.75f, 12.5f},
                                       {6.75f, 30.5f},
                                       {20, 14},
                                       {20, 29}}),
                                2);

  const auto slanted = lines({{9.5f, 20.5f}, {18.5f, 29.5f}, {3.5f, 2.5f}, {25.5f, 12.5f}});
  EXPECT_IMAGE(render({}, true, slanted), render({}, false, slanted), 64);
}

// A flat line takes the colour of its second vertex, so the white of the first vertices never
// shows. Lines centred on a row cover it fully, which makes the colours exact. The blue one runs
// past the window's edge and still counts as one.
TEST_F(PicturesTest, FlatLinesTakeTheColorOfTheirEnds) {
  open(kChipFormat);
  glEnable(GL_LINE_SMOOTH);
  glShadeModel(GL_FLAT);
  EXPECT_EQ(linesOnChip([] {
              drawArray(GL_LINE_STRIP, {{0, 0.5f}, {4, 0.5f, 0.5f, 1, 0, 0}, {8, 0.5f, 0.5f, 0, 1, 0}});
              drawVertices(GL_LINES, {{0, 2.5f}, {40, 2.5f, 0.5f, 0, 0, 1}});
            }),
            3);
  EXPECT_IMAGE(
      image(),
      Image(kSize, kSize).fill(0, 0, 4, 1, kRed).fill(4, 0, 4, 1, kGreen).fill(0, 2, kSize, 1, kBlue));
}

}  // namespace
