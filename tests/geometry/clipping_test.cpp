// Clipping to the view volume, to user planes and to the visible part of a window, and what becomes of
// coordinates that no picture can hold.
#include <cmath>
#include <limits>

#include "geometry/feedback_capture.h"

namespace {

// The plane keeps points where a*x + b*y + c*z + d is not negative, so {-1, 0, 0, 30} keeps x <=
// 30. OpenGL transforms the equation by the model-view matrix current at the call, so that matrix
// must be set first.
void enablePlane(int index, std::array<double, 4> equation) {
  glClipPlane(GL_CLIP_PLANE0 + index, equation.data());
  glEnable(GL_CLIP_PLANE0 + index);
}

// Colour and texture coordinates are linear in the position, so they can be checked anywhere.
void drawWithGradients(GLenum mode, const std::vector<Vec4>& vertices) {
  glBegin(mode);
  for (const auto& [x, y, z, w] : vertices) {
    // The divisors keep the colours used below inside 0 to 1: x = 110 gives 0.93. Clamping at a
    // vertex would break the linearity.
    glColor4f(0.5f + x / 256, 0.5f - y / 256, 0.25f, 0.5f + z / 8);
    glTexCoord2f(x / 32, y / 32);
    // Leaving w out lets the short vertex lists, whose w is zero, draw with a w of 1.
    glVertex3f(x, y, z);
  }
  glEnd();
}

// Works from the window position, so it needs a projection under which window and object
// coordinates agree, z included.
void expectGradients(const FedVertex& v) {
  const auto [x, y, z, w] = v.window;
  EXPECT_CLOSE(v.color, {0.5 + x / 256, 0.5 - y / 256, 0.25, 0.5 + z / 8}, 1e-4);
  EXPECT_CLOSE(v.texture, {x / 32, y / 32, 0, 1}, 1e-4);
}

double signedArea(const FedPrimitive& triangle) {
  const Vec4& a = triangle.vertices[0].window;
  const Vec4& b = triangle.vertices[1].window;
  const Vec4& c = triangle.vertices[2].window;
  return ((b[0] - a[0]) * (c[1] - a[1]) - (c[0] - a[0]) * (b[1] - a[1])) / 2;
}

// With the vertex cache and without, since the clippers are reached differently.
class ClippingTest : public GlTest, public testing::WithParamInterface<const char*> {
  void SetUp() override { boot({.environment = {{"__GL_VCACHE", GetParam()}}}); }
};

TEST_P(ClippingTest, PolygonsKeepExactlyTheirInsidePart) {
  // The long edge lies on x + y = 70, beyond the window corner at 32 + 32 = 64, so this triangle
  // covers the whole window.
  const std::vector<Vec4> everything = {{-40, -40, 0.5f}, {110, -40, 0.5f}, {-40, 110, 0.5f}};
  const struct {
    const char* name;
    GLenum mode;
    std::vector<Vec4> vertices;
    std::vector<std::array<double, 4>> planes;
    // The first triangle has 512 and loses a tip of 128 beyond x = 32. The diamond has 1152 and
    // loses four tips of 64. The quad keeps x from 10 to 20, where z runs from 0 to 1. "past a
    // corner" has a vertex on the inner side of each window edge, so no single edge rejects it,
    // yet nothing is left. In the last case x runs from 4 to 24 and y from 8 to 32, and the
    // slanted planes take 8 off each of two corners.
    double area;
  } kCases[] = {
      {"one corner", GL_TRIANGLES, {{16, 0}, {48, 16}, {16, 32}}, {}, 384},
      {"all four sides", GL_TRIANGLES, everything, {}, 1024},
      {"a diamond's tips", GL_POLYGON, {{16, -8}, {40, 16}, {16, 40}, {-8, 16}}, {}, 896},
      {"near and far", GL_QUADS, {{0, 0, -1}, {30, 0, 2}, {30, 10, 2}, {0, 10, -1}}, {}, 100},
      {"past a corner", GL_TRIANGLES, {{-10, 5}, {-10, -10}, {5, -10}}, {}, 0},
      {"six user planes",
       GL_TRIANGLES,
       everything,
       {{1, 0, 0, -4}, {-1, 0, 0, 24}, {0, 1, 0, -8}, {0, -1, 0, 40}, {1, 1, 0, -16}, {-1, 1, 0, 12}},
       20 * 24 - 8 - 8},
  };
  for (const auto& test : kCases) {
    SCOPED_TRACE(test.name);
    open();
    for (size_t i = 0; i < test.planes.size(); ++i) enablePlane(i, test.planes[i]);

    double area = 0;
    for (const FedPrimitive& triangle : capture([&] { drawWithGradients(test.mode, test.vertices); })) {
      // A piece wound the wrong way would subtract from the sum and could hide a surplus
      // elsewhere, so the sign is checked separately.
      EXPECT_GE(signedArea(triangle), -0.01);
      area += signedArea(triangle);
      for (const FedVertex& v : triangle.vertices) expectGradients(v);
    }
    EXPECT_NEAR(area, test.area, 0.1);
  }
}

TEST_P(ClippingTest, ClippedOutlineShowsNoDiagonal) {
  open();
  glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
  const auto lines = capture([] { drawWithGradients(GL_TRIANGLES, {{16, 4}, {48, 16}, {16, 28}}); });

  double length = 0;
  for (const FedPrimitive& line : lines) {
    const Vec4& a = line.vertices.at(0).window;
    const Vec4& b = line.vertices.at(1).window;
    length += std::hypot(a[0] - b[0], a[1] - b[1]);
  }
  EXPECT_EQ(lines.size(), 4u);
  // The cut at x = 32 leaves the left side of 24, a new edge of 12 from y = 10 to 22, and two
  // slanted edges of 16 by 6. A diagonal between the pieces would add a fifth line.
  EXPECT_NEAR(length, 24 + 12 + 2 * std::hypot(16, 6), 0.01);
}

TEST_P(ClippingTest, LinesAreCutAtBothEndsAndKeepTheirDirection) {
  open();
  enablePlane(1, {-1, 0, 0, 30});
  enablePlane(4, {-1, 0, 0, 20});
  const auto ends = captureVertices([] {
    drawWithGradients(GL_LINES, {{-16, -4}, {48, 28}, {-10, 5}, {5, -10}});  // The second misses a corner.
  });
  ASSERT_EQ(ends.size(), 2u);
  // The line rises by half its x: it enters at (0, 4), and the tighter of the two planes ends it
  // at x = 20, y = 14.
  EXPECT_CLOSE(ends[0].window, {0, 4});
  EXPECT_CLOSE(ends[1].window, {20, 14});
  for (const FedVertex& end : ends) expectGradients(end);
}

// The flat colour belongs to the last vertex of a line or triangle but to the first of a polygon.
// Each time that is (64, 0), outside the window, with a red of 0.5 + 64 / 256 = 0.75.
TEST_P(ClippingTest, FlatColorComesFromTheVertexThatWasCutOff) {
  open();
  glShadeModel(GL_FLAT);
  const auto vertices = captureVertices([] {
    drawWithGradients(GL_LINES, {{8, 8}, {64, 0}});
    drawWithGradients(GL_TRIANGLES, {{8, 30}, {8, 8}, {64, 0}});
    drawWithGradients(GL_POLYGON, {{64, 0}, {20, 30}, {8, 30}, {8, 8}});
  });
  // Cutting off one vertex leaves the triangle four corners, or two triangles, and the polygon
  // five, or three triangles.
  EXPECT_GE(vertices.size(), 2u + 6 + 9);
  for (const FedVertex& v : vertices) EXPECT_CLOSE(v.color, {0.75, 0.5, 0.25, 0.5});
}

TEST_P(ClippingTest, CuttingAPrimitiveChangesNoPixelOfWhatIsLeft) {
  const std::pair<const char*, void (*)()> kStates[] = {
      {"vertex fog", [] { glEnable(GL_FOG); }},
      {"flat vertex fog", [] { glEnable(GL_FOG), glShadeModel(GL_FLAT); }},
      {"fragment fog", [] { glEnable(GL_FOG), glHint(GL_FOG_HINT, GL_NICEST); }},
      {"back colours",
       [] {
         glEnable(GL_LIGHTING), glEnable(GL_COLOR_MATERIAL), glColorMaterial(GL_BACK, GL_EMISSION);
         glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, GL_TRUE);
       }},
  };
  for (const auto& [name, setUp] : kStates) {
    open({}, 16, 16);
    glFogi(GL_FOG_MODE, GL_LINEAR);
    setUp();
    const auto draw = [&] {
      glClear(GL_COLOR_BUFFER_BIT);
      // Wound clockwise, so it is a back face and the last state colours it from the back
      // material.
      drawWithGradients(GL_TRIANGLES, {{0, 0, 0.1f}, {0, 16, 0.9f}, {16, 0, 0.6f}});
      return image();
    };
    Image whole = draw();
    // An all-black picture would pass the comparison below without showing anything.
    ASSERT_NE(whole.at(2, 2), kBlack) << name;
    enablePlane(0, {-1, 0, 0, 6});
    EXPECT_IMAGE(draw(), whole.fill(6, 0, 10, 16, kBlack), 2) << name;
  }
}

