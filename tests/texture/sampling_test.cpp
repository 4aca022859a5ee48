// Filters, wrap modes and the level of detail, against GL's formulas worked in double precision.

#include <algorithm>
#include <cmath>
#include <functional>

#include "texture/textured_drawing.h"

namespace {

using SamplingTest = GenericTexturingTest;

constexpr int kSize = SamplingTest::kSize;
// The border colour that load() passes as floats, in bytes: 0.2 * 255 = 51 and 0.4 * 255 = 102.
constexpr Color kBorderColor = {255, 51, 0, 102};
constexpr GLenum kPrimitives[] = {GL_QUADS, GL_LINES, GL_POINTS};

Color mix(Color from, Color to, double weight) {
  const auto channel = [&](int Color::*c) { return int(std::lround(std::lerp(from.*c, to.*c, weight))); };
  return {channel(&Color::r), channel(&Color::g), channel(&Color::b), channel(&Color::a)};
}

// A mipmapped texture of scattered colours, which can be both loaded and sampled here.
struct Model {
  GLenum target = GL_TEXTURE_2D;
  // Sizes exclude the border and must be powers of two, because repeating masks with size - 1. A
  // one-dimensional model needs a height of 1.
  int width = 4, height = 2, border = 0;
  GLenum wrapS = GL_REPEAT, wrapT = GL_REPEAT;

  // The level at which the longer side reaches one texel: 16 x 4 gives 4.
  int lastLevel() const { return std::ilogb(std::max(width, height)); }
  // The shorter side stops at 1 while the longer one goes on shrinking: 16 x 4 has a level 3 of 2
  // x 1.
  int widthOf(int level) const { return std::max(width >> level, 1); }
  int heightOf(int level) const { return std::max(height >> level, 1); }

  // Accepts the ring just outside the level, column or row -1 and the size itself. With a border
  // those are texels of their own; without one they are the constant border colour.
  Color texel(int level, int column, int row) const {
    const bool inside = column >= 0 && column < widthOf(level) && row >= 0 && row < heightOf(level);
    if (!inside && !border) return kBorderColor;
    // The least seed is 100 - 7 - 31 = 62, so the remainders below stay within 0 to 255. The level
    // takes part, so that a texel of the wrong level shows up as a wrong colour.
    const int seed = 100 + column * 7 + row * 31 + level * 57;
    return {seed * 73 % 256, seed * 151 % 256, seed * 211 % 256, seed * 97 % 256};
  }

  void load() const {
    // A one-dimensional image has border texels only at its two ends. An extra row here would come
    // first, and loadLevel() would send that one instead of row 0.
    const int rowBorder = target == GL_TEXTURE_2D ? border : 0;
    for (int level = 0; level <= lastLevel(); ++level) {
      Image picture(widthOf(level) + 2 * border, heightOf(level) + 2 * rowBorder);
      for (int y = 0; y < picture.height(); ++y) {
        // Picture coordinates start at the border, texel coordinates inside it: with a border of
        // 1, picture column 0 is texel column -1.
        for (int x = 0; x < picture.width(); ++x) picture.at(x, y) = texel(level, x - border, y - rowBorder);
      }
      loadLevel(picture, GL_RGBA, level, border, target);
    }
    const GLfloat borderColor[] = {1, 0.2f, 0, 0.4f};
    glTexParameterfv(target, GL_TEXTURE_BORDER_COLOR, borderColor);
    glTexParameteri(target, GL_TEXTURE_WRAP_S, wrapS);
    glTexParameteri(target, GL_TEXTURE_WRAP_T, wrapT);
    useEnvironment(GL_REPLACE);
  }

  // The texel whose square holds the coordinate, below zero too.
  static int nearestIndex(double coordinate, int size, GLenum wrap) {
    // A cast alone would round towards zero and put -0.3 in texel 0. With size 4, the floor of
    // -1.2 is -2, and -2 & 3 is texel 2.
    const int index = int(std::floor(coordinate * size));
    // Both clamping modes end at the edge texels here, since the nearest filter does not reach the
    // border: 1.2 * 4 gives index 4, clamped to 3.
    return wrap == GL_REPEAT ? index & (size - 1) : std::clamp(index, 0, size - 1);
  }

