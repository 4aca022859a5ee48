// The three depth formats, polygon offset, and the 24-bit buffer's clear by epochs, which must be invisible.
#include <algorithm>
#include <array>

#include <zelhost_chip.h>
#include "raster/raster_test.h"

namespace {

class Depth : public RasterTest {
 protected:
  // Wider depth words than the screen's pixels get no hardware fill, which would keep epochs from counting.
  Depth() : RasterTest(16) {}

  void openWithDepth(int bits, int width, int height) {
    open({.depth = bits}, width, height);
    glEnable(GL_DEPTH_TEST);
  }

  static void clearAll() { glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT); }
};

class DepthFormats : public Depth, public testing::WithParamInterface<int> {};
INSTANTIATE_TEST_SUITE_P(Bits, DepthFormats, testing::Values(16, 24, 32));

TEST_P(DepthFormats, TestAndWriteAsTheFunctionAndMaskSay) {
  openWithDepth(GetParam(), 4, 3);
  glClearDepth(0.5);
  for (GLenum func = GL_NEVER; func <= GL_ALWAYS; ++func) {
    for (const int quarters : {1, 2, 3}) {
      for (const bool write : {false, true}) {
        SCOPED_TRACE(testing::Message() << "func " << func << ", z " << quarters << "/4, write " << write);
        glDepthMask(GL_TRUE);
        clearAll();
        glDepthMask(write);
        glDepthFunc(func);
        const bool passes = compares(func, quarters, 2);
        for (int y = 0; y < 3; ++y) {
          coverRow(kEveryPipeline[y], y, 3, quarters / 4.0);
          EXPECT_NEAR(depthAt(2, y), passes && write ? quarters / 4.0 : 0.5, 1e-4) << y;
        }
        EXPECT_EQ(image().count(kWhite), passes ? 9 : 0);
      }
    }
  }
}

TEST_P(DepthFormats, OffsetDepthsAreClampedToTheRange) {
  openWithDepth(GetParam(), 80, 4);
  glEnable(GL_POLYGON_OFFSET_FILL);
  glDepthFunc(GL_ALWAYS);
  for (const double from : {0.1, 0.9}) {
    for (const double pixels : {-37.0, 3.0, 37.0, 1e30}) {
      const double slope = (1 - 2 * from) / 80;
      glPolygonOffset(pixels, 0);
      draw(GL_QUADS, {{0, 0, from}, {80, 0, 1 - from}, {80, 4, 1 - from}, {0, 4, from}});
      for (int x = 0; x < 80; x += 3) {
        const double z = from + slope * (x + 0.5) + fabs(slope) * pixels;
        EXPECT_NEAR(depthAt(x, x % 4), std::clamp(z, 0.0, 1.0), 1e-3) << from << " " << pixels << " " << x;
      }
    }
  }
}

TEST_P(DepthFormats, OffsetUnitsSeparateCoplanarPolygons) {
  openWithDepth(GetParam(), 4, 1);
  glEnable(GL_POLYGON_OFFSET_FILL);
  for (const auto& [units, color] : {std::pair{0, kRed}, {-32, kGreen}, {32, kBlue}}) {
    glPolygonOffset(0, units);
    setColor(color);
    coverRow(GL_QUADS, 0, 4, 0.5);
  }
  EXPECT_EQ(image().count(kGreen), 4);
}

TEST_P(DepthFormats, ClearKeepsToTheScissorAndTheMask) {
  openWithDepth(GetParam(), 8, 3);
  for (int y = 0; y < 3; ++y) coverRow(GL_QUADS, y, 8, 0.25);
  glDepthMask(GL_FALSE);
  clearAll();
  glDepthMask(GL_TRUE);
  scissor(1, 1, 4, 1);
  clearAll();
  for (int i = 0; i < 24; ++i) {
    EXPECT_NEAR(depthAt(i % 8, i / 8), i >= 9 && i < 13 ? 1 : 0.25, 1e-4) << i;
  }
}

