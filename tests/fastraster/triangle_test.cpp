// Whole triangles, through inline spans, the spanlet chain and the portable set-up.
#include <limits>
#include <random>

#include "raster/raster_test.h"

namespace {

constexpr int kWidth = 36, kHeight = 6;  // More than one chunk, and a diagonal that passes no centre.
constexpr const char* kRoads[] = {"__GL_NO_SWITCH", "__GL_DISABLE_OG", "__GL_GENERIC_SETUP"};

// Rows run downwards from just above a whole pixel, so a corner exactly on one would snap by a full 1/16.
constexpr GLfloat kHair = 1.0f / 512;

// Two triangles over the whole window, whose spans run in opposite directions.
void drawSheet(GLfloat leftZ, GLfloat rightZ, GLfloat shade) {
  glBegin(GL_TRIANGLE_STRIP);
  for (int i = 0; i < 4; ++i) {
    const int right = i % 2, top = i / 2;
    glColor4f(right, shade, top, 0.1f + 0.8f * right);
    glIndexf(20 + 100 * shade + 40 * right + 12 * top);
    glVertex3f(right * kWidth, top * kHeight - kHair, right ? rightZ : leftZ);
  }
  glEnd();
}

void fog(GLenum mode) {
  glEnable(GL_FOG);
  glHint(GL_FOG_HINT, GL_NICEST);
  glFogi(GL_FOG_MODE, mode);
  glFogf(GL_FOG_INDEX, 30);
}

void stencil(GLenum func, GLenum fail, GLenum depthFail, GLenum depthPass) {
  glEnable(GL_STENCIL_TEST);
  glStencilFunc(func, 3, 0xFF);
  glStencilOp(fail, depthFail, depthPass);
}

void stipple() {
  GLubyte pattern[128];
  std::ranges::generate(pattern, std::minstd_rand());
  glPolygonStipple(pattern);
  glEnable(GL_POLYGON_STIPPLE);
}

const struct {
  const char* name;
  void (*setUp)();
} kStates[] = {
    {"smooth", [] {}},
    {"flat", [] { glShadeModel(GL_FLAT); }},
    {"flat fill", [] { glShadeModel(GL_FLAT), glDisable(GL_DEPTH_TEST); }},
    {"dithered", [] { glEnable(GL_DITHER); }},
    {"dithered flat fill", [] { glEnable(GL_DITHER), glShadeModel(GL_FLAT), glDisable(GL_DEPTH_TEST); }},
    {"depth always, unwritten", [] { glDepthFunc(GL_ALWAYS), glDepthMask(GL_FALSE); }},
    {"depth greater", [] { glDepthFunc(GL_GREATER); }},
    {"depth only", [] { glColorMask(0, 0, 0, 0), glIndexMask(0); }},
    {"no draw buffer", [] { glDrawBuffer(GL_NONE); }},
    {"offset", [] { glShadeModel(GL_FLAT), glEnable(GL_POLYGON_OFFSET_FILL), glPolygonOffset(-4, 0); }},
    {"scissor", [] { scissor(3, 1, 34, 4); }},
    {"stipple", stipple},
    {"alpha test", [] { glEnable(GL_ALPHA_TEST), glAlphaFunc(GL_GREATER, 0.3); }},
    {"linear fog", [] { fog(GL_LINEAR); }},
    {"exponential fog", [] { fog(GL_EXP2); }},
    {"stencil passes", [] { stencil(GL_LESS, GL_ZERO, GL_INCR, GL_INVERT), glStencilMask(0x3F); }},
    {"stencil fails", [] { stencil(GL_NOTEQUAL, GL_ZERO, GL_DECR, GL_REPLACE); }},
    {"stencil, depth never", [] { stencil(GL_ALWAYS, GL_KEEP, GL_DECR, GL_ZERO), glDepthFunc(GL_NEVER); }},
};

struct Buffers {
  Image color{kWidth, kHeight};  // An index shows as red.
  std::array<GLfloat, kWidth * kHeight> depth;
  std::array<GLubyte, kWidth * kHeight> stencil;
};

// Where rows run downwards, GL's y = 0 lies a float step above a whole pixel; where they run upwards, on one.
enum class Target { kWindow, kBitmap, kTopDownBitmap };
constexpr Target kTargets[] = {Target::kWindow, Target::kBitmap, Target::kTopDownBitmap};
constexpr const char* kTargetNames[] = {"a window", "a bitmap", "a top-down bitmap"};

class FastTriangles : public GlTest {
 protected:
  void take(const char* road, const Format& format = {}, int screenDepth = 32) {
    boot({.screenDepth = screenDepth, .environment = {{road, "1"}}});
    open(format, kWidth, kHeight);
  }