  // Linear filtering along one axis. The callback supplies a texel, or a whole row already
  // blended, which is how sample() builds the two-dimensional filter from two passes.
  static Color interpolate(double coordinate, int size, GLenum wrap, const std::function<Color(int)>& at) {
    // GL_CLAMP lets the coordinate reach the very edge, where half the weight falls on the border:
    // with size 4, -0.53 clamps to 0, u is -0.5, and texels -1 and 0 are blended equally. Clamping
    // to the edge stops half a texel earlier, so the border gets no weight.
    const double margin = wrap == GL_CLAMP ? 0 : 0.5;
    const double u =
        (wrap == GL_REPEAT ? coordinate * size : std::clamp(coordinate * size, margin, size - margin)) - 0.5;
    const int first = int(std::floor(u));
    // With all bits set the mask leaves -1 and size as they are, for texel() to treat as border.
    // When repeating, -1 & 3 wraps to texel 3.
    const int mask = wrap == GL_REPEAT ? size - 1 : ~0;
    return mix(at(first & mask), at((first + 1) & mask), u - first);
  }

  // The filter is GL_NEAREST or else linear, within one level; blending between levels is left to
  // the caller. In one dimension t is ignored.
  Color sample(GLenum filter, int level, double s, double t) const {
    const int w = widthOf(level), h = heightOf(level);
    if (filter == GL_NEAREST) return texel(level, nearestIndex(s, w, wrapS), nearestIndex(t, h, wrapT));
    const auto alongRow = [&](int row) {
      return interpolate(s, w, wrapS, [&](int column) { return texel(level, column, row); });
    };
    return target == GL_TEXTURE_1D ? alongRow(0) : interpolate(t, h, wrapT, alongRow);
  }
};

// Texture coordinates as a function of the window position. With a slope of w they are in perspective.
struct Mapping {
  // The numerators of s and t and the inverse of w are linear in window position, which is what
  // perspective amounts to. dwdx is therefore the step of 1 / w per pixel, and 0 leaves s and t
  // linear.
  double s0, dsdx, t0, dtdy, dwdx = 0;

  double inverseW(double x) const { return 1 + dwdx * x; }
  double s(double x) const { return (s0 + dsdx * x) / inverseW(x); }
  double t(double x, double y) const { return (t0 + dtdy * y) / inverseW(x); }

  // Position is multiplied by w beforehand, so that GL's division by w brings the vertex back to
  // x, y at depth 0.5. The inverse of w must stay above zero across the window.
  void vertex(double x, double y) const {
    const double w = 1 / inverseW(x);
    glTexCoord2d(s(x), t(x, y));
    glVertex4d(x * w, y * w, 0.5 * w, w);
  }

  // Covers the window with one kind of primitive.
  Image draw(GLenum primitive) const {
    // Pixels that the primitive misses must not keep the colours of the previous drawing.
    glClear(GL_COLOR_BUFFER_BIT);
    glBegin(primitive);
    if (primitive == GL_QUADS) vertex(0, 0), vertex(kSize, 0), vertex(kSize, kSize), vertex(0, kSize);
    // Lines and points go through pixel centres, one line a row or one point a pixel. For quads
    // this loop adds no vertices.
    for (double y = 0.5; y < kSize; ++y) {
      if (primitive == GL_LINES) vertex(0, y), vertex(kSize, y);
      for (double x = 0.5; primitive == GL_POINTS && x < kSize; ++x) vertex(x, y);
    }
    glEnd();
    return readPixels(0, 0, kSize, kSize);
  }