// Each row is drawn near once only, and must count as far through both directions of the epoch.
TEST_F(Depth, ClearByEpochsNeverLetsOldDepthsReturn) {
  for (const bool greater : {false, true}) {
    openWithDepth(24, 3, 5);
    const auto z = [greater](double distance) { return greater ? 1 - distance : distance; };
    glDepthFunc(greater ? GL_GEQUAL : GL_LESS);
    glClearDepth(z(1));
    for (int frame = 0; frame < 400; ++frame) {
      clearAll();
      for (int y = 0; y < 5; ++y) ASSERT_EQ(depthAt(2, y), z(1)) << "frame " << frame << ", row " << y;
      if (frame < 5) coverRow(GL_QUADS, frame, 3, z(0.1));

      for (const auto& [distance, color] : {std::pair{0.8, kRed}, {0.6, kGreen}, {0.7, kBlue}}) {
        setColor(color);
        draw(GL_POINTS, {{0.5, (frame + 1) % 5 + 0.5, z(distance)}});
      }
      ASSERT_TRUE(sameColor(pixel(0, (frame + 1) % 5), kGreen)) << "frame " << frame;
      ASSERT_NEAR(depthAt(0, (frame + 1) % 5), z(0.6), 1e-6) << "frame " << frame;
    }
  }
}

TEST_F(Depth, ClearByEpochsGivesWayToANewClearValueOrFunction) {
  openWithDepth(24, 4, 1);
  const struct {
    GLenum func;
    double clear;
  } frames[] = {{GL_LESS, 1},    {GL_LESS, 1},    {GL_LESS, 0.7}, {GL_LESS, 1},
                {GL_GREATER, 0}, {GL_GREATER, 0}, {GL_LEQUAL, 1}};
  for (const auto& frame : frames) {
    glDepthFunc(frame.func);
    glClearDepth(frame.clear);
    clearAll();
    EXPECT_NEAR(depthAt(1, 0), frame.clear, 1e-6) << &frame - frames;
    coverRow(GL_QUADS, 0, 4, 0.5);
    EXPECT_EQ(image().count(kWhite), 4) << &frame - frames;
  }
}

// Every road that draws depth-tested primitives: the generic rasterizer, the fast one and the chip. A road
// hands on what it does not take, so each must keep to the plane, whichever of them ends up drawing.
const Road kDepthRoads[] = {
    {"generic", {{"__GL_DISABLE_FASTPATH", "1"}}},
    {"fast", {}},
    {"the chip", {}, true},
};

// A plane of window depth, z = at + dx x + dy y.
struct DepthPlane {
  double at, dx, dy;

  static DepthPlane through(const Point& a, const Point& b, const Point& c) {
    const double area = side(a, b, c);
    const double dx = ((b.z - a.z) * (c.y - a.y) - (c.z - a.z) * (b.y - a.y)) / area;
    const double dy = ((c.z - a.z) * (b.x - a.x) - (b.z - a.z) * (c.x - a.x)) / area;
    return {a.z - dx * a.x - dy * a.y, dx, dy};
  }

  static DepthPlane along(const Point& from, const Point& to) {
    const double dx = (to.z - from.z) / (to.x - from.x);
    return {from.z - dx * from.x, dx, 0};
  }

  double operator()(double x, double y) const { return at + dx * x + dy * y; }
};

// A triangle 600 pixels wide and gentle in y, and a line along a row. The corners lie on sixteenths of a
// pixel, where the fast rasterizer keeps them, and off the eighths that antialiasing snaps them to, each
// by its own amount. The line starts at an end of the depth range, a fifth of a pixel past the centre of
// its first pixel.
constexpr int kLineRow = 30;
constexpr Point kCorners[] = {{20.3125, 2.4375}, {620.5, 2.0625}, {20.25, 37.9375}};
constexpr double kLineFrom = 20.7, kLineTo = 620.7, kLineY = kLineRow + 0.5;
const struct {
  const char* name;
  double a, b, c;   // The triangle's depths at its corners.
  double from, to;  // The line's.
} kDepthScenes[] = {{"rising", 0.2, 0.8, 0.23, 0, 0.6}, {"falling", 0.8, 0.2, 0.77, 1, 0.4}};

class DepthPlanes : public GlTest, public testing::WithParamInterface<int> {
 protected:
  static constexpr int kWidth = 640, kHeight = 40;