  // A bitmap has the screen's depth.
  void take(const char* road, Target target, const Format& format, int screenDepth, int width, int height) {
    boot({.screenDepth = screenDepth,
          .screenWidth = std::max(256, width + 64),
          .screenHeight = std::max(192, height + 64),
          .environment = {{road, "1"}}});
    if (target == Target::kWindow) {
      open(format, width, height);
    } else {
      addBitmap(format, width, height, screenDepth, target == Target::kTopDownBitmap);
    }
  }

  std::vector<Buffers> drawEveryState(const char* road, const Format& format, int screenDepth) {
    take(road, format, screenDepth);
    glEnable(GL_DEPTH_TEST);
    glClearStencil(5);
    std::vector<Buffers> results;
    for (const auto& state : kStates) {
      glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
      drawSheet(0.5, 0.5, 0);
      glPushAttrib(GL_ALL_ATTRIB_BITS);
      state.setUp();
      drawSheet(0.1, 0.9, 1);
      drawSheet(0.76, 0.35, 0.6);
      glPopAttrib();
      results.push_back(readBuffers(format.colorIndex));
    }
    return results;
  }

 private:
  Buffers readBuffers(bool index) {
    Buffers buffers;
    glReadPixels(0, 0, kWidth, kHeight, GL_DEPTH_COMPONENT, GL_FLOAT, buffers.depth.data());
    glReadPixels(0, 0, kWidth, kHeight, GL_STENCIL_INDEX, GL_UNSIGNED_BYTE, buffers.stencil.data());
    buffers.color = index
                        ? imageOf(kWidth, kHeight, [&](int x, int y) { return Color{int(pixelValue(x, y))}; })
                        : image();
    return buffers;
  }
};

TEST_F(FastTriangles, LeaveEveryBufferAsTheGenericFillDoes) {
  constexpr double kDepthTolerance = 2e-3;  // Snapping moves a corner by up to 1/16 pixel.
  const struct {
    int screenDepth, depthBits, tolerance;
    bool index = false;
  } screens[] = {{8, 16, 1, true}, {8, 32, 85}, {15, 16, 9}, {16, 32, 9}, {24, 16, 3}, {32, 32, 3}};
  for (const auto& screen : screens) {
    const Format format = {.depth = screen.depthBits, .stencil = 8, .colorIndex = screen.index};
    const auto expected = drawEveryState("__GL_DISABLE_FASTPATH", format, screen.screenDepth);
    for (const char* road : kRoads) {
      const auto actual = drawEveryState(road, format, screen.screenDepth);
      for (size_t i = 0; i < actual.size(); ++i) {
        SCOPED_TRACE(testing::Message() << kStates[i].name << ", " << road << ", " << screen.screenDepth
                                        << (screen.index ? " index bits" : " bits"));
        EXPECT_IMAGE(actual[i].color, expected[i].color, screen.tolerance);
        EXPECT_TRUE(actual[i].stencil == expected[i].stencil);
        for (int p = 0; p < kWidth * kHeight; ++p)
          EXPECT_NEAR(actual[i].depth[p], expected[i].depth[p], kDepthTolerance) << "at " << p;
      }
    }
  }
}

TEST_F(FastTriangles, CoverSharedEdgesOnce) {
  constexpr Point kRim[] = {
      {0, 0},          {7.5, 0},     {7.6, 0},  {kWidth, 0}, {kWidth, 2.5}, {kWidth, kHeight},
      {21.3, kHeight}, {0, kHeight}, {0, 3.47}, {0, 0}};
  for (const char* road : kRoads) {
    take(road);
    for (const Point& hub : {Point{7.5, 2.5}, {20, 3}, {33.31, 0.77}, {0.1, 5.9}}) {
      Image hits(kWidth, kHeight);
      for (size_t i = 0; i + 1 < std::size(kRim); ++i) {
        glClear(GL_COLOR_BUFFER_BIT);
        draw(GL_TRIANGLES, {hub, kRim[i], kRim[i + 1]});
        const Image drawn = image();
        for (int p = 0; p < kWidth * kHeight; ++p)
          hits.at(p % kWidth, p / kWidth).r += drawn.at(p % kWidth, p / kWidth) == kWhite;
      }
      EXPECT_EQ(hits.count({1, 0, 0}), kWidth * kHeight) << road << ", around x = " << hub.x;
    }
  }
}

// Each channel's level as GL reads it back, and the level that GL's formula gives at the pixel's centre.
struct Levels {
  std::vector<GLfloat> read;  // Red, green, blue, then depth, for each pixel.
  std::array<double, 3> maxima;
};

Levels readLevels(int width, int height) {
  Levels levels = {std::vector<GLfloat>(4 * width * height), {}};
  std::vector<GLfloat> depths(width * height);
  glReadPixels(0, 0, width, height, GL_RGB, GL_FLOAT, levels.read.data());
  glReadPixels(0, 0, width, height, GL_DEPTH_COMPONENT, GL_FLOAT, depths.data());
  for (int i = width * height; i-- > 0;) {
    for (int c = 3; c-- > 0;) levels.read[4 * i + c] = levels.read[3 * i + c];
    levels.read[4 * i + 3] = depths[i];
  }
  const GLenum bits[] = {GL_RED_BITS, GL_GREEN_BITS, GL_BLUE_BITS};
  for (int c = 0; c < 3; ++c) levels.maxima[c] = (1 << integer(bits[c])) - 1;
  return levels;
}

// Red and depth rise with y, green with x, across a quad over whole pixels whose two triangles run their
// spans in opposite directions. A value taken a sixteenth of a pixel off is a quarter level off at 5 bits,
// 4 levels at 8, and 1/64 in depth. Depths must be the generic fill's, so that GL_EQUAL finds the same
// surface on either road.
TEST_F(FastTriangles, TakeColoursAndDepthsAtPixelCentres) {
  constexpr int kRampWidth = 8, kRampHeight = 4;
  const struct { int screenDepth, depthBits; } screens[] = {{8, 16}, {15, 32}, {16, 16}, {24, 16}, {32, 32}};
  const auto drawRamp = [&](const char* road, Target target, int screenDepth, int depthBits) {
    take(road, target, {.depth = depthBits}, screenDepth, kRampWidth, kRampHeight);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_ALWAYS);
    glBegin(GL_QUADS);
    for (const auto& [x, y] : {std::pair{0, 0}, {1, 0}, {1, 1}, {0, 1}}) {
      glColor3f(y, x, 0);
      glVertex3f(x * kRampWidth, y * kRampHeight, y);
    }
    glEnd();
    return readLevels(kRampWidth, kRampHeight);
  };
  for (const auto& [screenDepth, depthBits] : screens) {
    for (Target target : kTargets) {
      const Levels generic = drawRamp("__GL_DISABLE_FASTPATH", target, screenDepth, depthBits);
      for (const char* road : kRoads) {
        const Levels levels = drawRamp(road, target, screenDepth, depthBits);
        for (int p = 0; p < kRampWidth * kRampHeight; ++p) {
          const int x = p % kRampWidth, y = p / kRampWidth;
          SCOPED_TRACE(testing::Message() << road << ", " << kTargetNames[int(target)] << ", " << screenDepth
                                          << " bits, at " << x << ", " << y);
          const double red = (y + 0.5) / kRampHeight, green = (x + 0.5) / kRampWidth;
          // The level nearest to the value, give or take what 16.16 arithmetic loses.
          EXPECT_NEAR(levels.read[4 * p] * levels.maxima[0], red * levels.maxima[0], 0.52);
          EXPECT_NEAR(levels.read[4 * p + 1] * levels.maxima[1], green * levels.maxima[1], 0.52);
          EXPECT_EQ(levels.read[4 * p + 3], generic.read[4 * p + 3]);
          // Where rows run downwards, both take the centre a float step off: 1.2e-4 in depth here.
          EXPECT_NEAR(levels.read[4 * p + 3], red, 2e-4);
        }
      }
    }
  }
}