  // Evaluates the mapping at pixel centres, where GL samples a fragment of a filled primitive.
  Image expected(const std::function<Color(double, double)>& colorAt) const {
    Image picture(kSize, kSize);
    for (int y = 0; y < kSize; ++y) {
      for (int x = 0; x < kSize; ++x) picture.at(x, y) = colorAt(s(x + 0.5), t(x + 0.5, y + 0.5));
    }
    return picture;
  }
};

TEST_F(SamplingTest, EveryWrapModeUnderBothFilters) {
  const Model kModels[] = {
      {.wrapS = GL_REPEAT, .wrapT = GL_CLAMP},
      {.wrapS = GL_CLAMP, .wrapT = GL_CLAMP_TO_EDGE_EXT},
      {.wrapS = GL_CLAMP_TO_EDGE_EXT, .wrapT = GL_REPEAT},
      {.border = 1, .wrapS = GL_CLAMP, .wrapT = GL_CLAMP},
      {.border = 1, .wrapS = GL_REPEAT, .wrapT = GL_CLAMP_TO_EDGE_EXT},
      {.target = GL_TEXTURE_1D, .height = 1, .wrapS = GL_REPEAT, .wrapT = GL_CLAMP},
      {.target = GL_TEXTURE_1D, .height = 1, .wrapS = GL_CLAMP},
      {.target = GL_TEXTURE_1D, .height = 1, .border = 1, .wrapS = GL_CLAMP},
  };
  // Across the pixel centres s runs from -0.395 to 1.495 and t from -0.715 to 1.455, so both axes
  // leave the texture at either end.
  const Mapping mapping = {-0.53, 0.27, -0.87, 0.31};
  for (const Model& model : kModels) {
    // GL prefers the two-dimensional texture when both targets are enabled, which would hide the
    // one-dimensional models. useFilters() enables the target that the model needs.
    glDisable(GL_TEXTURE_2D);
    model.load();
    for (const GLenum filter : {GL_NEAREST, GL_LINEAR}) {
      // The same filter both ways, so that the scale has no say in this test.
      useFilters(filter, filter, model.target);
      const Image expected =
          mapping.expected([&](double s, double t) { return model.sample(filter, 0, s, t); });
      for (const GLenum primitive : kPrimitives) {
        SCOPED_TRACE(testing::Message()
                     << "model " << &model - kModels << ", filter " << filter << ", primitive " << primitive);
        // Nearest filtering must pick the exact texel; linear filtering may be off by 2 in a
        // channel.
        EXPECT_IMAGE(mapping.draw(primitive), expected, filter == GL_NEAREST ? 0 : 2);
      }
    }
  }
}

TEST_F(SamplingTest, CoordinatesAreInterpolatedInPerspective) {
  const Model model;
  model.load();
  useFilters(GL_LINEAR, GL_LINEAR);
  // 1 / w grows from 1 to 4 across the window and s from 0 to 1. In the middle s is 2 / 2.5 = 0.8,
  // where interpolation without perspective would give 0.5.
  const Mapping mapping = {0, 0.5, 0.1, 0.2, 0.375};
  const Image expected =
      mapping.expected([&](double s, double t) { return model.sample(GL_LINEAR, 0, s, t); });
  for (const GLenum primitive : kPrimitives) EXPECT_IMAGE(mapping.draw(primitive), expected, 2) << primitive;
}

TEST_F(SamplingTest, TheScaleChoosesTheFilterAndTheLevels) {
  // The level of detail is half of a logarithm that is straight between powers of two: 6 gives 1.25.
  const struct {
    GLenum minify, magnify;
    // Square of the texels of level 0 crossed per pixel. Several cases straddle the points where
    // the nearest level changes: 1.9 and 2.1 lie around level 0.5, 7.7 and 8.3 around 1.5.
    double squaredScale;
    // The filter expected within a level. With GL_LINEAR magnifying and GL_NEAREST_MIPMAP_NEAREST
    // minifying, magnification lasts up to a squared scale of 2, so 1.9 still gives GL_LINEAR on
    // level 0.
    GLenum filter;
    // The fraction is the weight of the next level: 192 lies halfway from 128 to 256, so its
    // logarithm counts as 7.5 and the level is 3.75, a quarter of level 3 and three quarters of
    // level 4. Larger scales stop at the last level, 4.
    double level;
  } kCases[] = {
      {GL_LINEAR, GL_NEAREST, 0.9, GL_NEAREST, 0},
      {GL_LINEAR, GL_NEAREST, 1.1, GL_LINEAR, 0},
      {GL_NEAREST, GL_LINEAR, 30, GL_NEAREST, 0},
      {GL_NEAREST_MIPMAP_NEAREST, GL_LINEAR, 1.9, GL_LINEAR, 0},
      {GL_NEAREST_MIPMAP_NEAREST, GL_LINEAR, 2.1, GL_NEAREST, 1},
      {GL_NEAREST_MIPMAP_NEAREST, GL_NEAREST, 8.3, GL_NEAREST, 2},
      {GL_LINEAR_MIPMAP_NEAREST, GL_NEAREST, 1.9, GL_LINEAR, 0},
      {GL_LINEAR_MIPMAP_NEAREST, GL_LINEAR, 7.7, GL_LINEAR, 1},
      {GL_LINEAR_MIPMAP_NEAREST, GL_LINEAR, 5000, GL_LINEAR, 4},
      {GL_NEAREST_MIPMAP_LINEAR, GL_LINEAR, 1.5, GL_NEAREST, 0.25},
      {GL_NEAREST_MIPMAP_LINEAR, GL_LINEAR, 192, GL_NEAREST, 3.75},
      {GL_LINEAR_MIPMAP_LINEAR, GL_NEAREST, 0.9, GL_NEAREST, 0},
      {GL_LINEAR_MIPMAP_LINEAR, GL_LINEAR, 6, GL_LINEAR, 1.25},
      {GL_LINEAR_MIPMAP_LINEAR, GL_LINEAR, 5000, GL_LINEAR, 4},
  };
  const Model model = {.width = 16, .height = 4};
  model.load();
  for (const auto& c : kCases) {
    SCOPED_TRACE(testing::Message() << "case " << &c - kCases);
    useFilters(c.minify, c.magnify);
    // Also serves the magnified cases, whose table entry names the magnifying filter and level 0.
    // At level 4 the fraction is 0, so the level past the end has no weight.
    const auto minified = [&](double s, double t) {
      const int fine = int(c.level);
      return mix(model.sample(c.filter, fine, s, t), model.sample(c.filter, fine + 1, s, t), c.level - fine);
    };
    // Whole turns of a repeating texture must not count towards the scale.
    const Mapping alongS = {3.013, std::sqrt(c.squaredScale) / model.width, 2.02, 0.1};
    // The other axis moves by 0.03 * 16 = 0.48 texels a pixel, less than the steep one in every
    // case, so t alone sets the scale.
    const Mapping alongT = {3.013, 0.03, 2.02, std::sqrt(c.squaredScale) / model.height};
    EXPECT_IMAGE(alongS.draw(GL_QUADS), alongS.expected(minified), 2);
    EXPECT_IMAGE(alongT.draw(GL_QUADS), alongT.expected(minified), 2);
    EXPECT_IMAGE(alongS.draw(GL_LINES), alongS.expected(minified), 2);

    // These lines run across the steep direction, and a point has no scale at all.
    const auto magnified = [&](double s, double t) { return model.sample(c.magnify, 0, s, t); };
    EXPECT_IMAGE(alongT.draw(GL_LINES), alongT.expected(magnified), 2);
    EXPECT_IMAGE(alongS.draw(GL_POINTS), alongS.expected(magnified), 2);
  }
}

TEST_F(SamplingTest, ALineOfConstantCoordinatesInPerspectiveIsMagnified) {
  const Model model = {.width = 16, .height = 16};
  model.load();
  useFilters(GL_NEAREST_MIPMAP_NEAREST, GL_NEAREST);
  // Numerator and denominator grow in proportion, so s stays at 5.3, while t barely moves. The
  // numerator alone gains 2.65 * 16 = 42.4 texels a pixel, so a scale taken before the division
  // would wrongly minify.
  const Mapping constant = {5.3, 5.3 * 0.5, 0.01, 0, 0.5};
  // 0.3 * 16 = 4.8 falls in column 4, and t of at most 0.01 in row 0.
  EXPECT_IMAGE(constant.draw(GL_LINES), Image(kSize, kSize, model.texel(0, 4, 0)));
}

// GL takes the floor of a coordinate, so from -3 to -2 a repeating row of 8 texels reads as from 0 to 1:
// pixel x shows texel x. Every kind of fragment is drawn in a row of its own, on both software roads.
using RepeatBelowZero = GlTest;

TEST_F(RepeatBelowZero, EveryFragmentTakesTheTexelUnderItsCoordinate) {
  constexpr Color kTexels[] = {kRed, kGreen, kBlue, kWhite, kYellow, kCyan, kMagenta, {0, 0, 0}};
  constexpr int kTexelCount = std::size(kTexels);
  // Pixel x covers texel x three turns below zero: at x = 0.5 the coordinate is -2.9375, whose
  // fraction of 0.0625 is the centre of texel 0.
  const auto s = [](double x) { return -3 + x / kTexelCount; };
  const auto atRasterPosition = [&](int row, const std::function<void()>& draw) {
    for (int x = 0; x < kTexelCount; ++x) {
      // glRasterPos captures the current texture coordinate, so this must come first. Pixels and
      // bitmaps take that one coordinate for all their fragments, hence a new raster position for
      // each pixel.
      glTexCoord2d(s(x + 0.5), 0.5);
      glRasterPos2d(x + 0.25, row + 0.25);  // Clear of the pixel edges.
      draw();
    }
  };
  const auto draw = [&](GLenum mode, std::initializer_list<std::pair<double, double>> vertices) {
    glBegin(mode);
    for (const auto& [x, y] : vertices) glTexCoord2d(s(x), 0.5), glVertex2d(x, y);
    glEnd();
  };
  // Bitmaps are read from the highest bit down by default, so 0x80 sets the single pixel.
  const GLubyte white[] = {255, 255, 255, 255}, bit[] = {0x80};
  // One row each, from the bottom.
  const std::function<void()> kRows[] = {
      [&] {
        draw(GL_TRIANGLE_STRIP, {{0, 0}, {0, 1}, {8, 0}, {8, 1}});
      },
      [&] {
        draw(GL_LINES, {{0, 1.5}, {8, 1.5}});
      },
      [&] {
        for (double x = 0.5; x < kTexelCount; ++x) draw(GL_POINTS, {{x, 2.5}});
      },
      [&] { atRasterPosition(3, [&] { glDrawPixels(1, 1, GL_RGBA, GL_UNSIGNED_BYTE, white); }); },
      [&] { atRasterPosition(4, [&] { glBitmap(1, 1, 0, 0, 0, 0, bit); }); },
  };
  Image expected(kTexelCount, std::size(kRows));
  for (int y = 0; y < expected.height(); ++y) {
    for (int x = 0; x < kTexelCount; ++x) expected.at(x, y) = kTexels[x];
  }

  for (const int screenDepth : {16, 32}) {
    for (const bool fastRoad : {true, false}) {
      SCOPED_TRACE(testing::Message() << screenDepth << " bits, fast road " << fastRoad);
      Platform platform = {.screenDepth = screenDepth};
      if (!fastRoad) platform.environment["__GL_DISABLE_FASTPATH"] = "1";
      // The platform differs in each round, so the window, its context and the texture are set up
      // anew after this.
      boot(platform);
      open({}, kTexelCount, expected.height());
      Image texels(kTexelCount, 1);
      for (int x = 0; x < kTexelCount; ++x) texels.at(x, 0) = kTexels[x];
      loadLevel(texels, GL_RGB);
      // Only t is clamped; s keeps GL's initial GL_REPEAT, which is the mode under test.
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP);
      useFilters(GL_NEAREST, GL_NEAREST);
      useEnvironment(GL_REPLACE);
      for (const auto& row : kRows) row();
      EXPECT_IMAGE(readPixels(0, 0, kTexelCount, expected.height()), expected);
    }
  }
}