  // The depths of row y, as GL_UNSIGNED_INT gives them exactly: d is the integer nearest to d (2^32 - 1).
  static std::vector<double> depthRow(int y) {
    std::vector<GLuint> words(kWidth);
    glReadPixels(0, y, kWidth, 1, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, words.data());
    std::vector<double> depths(kWidth);
    for (int x = 0; x < kWidth; ++x) depths[x] = words[x] / 4294967295.0;
    return depths;
  }

  // The buffer's step, in window depth. The 32-bit buffer holds 31 bits.
  double step() const { return 1 / std::ldexp(1, std::min(GetParam(), 31)); }

  // A stored depth is the step at or below the true one. The set-up may lose as much again as its floats
  // hold: window x and y have 2^-11 of a pixel in their last bit, rows that run downwards put GL's y a
  // further 2^-11 off, and window z has 24 bits.
  double tolerance(const DepthPlane& plane) const {
    return 1.5 * step() + (std::fabs(plane.dx) + std::fabs(plane.dy)) * 0x1p-10 + 0x1p-22;
  }

  // What the set-up loses moves a whole row alike, so neighbours must differ as the plane does. The
  // roads that step z in floats may lose a bit of it at each pixel.
  double neighbourTolerance() const { return 1.5 * step() + 0x1p-24; }

  // Checks the depths of one row at the pixels that `wanted` names. Answers how many were wrong.
  template <class Wanted>
  int checkRow(const char* what, int y, const DepthPlane& plane, double offset, Wanted wanted) const {
    const std::vector<double> row = depthRow(y);
    const auto unclamped = [&](int x) { return plane(x + 0.5, y + 0.5) + offset; };
    const auto inRange = [&](int x) { return unclamped(x) > 0 && unclamped(x) < 1; };
    int misses = 0;
    for (int x = 1; x < kWidth; ++x) {
      if (!wanted(x)) continue;
      const double expected = std::clamp(unclamped(x), 0.0, 1.0);
      const bool onPlane = std::fabs(row[x] - expected) <= tolerance(plane);
      const bool neighbourOnPlane = !wanted(x - 1) || !inRange(x) || !inRange(x - 1) ||
                                    std::fabs(row[x] - row[x - 1] - plane.dx) <= neighbourTolerance();
      if ((!onPlane || !neighbourOnPlane) && ++misses <= 3) {
        ADD_FAILURE() << what << " at " << x << ", " << y << ": " << row[x] << " after " << row[x - 1]
                      << ", expected " << expected;
      }
    }
    return misses;
  }
};
INSTANTIATE_TEST_SUITE_P(Bits, DepthPlanes, testing::Values(16, 24, 32));