// Drawn 1:1 with linear filtering, every pixel centre is a texel centre, so no pixel takes anything from
// its neighbours: red stripes across and green stripes down read 0 or full.
TEST_F(FastTriangles, TakeTexelCentresAtPixelCentres) {
  constexpr int kSide = 8;
  std::array<GLubyte, kSide * kSide * 3> texels;
  for (int i = 0; i < kSide * kSide; ++i) {
    texels[3 * i] = i / kSide % 2 * 255;
    texels[3 * i + 1] = i % 2 * 255;
    texels[3 * i + 2] = 0;
  }
  for (int screenDepth : {16, 32}) {
    for (Target target : kTargets) {
      for (const char* road : kRoads) {
        take(road, target, {}, screenDepth, kSide, kSide);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, kSide, kSide, 0, GL_RGB, GL_UNSIGNED_BYTE, texels.data());
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
        glEnable(GL_TEXTURE_2D);
        glBegin(GL_QUADS);
        for (const auto& [s, t] : {std::pair{0, 0}, {1, 0}, {1, 1}, {0, 1}}) {
          glTexCoord2f(s, t);
          glVertex2f(s * kSide, t * kSide);
        }
        glEnd();

        Image expected(kSide, kSide);
        for (int i = 0; i < kSide * kSide; ++i)
          expected.at(i % kSide, i / kSide) = {texels[3 * i], texels[3 * i + 1], 0};
        EXPECT_IMAGE(readPixels(0, 0, kSide, kSide), expected, 1)
            << road << ", " << kTargetNames[int(target)] << ", " << screenDepth << " bits";
      }
    }
  }
}