// Every texel and the border are green, so anything else was read from outside the texture.
TEST_F(SamplingTest, WildCoordinatesStayInsideTheTexture) {
  const GLfloat green[] = {0, 1, 0, 1};
  glTexParameterfv(GL_TEXTURE_2D, GL_TEXTURE_BORDER_COLOR, green);
  // Besides NaN and the infinities: values near the float limit, the first power of two beyond a
  // 32-bit integer and its negative, and a denormal.
  const GLfloat kWild[] = {NAN, INFINITY, -INFINITY, 3e38f, -3e38f, 0x1p31f, -0x1p31f, 1e-40f};
  useEnvironment(GL_REPLACE);
  for (const int border : {0, 1}) {
    for (const int level : {0, 1}) {
      // Level 0 is 2 x 2 and level 1 is 1 x 1, plus borders, which completes the chain that the
      // mipmap filters need.
      loadLevel(Image(2 - level + 2 * border, 2 - level + 2 * border, kGreen), GL_RGB, level, border);
    }
    for (const GLenum wrap : {GL_REPEAT, GL_CLAMP, GL_CLAMP_TO_EDGE_EXT}) {
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
      for (const GLenum minify : {GL_NEAREST_MIPMAP_NEAREST, GL_LINEAR_MIPMAP_LINEAR}) {
        useFilters(minify, minify == GL_LINEAR_MIPMAP_LINEAR ? GL_LINEAR : GL_NEAREST);
        for (const GLenum primitive : kPrimitives) {
          for (const GLfloat wild : kWild) {
            // The wild value serves as the slope of s and as the offset of t, so it enters both
            // through the gradients and through the coordinates. All 64 pixels must be green,
            // which also catches fragments that were not drawn.
            EXPECT_EQ((Mapping{0.5, wild, wild, 1}.draw(primitive).count(kGreen)), kSize * kSize)
                << wild << " under " << std::hex << wrap << " and " << minify << " on " << primitive;
          }
        }
      }
    }
  }
}

}  // namespace