TEST_P(DepthPlanes, SpansAndLinesKeepToThePlane) {
  // The stipples drop the first fragment of every 32, so that the depth stages step over dead fragments.
  static const auto stipple = [] {
    GLuint pattern[32];
    std::ranges::fill(pattern, 0xFFFFFF7F);  // Bit 7 of the first byte is column 0.
    glPolygonStipple(reinterpret_cast<const GLubyte*>(pattern));
    glEnable(GL_POLYGON_STIPPLE);
  };
  static const auto stencil = [] {
    glEnable(GL_STENCIL_TEST);
    glStencilFunc(GL_ALWAYS, 0, 0xFF);
    glStencilOp(GL_KEEP, GL_INCR, GL_INCR);
  };
  const struct {
    const char* name;
    void (*setUp)();
    double offsetFactor = 0;  // Polygon offset applies to the triangle alone.
    bool stippled = false;
    bool chipDraws = false;
  } kStates[] = {
      {"plain", [] {}, 0, false, true},
      {"stencil", stencil},
      {"stipple", stipple, 0, true},
      {"antialiased", [] { glEnable(GL_POLYGON_SMOOTH), glEnable(GL_LINE_SMOOTH); }},
      {"offset", [] { glPolygonOffset(4, 0); }, 4, false, true},
      // Each pushes part of every row past an end of the range, where z is clamped.
      {"offset past the far end", [] { glPolygonOffset(400, 0); }, 400, false, true},
      {"offset past the near end", [] { glPolygonOffset(-500, 0); }, -500, false, true},
      {"offset, stencil and stipple", [] { glPolygonOffset(-500, 0), stencil(), stipple(); }, -500, true},
  };

  for (const Road& road : kDepthRoads) {
    boot({.screenDepth = 32, .screenWidth = 720, .environment = road.environment});
    open({.doubleBuffer = road.chip, .depth = GetParam(), .stencil = 8}, kWidth, kHeight);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_ALWAYS);
    for (const auto& scene : kDepthScenes) {
      const Point a = {kCorners[0].x, kCorners[0].y, scene.a}, b = {kCorners[1].x, kCorners[1].y, scene.b},
                  c = {kCorners[2].x, kCorners[2].y, scene.c};
      const Point from = {kLineFrom, kLineY, scene.from}, to = {kLineTo, kLineY, scene.to};
      const DepthPlane plane = DepthPlane::through(a, b, c);
      const DepthPlane line = DepthPlane::along(from, to);
      const double offset = std::max(std::fabs(plane.dx), std::fabs(plane.dy));
      // Corners may move by a sixteenth of a pixel, and antialiasing spreads edges over a pixel.
      const auto clearOfEdges = [&](const Point& p) {
        const auto distance = [&](const Point& u, const Point& v) {
          return side(u, v, p) / std::hypot(v.x - u.x, v.y - u.y);
        };
        return distance(a, b) > 1.5 && distance(b, c) > 1.5 && distance(c, a) > 1.5;
      };

      for (const auto& state : kStates) {
        SCOPED_TRACE(testing::Message() << road.name << ", " << scene.name << ", " << state.name << ", "
                                        << GetParam() << " bits");
        const auto live = [&](int column) { return !state.stippled || column % 32 != 0; };
        glPushAttrib(GL_ALL_ATTRIB_BITS);
        glClear(GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
        if (state.offsetFactor != 0) glEnable(GL_POLYGON_OFFSET_FILL);
        state.setUp();
        const int chipTriangles = zelhost::chipCounters().triangles;
        draw(GL_TRIANGLES, {a, b, c});
        glPopAttrib();
        int misses = 0;
        for (int y = 4; y < 36; y += 3) {
          misses += checkRow("triangle", y, plane, state.offsetFactor * offset, [&](int x) {
            return live(x) && clearOfEdges({x + 0.5, y + 0.5});
          });
          if (state.stippled) {
            EXPECT_EQ(depthRow(y)[320], 1) << "a stippled pixel in row " << y;
          }
        }

        glPushAttrib(GL_ALL_ATTRIB_BITS);
        glClear(GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
        state.setUp();
        if (state.stippled) {
          glLineStipple(1, 0xFFFE);  // Bit 0 is the first pixel, at column 20, and so each 16th from there.
          glEnable(GL_LINE_STIPPLE);
        }
        draw(GL_LINES, {from, to});
        glPopAttrib();
        misses += checkRow("line", kLineRow, line, 0, [&](int x) {
          return x > 20 && x < 619 && (!state.stippled || (x - 20) % 16 != 0);
        });
        if (state.stippled) {
          EXPECT_EQ(depthRow(kLineRow)[36], 1) << "a stippled pixel of the line";
        }
        EXPECT_EQ(misses, 0);

        // Lest a silent fall-back leave the chip's depths untried. It knows no z-count, stencil or stipple.
        if (road.chip && GetParam() != 24) {
          EXPECT_EQ(zelhost::chipCounters().triangles > chipTriangles, state.chipDraws);
        }
      }
    }
  }
}

// A cube in perspective, with the near plane close, as tutorials set it up: its depths crowd near the far
// end of a 16-bit buffer, where the faces that meet at an edge differ by a few steps a pixel. The faces
// that turn away are drawn last, so any depth that strays from its plane lets one show through.
using DepthInPerspective = GlTest;

TEST_F(DepthInPerspective, ACubeShowsOnlyItsFrontFaces) {
  constexpr int kSize = 160;
  boot({.screenDepth = 32, .environment = {{"__GL_DISABLE_FASTPATH", "1"}}});
  open({.depth = 16}, kSize, kSize);

  // Rotated about (1, 2, 0.5) by 0.7 radians, 10 units in front of the eye; a frustum from 0.1 to 100.
  const double axis[3] = {1 / std::sqrt(5.25), 2 / std::sqrt(5.25), 0.5 / std::sqrt(5.25)};
  const double cosine = std::cos(0.7), sine = std::sin(0.7);
  double modelView[16] = {};
  for (int row = 0; row < 3; ++row) {
    for (int column = 0; column < 3; ++column) {
      const int other = 3 - row - column;
      const double cross = row == column ? 0 : ((column - row + 3) % 3 == 1 ? -1 : 1) * axis[other] * sine;
      modelView[4 * column + row] =
          axis[row] * axis[column] * (1 - cosine) + (row == column ? cosine : 0) + cross;
    }
  }
  modelView[14] = -10;
  modelView[15] = 1;
  constexpr double kNear = 0.1, kFar = 100, kHalfWidth = 0.018;
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glFrustum(-kHalfWidth, kHalfWidth, -kHalfWidth, kHalfWidth, kNear, kFar);
  glMatrixMode(GL_MODELVIEW);
  glLoadMatrixd(modelView);

  // Corner i of the cube has x, y and z of 1 where bits 0, 1 and 2 of i are set, and -1 elsewhere.
  const auto object = [](int corner) {
    return std::array<double, 3>{corner & 1 ? 1.0 : -1.0, corner & 2 ? 1.0 : -1.0, corner & 4 ? 1.0 : -1.0};
  };
  // Where a corner lands in the window.
  const auto place = [&](int corner) {
    double eye[3];
    for (int row = 0; row < 3; ++row) {
      eye[row] = modelView[12 + row];
      for (int column = 0; column < 3; ++column)
        eye[row] += modelView[4 * column + row] * object(corner)[column];
    }
    const double scale = kNear / kHalfWidth / -eye[2];
    return Point{(eye[0] * scale + 1) * kSize / 2, (eye[1] * scale + 1) * kSize / 2};
  };
  // Corners counterclockwise from outside.
  const struct {
    int corners[4];
    Color color;
  } kFaces[] = {{{1, 3, 7, 5}, kRed},    {{0, 4, 6, 2}, kGreen}, {{2, 6, 7, 3}, kBlue},
                {{0, 1, 5, 4}, kYellow}, {{4, 5, 7, 6}, kCyan},  {{0, 2, 3, 1}, kMagenta}};
  const auto facesViewer = [&](const auto& face) {
    return side(place(face.corners[0]), place(face.corners[1]), place(face.corners[2])) > 0;
  };

  glEnable(GL_DEPTH_TEST);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  for (const bool front : {true, false}) {
    for (const auto& face : kFaces) {
      if (facesViewer(face) != front) continue;
      glColor3ub(face.color.r, face.color.g, face.color.b);
      glBegin(GL_QUADS);
      for (const int corner : face.corners) glVertex3dv(object(corner).data());
      glEnd();
    }
  }

  // Each pixel whose centre lies well inside a front face must show that face.
  const Image picture = image();
  Image expected = picture;
  int checked = 0;
  for (const auto& face : kFaces) {
    if (!facesViewer(face)) continue;
    Point corners[4];
    for (int i = 0; i < 4; ++i) corners[i] = place(face.corners[i]);
    for (int y = 0; y < kSize; ++y) {
      for (int x = 0; x < kSize; ++x) {
        const Point centre = {x + 0.5, y + 0.5};
        bool inside = true;
        for (int i = 0; i < 4; ++i) {
          const Point& from = corners[i];
          const Point& to = corners[(i + 1) % 4];
          inside = inside && side(from, to, centre) > std::hypot(to.x - from.x, to.y - from.y);
        }
        if (!inside) continue;
        expected.at(x, y) = face.color;
        ++checked;
      }
    }
  }
  EXPECT_GT(checked, kSize * kSize / 4);
  EXPECT_IMAGE(picture, expected);
}

}  // namespace