TEST_P(ClippingTest, WildCoordinatesNeverReachARasterizer) {
  open({.depth = 16}, 8, 8);
  glEnable(GL_DEPTH_TEST);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();

  constexpr float kInfinity = std::numeric_limits<float>::infinity();
  for (const float wild : {NAN, -NAN, kInfinity, -kInfinity, 3e38f, -1e20f, 1e-42f, 0.0f}) {
    for (const Vec4& odd :
         {Vec4{wild, 0, 0, 1}, {0, 0, wild, 1}, {0, 0, 0, wild}, {wild, wild, wild, wild}}) {
      const auto draw = [&] {
        for (GLenum mode : {GL_POINTS, GL_LINE_LOOP, GL_POLYGON}) {
          // The third vertex mirrors the odd x, so the edge between them can overflow: 3e38 minus
          // -3e38 is infinite in float.
          drawPrimitive(mode, {{-0.5f, -0.5f, 0, 1}, odd, {-odd[0], 0.5f, 0, 1}});
        }
      };
      for (const FedVertex& v : captureVertices(draw)) {
        // NaN fails this too, since closeTo accepts a component only when its difference compares
        // as within the tolerance.
        ASSERT_TRUE(closeTo(v.window, {4, 4}, 6.01)) << testing::PrintToString(odd);
        ASSERT_TRUE(std::isfinite(v.window[2])) << testing::PrintToString(odd);
      }
      // Once more outside feedback mode, so that the same vertices go through real rasterization.
      draw();
    }
  }
  EXPECT_NO_GL_ERROR();
}