// Corners on whole pixels lie where the generic fill has them, so both fill the same pixels, centres on an
// edge included. A pixel centre that is not on an edge lies at least 1 / (2 dy) beside it, dy the rows that
// the edge crosses: the large triangles bring centres within a 500th of a pixel of their edges, and the
// chosen ones closer still.
TEST_F(FastTriangles, FillWhatTheGenericFillFillsBetweenWholePixels) {
  using Triangle = std::array<Point, 3>;
  // Some edges are long, and some so wide that the float step of rows that run downwards moves them by
  // more than the gap to the nearest centre.
  const struct {
    int width, height, randomTriangles;
    std::vector<Triangle> chosen;
  } kShapes[] = {
      {24, 24, 300, {}},
      {300, 300, 12, {{Point{146, 88}, Point{234, 32}, Point{98, 283}}}},
      {1024,
       520,
       0,
       {{Point{0, 0}, Point{393, 322}, Point{0, 322}},
        {Point{393, 0}, Point{0, 322}, Point{393, 322}},
        {Point{0, 0}, Point{550, 251}, Point{550, 0}},
        {Point{584, 0}, Point{0, 227}, Point{0, 0}},
        {Point{0, 0}, Point{1022, 1}, Point{0, 1}},
        {Point{0, 0}, Point{399, 512}, Point{0, 512}},
        {Point{397, 0}, Point{0, 512}, Point{397, 512}}}},
  };
  for (const auto& shape : kShapes) {
    SCOPED_TRACE(testing::Message() << shape.width << " x " << shape.height);
    std::minstd_rand random(21);
    std::vector<Triangle> triangles(shape.randomTriangles);
    for (Triangle& corners : triangles) {
      for (Point& corner : corners) {
        corner = {double(random() % (shape.width + 1)), double(random() % (shape.height + 1))};
      }
    }
    for (size_t i = 0; i < shape.chosen.size(); ++i) {
      i < triangles.size() ? void(triangles[i] = shape.chosen[i]) : triangles.push_back(shape.chosen[i]);
    }
    const auto drawEach = [&](const char* road, Target target, int screenDepth) {
      take(road, target, {}, screenDepth, shape.width, shape.height);
      std::vector<Image> images;
      for (const auto& [a, b, c] : triangles) {
        glClear(GL_COLOR_BUFFER_BIT);
        draw(GL_TRIANGLES, {a, b, c});
        images.push_back(readPixels(0, 0, shape.width, shape.height));
      }
      return images;
    };
    for (int screenDepth : {16, 32}) {
      for (Target target : kTargets) {
        const std::vector<Image> expected = drawEach("__GL_DISABLE_FASTPATH", target, screenDepth);
        for (const char* road : kRoads) {
          const std::vector<Image> actual = drawEach(road, target, screenDepth);
          for (size_t i = 0; i < triangles.size(); ++i) {
            const testing::AssertionResult same = sameImage(actual[i], expected[i]);
            EXPECT_TRUE(same) << road << ", " << kTargetNames[int(target)] << ", " << screenDepth
                              << " bits, triangle " << i;
            if (!same) break;
          }
        }
      }
    }
  }
}

