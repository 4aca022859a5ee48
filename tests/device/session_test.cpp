// Random runs of state changes, primitives and pixel work, which cross between the chip and software all
// the time. A register left stale or a wait left out shows as a picture unlike that of software alone.

#include <array>
#include <random>

#include "device/chip_test.h"

namespace {

// Draws only whole pixels in pure colours at a few distinct depths, so that rounding plays no part.
class Session {
 public:
  // The seed fixes the whole run, so two sessions with the same seed issue the same calls.
  explicit Session(unsigned seed) : random_(seed) {}

  void run() {
    // Makes a point cover the same 8 by 8 pixels as the squares drawn from triangles.
    glPointSize(8);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    // Every step changes some state, but only about half of them draw a square, so several changes
    // can pile up between two primitives.
    for (int step = 0; step < 40; ++step) {
      if (below(30) == 0) loseTheFrame();
      changeState();
      if (below(4) == 0) changeTexture();
      if (below(2) == 0) drawSquare();
      if (below(6) == 0) touchPixels();
    }
  }

 private:
  int below(int limit) { return random_() % limit; }
  GLenum oneOf(std::initializer_list<GLenum> choices) { return choices.begin()[below(choices.size())]; }
  std::array<GLfloat, 4> color() { return {GLfloat(below(2)), GLfloat(below(2)), GLfloat(below(2)), 1}; }
  // Corners stay at or below 23, so a square of eight pixels fits into the window.
  std::array<int, 2> corner() { return {below(ChipTest::kSize - 8), below(ChipTest::kSize - 8)}; }

  // Textures must come back by themselves; the buffers are the application's to clear.
  static void loseTheFrame() {
    // Completes pending drawing while its surfaces still exist.
    glFinish();
    zelhost::loseSurfaces();
    // The clear has to reach every pixel whatever the session has set, and the session's state
    // must be as before afterwards. The software run makes the same clear, so both go on from
    // equal buffers.
    glPushAttrib(GL_ALL_ATTRIB_BITS);
    glDisable(GL_SCISSOR_TEST), glDepthMask(true), glColorMask(true, true, true, true);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glPopAttrib();
  }

  void changeState() {
    const auto [x, y] = corner();
    switch (below(16)) {
      case 0: return glDepthFunc(oneOf({GL_NEVER, GL_LESS, GL_GREATER, GL_ALWAYS}));
      case 1: return glDepthMask(below(2));
      case 2: return glScissor(x / 2, y / 2, 19, 17);
      case 3: return glCullFace(oneOf({GL_FRONT, GL_BACK, GL_FRONT_AND_BACK}));
      case 4: return glFrontFace(oneOf({GL_CW, GL_CCW}));
      case 5: return glLogicOp(GL_CLEAR + below(16));
      // Pure colours stay pure under these factors, since each channel ends at 0 or, after
      // clamping, at 1.
      case 6: return glBlendFunc(GL_ONE, oneOf({GL_ONE, GL_ZERO, GL_SRC_COLOR}));
      case 7: return glAlphaFunc(oneOf({GL_NEVER, GL_LESS, GL_GREATER}), 0.5f);
      case 8: return glColorMask(below(3) != 0, true, true, true);
      case 9: return glShadeModel(oneOf({GL_FLAT, GL_SMOOTH}));
      // Saves a random choice of attribute groups, then draws and makes another change, which may
      // nest again. The pop undoes only what belongs to the saved groups, and the rest carries
      // over.
      case 10:
        return glPushAttrib(random_() & GL_ALL_ATTRIB_BITS), glDisable(GL_DEPTH_TEST), drawSquare(),
               changeState(), glPopAttrib();
      case 11: return glEnable(GL_DEPTH_TEST);
      default:
        const GLenum test = oneOf({GL_DEPTH_TEST, GL_SCISSOR_TEST, GL_CULL_FACE, GL_COLOR_LOGIC_OP, GL_BLEND,
                                   GL_ALPHA_TEST, GL_STENCIL_TEST, GL_TEXTURE_2D});
        return below(2) ? glEnable(test) : glDisable(test);
    }
  }