INSTANTIATE_TEST_SUITE_P(VertexCache, ClippingTest, testing::Values("1", "0"));

using VisibleRectanglesTest = GlTest;

TEST_F(VisibleRectanglesTest, PiecesFillWhatIsVisibleOnceAndNothingElse) {
  // Translucent, so that a pixel drawn twice shows.
  const auto draw = [&] {
    glClear(GL_COLOR_BUFFER_BIT);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // The fan goes once round the window's border from an inner point, covering each pixel once.
    // With z at 0 the alpha is 0.5, so a second blend would change the colour.
    drawWithGradients(GL_TRIANGLE_FAN,
                      {{7, 21}, {0, 0}, {13, 0}, {32, 0}, {32, 11}, {32, 32}, {0, 32}, {0, 0}});
    return image();
  };
  for (const DWORD onChip : {0, 1}) {
    boot({.registry = {{kDeviceKey, "User3D.ForcePrimaryPitch", onChip}}});
    TestWindow& below = open();
    // Taken before the other window covers anything, as the reference for the pixels that stay
    // visible.
    Image expected = draw();

    const Placement place;
    addWindow({}, {.width = 9, .height = 7, .x = place.x + 10, .y = place.y + 12});
    glClearColor(0, 0, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glFinish();
    below.makeCurrent();
    // The window is placed from the top and the image counts rows from the bottom, so the covered
    // part starts at row 32 - 12 - 7 = 13. It must still show the other window's blue after both
    // the clear and the fan.
    EXPECT_IMAGE(draw(), expected.fill(10, 32 - 12 - 7, 9, 7, kBlue), 1) << onChip;
  }
}

}  // namespace