// The chip draws into one buffer at a time, so this falls to software.
TEST_F(FastTriangles, BlendWithEachOfBothBuffers) {
  take(kRoads[0], {.doubleBuffer = true});
  clearTo(kBlue);
  glDrawBuffer(GL_FRONT);
  clearTo(kGreen);
  glDrawBuffer(GL_FRONT_AND_BACK);
  blend(GL_ONE, GL_ONE);
  setColor(kRed);
  glRecti(0, 0, kWidth, kHeight);
  glFinish();
  EXPECT_EQ(window().onScreen().count(kYellow, 1), kWidth * kHeight);
  EXPECT_EQ(image().count(kMagenta, 1), kWidth * kHeight);
}

// A bitmap's rows may start anywhere in a group of four pixels, and a flat fill, which stores whole groups,
// must still give each pixel the dither of its own column.
TEST_F(FastTriangles, DitherEveryRowOfABitmapByItsColumns) {
  constexpr int kRowPixels = 30;  // 60 bytes, so every other row starts in the middle of a group.
  for (const int bits : {15, 16}) {
    std::vector<Image> pictures;
    for (const char* road : {"__GL_DISABLE_FASTPATH", kRoads[0]}) {
      boot({.screenDepth = bits, .environment = {{road, "1"}}});
      TestBitmap& bitmap = addBitmap({}, kRowPixels, kHeight, bits);
      glEnable(GL_DITHER);
      glShadeModel(GL_FLAT);
      glColor3f(0.53f, 0.47f, 0.41f);
      glRecti(0, 0, kRowPixels, kHeight);
      glFinish();
      pictures.push_back(bitmap.image());
    }
    EXPECT_IMAGE(pictures[1], pictures[0]) << bits << " bits";
  }
}

// Rounding must not carry a depth past either end of the range, where it would wrap to the other.
TEST_F(FastTriangles, KeepDepthsInRangeAlongTheNearAndFarPlanes) {
  for (const char* road : kRoads) {
    for (int bits : {16, 32}) {
      take(road, {.depth = bits});
      glEnable(GL_DEPTH_TEST);
      glDepthFunc(GL_ALWAYS);
      for (double edgeZ : {0, 1}) {
        const double apexZ = std::abs(edgeZ - 0.3);
        glClearDepth(edgeZ);
        glClear(GL_DEPTH_BUFFER_BIT);
        draw(GL_TRIANGLES, {{0.5, 0.5 - kHair, edgeZ}, {35.5, 5.5 - kHair, edgeZ}, {3, 5.7, apexZ}});
        draw(GL_TRIANGLES, {{0.5, 0.5 - kHair, edgeZ}, {35.5, 5.5 - kHair, edgeZ}, {37, 0.2, apexZ}});
        std::array<GLfloat, kWidth * kHeight> depths;
        glReadPixels(0, 0, kWidth, kHeight, GL_DEPTH_COMPONENT, GL_FLOAT, depths.data());
        EXPECT_TRUE(std::ranges::all_of(depths, [=](float z) { return std::abs(z - edgeZ) < 0.31; }))
            << road << ", " << bits << " bits, at " << edgeZ;
      }
    }
  }
}