  void changeTexture() {
    const auto texel = color();
    const auto [x, y] = corner();
    const GLuint name = below(3);
    switch (below(6)) {
      case 0:
        return glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, oneOf({GL_MODULATE, GL_REPLACE, GL_BLEND}));
      case 1: return glBindTexture(GL_TEXTURE_2D, name);
      // Names run from 0 to 2, so the default texture is used too. Deleting the bound texture
      // falls back to it, and deleting name 0 is ignored.
      case 2: return glDeleteTextures(1, &name);
      case 3:
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB8, 1, 1, 0, GL_RGBA, GL_FLOAT, texel.data());
        glEnable(GL_TEXTURE_2D);
        // This square must keep the old texel although the texture is overwritten right after it.
        drawSquare();
        return glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 1, 1, GL_RGBA, GL_FLOAT, color().data());
      // Takes its texel from the frame, so drawing that is still pending there has to be done
      // first.
      default: return glCopyTexImage2D(GL_TEXTURE_2D, 0, GL_RGB8, x, y, 1, 1, 0);
    }
  }

  // No two squares have the same depth.
  void drawSquare() {
    const auto [x, y] = corner();
    const auto [r, g, b, a] = color();
    // 37 has no factor in common with 128, so depths repeat only after 128 counts. The first is
    // 37.5 / 128 and the fourth, from 148 % 128 = 20, is 20.5 / 128, so later squares may lie in
    // front or behind.
    const GLfloat z = (++squares_ * 37 % 128 + 0.5f) / 128, left = x, bottom = y;
    const std::vector<TestVertex> strip = {{left, bottom, z, r, g, b},
                                           {left + 8, bottom, z, r, g, b},
                                           {left, bottom + 8, z, r, g, b},
                                           {left + 8, bottom + 8, z, r, g, b}};
    switch (below(4)) {
      case 0: return drawArray(GL_TRIANGLE_STRIP, strip);
      case 1: return drawVertices(GL_TRIANGLE_STRIP, {strip[0], strip[1], strip[2], strip[3]});
      // A quad goes around its outline, so the strip's last two corners change places.
      case 2: return drawVertices(GL_QUADS, {strip[0], strip[1], strip[3], strip[2]});
      default: return drawVertices(GL_POINTS, {{left + 4, bottom + 4, z, r, g, b}});
    }
  }

  void touchPixels() {
    const auto [x, y] = corner();
    const auto [toX, toY] = corner();
    // Comes before glRasterPos, which takes over the current colour for the bitmap below.
    glColor4fv(color().data());
    // The quarter pixel keeps the position away from pixel edges, where rounding could choose a
    // neighbour.
    glRasterPos3f(toX + 0.25f, toY + 0.25f, (++squares_ * 37 % 128 + 0.5f) / 128);
    GLubyte pixels[8 * 8 * 4];
    switch (below(4)) {
      case 0: return glClear(GL_DEPTH_BUFFER_BIT);
      case 1: return glCopyPixels(x, y, 8, 8, GL_COLOR);
      // Sets the left four columns of each row of the bitmap.
      case 2: return std::ranges::fill(pixels, 0xF0), glBitmap(8, 8, 0, 0, 0, 0, pixels);
      default:
        glReadPixels(x, y, 8, 8, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
        return glDrawPixels(8, 8, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    }
  }

  std::mt19937 random_;
  int squares_ = 0;
};

using SessionTest = ChipTest;

TEST_F(SessionTest, EndsInTheSamePictureWithAndWithoutTheChip) {
  for (unsigned seed = 0; seed < 20; ++seed) {
    SCOPED_TRACE(testing::Message() << "seed " << seed);
    const Format format = {.depth = seed % 2 ? 16 : 32, .stencil = 8};
    const auto scene = [seed] { Session(seed).run(); };
    const Image software = render(format, false, scene);
    EXPECT_IMAGE(render(format, true, scene), software, 2, 0);
  }
  // Checked over all seeds together, since the random state may keep much of a single run in
  // software.
  EXPECT_GT(zelhost::chipCounters().triangles, 0);
}

}  // namespace
