// Fog and the alpha and stencil tests, which spans, lines and single fragments must all agree about.
#include <cmath>

#include "raster/raster_test.h"

namespace {

using Fragments = RasterTest;

struct FogLaw {
  GLenum mode;
  double factor;  // Of the fragment's own colour, at eye distance 0.6 with start 0.2, end 1 and density 2.
};
// At distance 0.6 linear fog keeps (1 - 0.6) / (1 - 0.2) = 0.5, and the others exp(-2 * 0.6) and
// exp(-(2 * 0.6)^2). The end of 1 is GL's default, which neither test sets.
const FogLaw kFogLaws[] = {{GL_LINEAR, 0.4 / 0.8}, {GL_EXP, std::exp(-1.2)}, {GL_EXP2, std::exp(-1.44)}};

// Modulating red by a yellow texel leaves it red, so all variants expect one result. Fog mixed in
// before texturing would lose its blue, and linear fog applied twice would leave a quarter of the
// red, not half.
TEST_F(Fragments, AreFoggedOnceAndAfterTexturing) {
  useScreen(16);  // Where the pipeline's colours and the buffer's have different scales.
  open({}, 4, 3);
  const GLubyte yellow[] = {255, 255, 0};
  glTexImage1D(GL_TEXTURE_1D, 0, 3, 1, 0, GL_RGB, GL_UNSIGNED_BYTE, yellow);
  glTexParameteri(GL_TEXTURE_1D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  const GLfloat blue[] = {0, 0, 1, 1};
  glEnable(GL_FOG);
  glFogfv(GL_FOG_COLOR, blue);
  glFogf(GL_FOG_DENSITY, 2);
  glFogf(GL_FOG_START, 0.2f);
  setColor(kRed);

  for (const auto& [mode, factor] : kFogLaws) {
    glFogi(GL_FOG_MODE, mode);
    for (int variant = 0; variant < 8; ++variant) {
      // A row lies at one depth, so fog worked out at the vertices or at each pixel, as the hint
      // may choose, must agree.
      glHint(GL_FOG_HINT, variant & 1 ? GL_NICEST : GL_FASTEST);
      glShadeModel(variant & 2 ? GL_FLAT : GL_SMOOTH);
      (variant & 4 ? glEnable : glDisable)(GL_TEXTURE_1D);
      clearTo(kBlack);
      for (int y = 0; y < 3; ++y) coverRow(kEveryPipeline[y], y, 3, 0.6);
      EXPECT_IMAGE(image(), Image(4, 3).fill(0, 0, 3, 3, Color::fromUnit(factor, 0, 1 - factor)), 5)
          << "mode " << mode << ", variant " << variant;
    }
  }
}

TEST_F(Fragments, AddTheFogIndexInAnIndexBuffer) {
  useScreen(8);
  open({.colorIndex = true}, 4, 3);
  glEnable(GL_FOG);
  glFogf(GL_FOG_INDEX, 40);
  glFogf(GL_FOG_DENSITY, 2);
  glFogf(GL_FOG_START, 0.2f);
  glIndexi(100);

  for (const auto& [mode, factor] : kFogLaws) {
    glFogi(GL_FOG_MODE, mode);
    for (int variant = 0; variant < 4; ++variant) {
      glHint(GL_FOG_HINT, variant & 1 ? GL_NICEST : GL_FASTEST);
      glShadeModel(variant & 2 ? GL_FLAT : GL_SMOOTH);
      glClear(GL_COLOR_BUFFER_BIT);
      for (int y = 0; y < 3; ++y) {
        coverRow(kEveryPipeline[y], y, 3, 0.6);
        // Fog adds to an index instead of blending with it: linear gives 100 + 0.5 * 40 = 120,
        // GL_EXP about 128.
        EXPECT_NEAR(pixelValue(1, y), 100 + (1 - factor) * 40, 1)
            << "mode " << mode << ", variant " << variant;
      }
    }
  }
}

TEST_F(Fragments, PassTheAlphaAndStencilTestsAsTheirFunctionSays) {
  open({.stencil = 8}, 4, 3);
  for (const GLenum test : {GL_ALPHA_TEST, GL_STENCIL_TEST}) {
    glEnable(test);
    for (GLenum func = GL_NEVER; func <= GL_ALWAYS; ++func) {
      for (const int value : {99, 100, 101}) {
        // The reference and the fragment's alpha carry the same half step, so they are equal just
        // when value is 100.
        glAlphaFunc(func, 100.5f / 255);
        glStencilFunc(func, value, 0x7F);
        // The buffer holds 0xE4, or 228; the function's mask of 0x7F must strip the top bit for it
        // to compare as 100.
        glClearStencil(0x80 | 100);
        glClear(GL_COLOR_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
        glColor4f(1, 1, 1, (value + 0.5f) / 255);
        for (int y = 0; y < 3; ++y) coverRow(kEveryPipeline[y], y, 3);
        EXPECT_EQ(image().count(kWhite), compares(func, value, 100) ? 9 : 0)
            << test << " " << func << " " << value;
      }
    }
    glDisable(test);
  }
}

TEST_F(Fragments, ApplyTheStencilOperationOfTheirFate) {
  const struct {
    GLenum op;
    // Only bits set in the mask are written: 0x35 inverted is 0xCA, of which 0x0F admits the A,
    // hence 0x3A.
    int before, mask, after;
  } cases[] = {{GL_ZERO, 0x35, 0xF0, 0x05},  {GL_REPLACE, 0x35, 0xFF, 0x42}, {GL_INCR, 7, 0xFF, 8},
               {GL_INCR, 255, 0xFF, 255},    {GL_DECR, 7, 0xFF, 6},          {GL_DECR, 0, 0xFF, 0},
               {GL_INVERT, 0x35, 0x0F, 0x3A}};
  // The order matters: fate >= kDepthPasses takes in kNoDepthTest, since without a depth test a
  // fragment counts as passing it.
  enum Fate { kStencilFails, kDepthFails, kDepthPasses, kNoDepthTest };
  open({.depth = 16, .stencil = 8}, 40, 3);
  glEnable(GL_STENCIL_TEST);

  for (const Fate fate : {kStencilFails, kDepthFails, kDepthPasses, kNoDepthTest}) {
    (fate == kNoDepthTest ? glDisable : glEnable)(GL_DEPTH_TEST);
    glDepthFunc(fate == kDepthFails ? GL_NEVER : GL_ALWAYS);
    glStencilFunc(fate == kStencilFails ? GL_NEVER : GL_ALWAYS, 0x42, 0xFF);
    for (const auto& c : cases) {
      // glClear obeys the scissor and the stencil mask, so both are opened first, or values from
      // the previous case would survive.
      glDisable(GL_SCISSOR_TEST);
      glStencilMask(0xFF);
      glClearStencil(c.before);
      glClear(GL_COLOR_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
      glStencilMask(c.mask);
      glStencilOp(fate == kStencilFails ? c.op : GL_KEEP, fate == kDepthFails ? c.op : GL_KEEP,
                  fate >= kDepthPasses ? c.op : GL_KEEP);
      const int left = (&c - cases) % 2 * 2;  // Every other case runs under a mask.
      scissor(left, 0, 40, 3);
      for (int y = 0; y < 3; ++y) {
        coverRow(kEveryPipeline[y], y, 36);
        const std::vector<int> actual = {stencilAt(1, y), stencilAt(35, y), stencilAt(36, y)};
        // Column 1 lies outside the scissor when left is 2, column 35 is the last one drawn and
        // column 36 is just past the row.
        EXPECT_EQ(actual, (std::vector<int>{left ? c.before : c.after, c.after, c.before}))
            << "fate " << fate << ", case " << &c - cases << ", row " << y;
      }
      EXPECT_EQ(image().count(kWhite), fate >= kDepthPasses ? 3 * (36 - left) : 0);
    }
  }
}

TEST_F(Fragments, OfPolygonsThatFailTheAlphaTestLeaveDepthAlone) {
  open({.depth = 16}, 8, 1);
  glEnable(GL_DEPTH_TEST);
  glEnable(GL_ALPHA_TEST);
  glAlphaFunc(GL_GREATER, 0.5f);
  glBegin(GL_QUAD_STRIP);
  for (const int x : {0, 8}) {
    // The integer division is exact, as x is only 0 or 8. Alpha at the pixel centres is then 3.5 /
    // 8 = 0.4375 in column 3, which fails, and 0.5625 in column 4, which passes.
    glColor4f(1, 1, 1, x / 8);
    glVertex2i(x, 0);
    glVertex2i(x, 1);
  }
  glEnd();
  EXPECT_EQ(image().coverage(), Rows{"....####"});
  EXPECT_EQ(depthAt(3, 0), 1);
  EXPECT_EQ(depthAt(4, 0), 0);
}

TEST_F(Fragments, StencilClearKeepsToTheScissorAndTheWriteMask) {
  open({.stencil = 8}, 12, 4);
  glClearStencil(0x5A);
  glClear(GL_STENCIL_BUFFER_BIT);
  scissor(1, 1, 9, 2);
  glStencilMask(0xF0);
  glClearStencil(0xC3);
  glClear(GL_STENCIL_BUFFER_BIT);
  for (const auto& [x, y] : {std::pair{0, 1}, {10, 2}, {5, 0}, {5, 3}}) EXPECT_EQ(stencilAt(x, y), 0x5A);
  // The high four bits come from 0xC3 and the low four stay from 0x5A, which makes 0xCA.
  for (const auto& [x, y] : {std::pair{1, 1}, {9, 2}}) EXPECT_EQ(stencilAt(x, y), 0xCA);
}

}  // namespace