// The control word, and which registers are in use.
std::pair<uint16_t, uint16_t> x87State() {
  uint16_t environment[14];
  asm volatile("fnstenv %0; fldenv %0" : "=m"(environment));
  return {environment[0], environment[4]};
}

// Strips of slivers, of corners on and just past the window's edges, and of nonsense, in every state and
// through viewports that lie inside the window, around it and far off.
void drawNonsense(std::minstd_rand& random) {
  constexpr float kInfinity = std::numeric_limits<float>::infinity();
  constexpr float kValues[] = {0,     0.49, 0.51,  0.57,  kHeight,   kWidth,     -0.43, kWidth + 0.43,
                               -1e-3, 3000, -1e30, 2e-30, kInfinity, -kInfinity, NAN};
  constexpr int kViewports[][4] = {
      {0, 0, kWidth, kHeight}, {-2040, -2040, 2048, 2048},        {0, 0, 2046, 2046},
      {30000, -30000, 9, 9},   {-3, -2, kWidth + 6, kHeight + 4}, {1, 1, kWidth - 2, kHeight - 2}};
  const auto any = [&] { return kValues[random() % (random() % 4 ? 8 : std::size(kValues))]; };
  for (const auto& [x, y, width, height] : kViewports) {
    glViewport(x, y, width, height);
    for (const auto& state : kStates) {
      glPushAttrib(GL_ALL_ATTRIB_BITS);
      glEnable(GL_DEPTH_TEST);
      state.setUp();
      glBegin(GL_TRIANGLE_STRIP);
      for (int i = 0; i < 8; ++i) glColor3f(1, any(), any()), glVertex3f(any(), any(), any() / kWidth);
      glEnd();
      glPopAttrib();
    }
  }
}

TEST_F(FastTriangles, SurviveSliversAndNonsenseAndLeaveTheX87AsItWas) {
  std::minstd_rand random;
  for (const char* road : kRoads) {
    take(road, {.depth = 16, .stencil = 8});
    const auto before = x87State();
    drawNonsense(random);
    EXPECT_EQ(x87State(), before) << road;

    glFinish();
    const RECT rect = window().screenRect();
    const Image around = readScreen({rect.left - 8, rect.top - 8, rect.right + 8, rect.bottom + 8});
    const Color desktop = around.at(0, 0);
    EXPECT_IMAGE(Image(around).fill(8, 8, kWidth, kHeight, desktop),
                 Image(around.width(), around.height(), desktop))
        << road;
  }
}

// No sanitizer sees generated code, so its buffers lie against inaccessible pages here, where the first
// store outside one stops the test. Without video memory, back and depth buffers come from the heap too.
TEST_F(FastTriangles, StoreNothingOutsideTheirBuffers) {
  std::minstd_rand random;
  for (int screenDepth : {16, 32}) {
    for (zelhost::GuardPages side : {zelhost::GuardPages::kBefore, zelhost::GuardPages::kAfter}) {
      for (const char* road : kRoads) {
        restart({.screenDepth = screenDepth, .environment = {{road, "1"}}});
        zelhost::guardBlocks(side);
        zelhost::limitVideoMemory(0);
        SCOPED_TRACE(testing::Message() << road << ", " << screenDepth << " bits");
        for (int depth : {16, 32}) {
          open({.doubleBuffer = true, .depth = depth, .stencil = 8}, kWidth, kHeight);
          for (GLenum buffer : {GL_BACK, GL_FRONT}) {
            glDrawBuffer(buffer);
            drawNonsense(random);
          }
          for (bool topDown : {false, true}) {
            addBitmap({.depth = depth, .stencil = 8}, kWidth, kHeight, screenDepth, topDown);
            drawNonsense(random);
          }
        }
        EXPECT_NO_GL_ERROR();
      }
    }
  }
}

// A span loop that steps no depth must not serve a state that tests one, though their mode flags agree.
TEST_F(FastTriangles, TestEachPixelsOwnDepthAfterAnAlwaysPassThatWroteNone) {
  for (const char* road : kRoads) {
    take(road, {.depth = 32});
    scissor(1, 0, kWidth - 2, kHeight);  // Spans go through the chain.
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_ALWAYS);
    glDepthMask(GL_FALSE);
    drawSheet(0.5, 0.5, 0);
    glDepthFunc(GL_LESS);
    glDepthMask(GL_TRUE);
    glClearDepth(0.5);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glColor3f(1, 1, 1);
    glBegin(GL_TRIANGLE_STRIP);
    for (int i = 0; i < 4; ++i) glVertex3f(i % 2 * kWidth, i / 2 * kHeight - kHair, i % 2);
    glEnd();
    // z passes 0.5 halfway across.
    Image expected(kWidth, kHeight);
    expected.fill(1, 0, kWidth / 2 - 1, kHeight, kWhite);
    EXPECT_IMAGE(image(), expected, 0, kHeight) << road;
  }
}

// Offset depths saturate at the ends of the range, however steep the triangle and whatever the buffer's
// width.
TEST_F(FastTriangles, LimitOffsetDepthsToTheDepthRange) {
  constexpr double kSlope = 0.1 / kWidth, kMiddle = 0.25 + kSlope * (kWidth / 2 + 0.5);
  const struct {
    GLfloat factor, units;
    double expected;
  } cases[] = {{1e6, 0, 1}, {-1e6, 0, 0}, {0, 1e9, 1}, {0, -1e9, 0}, {4, 0, kMiddle + 4 * kSlope}};
  for (const char* road : kRoads) {
    for (int bits : {16, 32}) {
      take(road, {.depth = bits});
      glEnable(GL_DEPTH_TEST);
      glDepthFunc(GL_ALWAYS);
      glEnable(GL_POLYGON_OFFSET_FILL);
      for (const auto& c : cases) {
        glPolygonOffset(c.factor, c.units);
        glClear(GL_DEPTH_BUFFER_BIT);
        drawSheet(0.25, 0.25 + kSlope * kWidth, 0);
        EXPECT_NEAR(depthAt(kWidth / 2, 2), c.expected, 1e-4)
            << road << ", " << bits << " bits, offset " << c.factor << ", " << c.units;
      }
    }
  }
}

// A flat colour that the buffer holds exactly is stored exactly, with or without an offset.
TEST_F(FastTriangles, StoreAFlatColourExactly) {
  const struct {
    int screenDepth, bits[3], shifts[3];
  } screens[] = {{8, {3, 3, 2}, {5, 2, 0}},
                 {15, {5, 5, 5}, {10, 5, 0}},
                 {16, {5, 6, 5}, {11, 5, 0}},
                 {32, {8, 8, 8}, {16, 8, 0}}};
  for (const auto& screen : screens) {
    for (const char* road : kRoads) {
      take(road, {.depth = 16}, screen.screenDepth);
      glShadeModel(GL_FLAT);
      uint32_t expected = 0;
      GLfloat color[3];
      for (int i = 0; i < 3; ++i) {
        const int maximum = (1 << screen.bits[i]) - 1, level = maximum * (i + 1) / 4;
        color[i] = GLfloat(level) / maximum;
        expected |= level << screen.shifts[i];
      }
      for (bool offset : {false, true}) {
        if (offset) glEnable(GL_POLYGON_OFFSET_FILL), glPolygonOffset(1, 1);
        glEnable(GL_DEPTH_TEST);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glColor3fv(color);
        glRecti(0, 0, kWidth, kHeight);
        int right = 0;
        for (int p = 0; p < kWidth * kHeight; ++p) right += pixelValue(p % kWidth, p / kWidth) == expected;
        EXPECT_EQ(right, kWidth * kHeight)
            << road << ", " << screen.screenDepth << " bits" << (offset ? ", offset" : "");
      }
    }
  }
}

}  // namespace
