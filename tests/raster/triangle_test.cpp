// Which pixels a triangle covers, what is interpolated across it, and what its facing decides.
#include <algorithm>
#include <limits>
#include <random>

#include "raster/raster_test.h"

namespace {

using Triangles = RasterTest;

TEST_F(Triangles, CoverThePixelCentresInsideThemAndShadeThemFromTheirPlane) {
  open({.depth = 32}, 72, 24);
  glEnable(GL_DEPTH_TEST);
  // The depth test has to be on for depth to be written at all, and GL_ALWAYS lets each round
  // replace what earlier ones left.
  glDepthFunc(GL_ALWAYS);
  std::mt19937 random(1);
  // The fractions keep vertices off the pixel centres. Braces evaluate their arguments from left
  // to right, so the fixed seed gives the same triangles with any compiler.
  const auto point = [&] {
    return Point{random() % 72 + 0.25, random() % 24 + 0.125, random() % 100 / 100.0};
  };

  for (int round = 0; round < 24; ++round) {
    SCOPED_TRACE(round);
    const Point a = point(), b = point(), c = point();
    // A clear obeys the scissor, so with the last round's rectangle still on, the old triangle
    // would survive outside it.
    glDisable(GL_SCISSOR_TEST);
    clearTo(kBlack);
    const bool scissored = round % 2;
    if (scissored) scissor(35, 5, 20, 12);
    glBegin(GL_TRIANGLES);
    for (const auto& [p, color] : {std::pair{a, kRed}, {b, kGreen}, {c, kBlue}}) {
      setColor(color);
      glVertex3d(p.x, p.y, p.z);
    }
    glEnd();

    const Image actual = image();
    EXPECT_IMAGE(actual,
                 imageOf(72, 24,
                         [&](int x, int y) {
                           const Point p = {x + 0.5, y + 0.5};
                           if (scissored && (x < 35 || x >= 55 || y < 5 || y >= 17)) return kBlack;
                           const double area = side(a, b, c);
                           // The weights of a, b and c at the pixel's centre. Dividing by the
                           // signed area makes them positive inside for either winding. As the
                           // corners are pure red, green and blue, the weights are also the
                           // expected color.
                           const double u = side(b, c, p) / area, v = side(c, a, p) / area, w = 1 - u - v;
                           // So close to an edge, rounding may decide either way, and the pixel is
                           // compared with itself. This must come before the inside test, which
                           // would already have chosen a side.
                           if (std::min({fabs(u), fabs(v), fabs(w)}) < 1e-3) return actual.at(x, y);
                           if (!liesInside(a, b, c, p)) return kBlack;
                           if ((x + y) % 8 == 0) {
                             EXPECT_NEAR(depthAt(x, y), u * a.z + v * b.z + w * c.z, 1e-3);
                           }
                           return Color::fromUnit(u, v, w);
                         }),
                 1);
  }
}

TEST_F(Triangles, ThatShareEdgesThroughPixelCentresCoverEachPixelOnce) {
  TestBitmap& bitmap = addBitmap({}, 16, 16);
  // Colors add up, so a pixel missed between two triangles reads 0 and one drawn by both reads
  // 200.
  blend(GL_ONE, GL_ONE);
  setColor({100, 0, 0});
  // The edges from the hub at (7.5, 7.5) run level, upright, diagonally and at other slopes, all
  // through pixel centres: the one to (4.5, 13.5) meets (6.5, 9.5), for instance. On the outline,
  // pixel 13 is drawn and pixel 1 is not.
  draw(GL_TRIANGLE_FAN, {{7.5, 7.5},
                         {1.5, 1.5},
                         {5.5, 1.5},
                         {7.5, 1.5},
                         {13.5, 1.5},
                         {13.5, 7.5},
                         {13.5, 9.5},
                         {13.5, 13.5},
                         {4.5, 13.5},
                         {1.5, 13.5},
                         {1.5, 1.5}});
  // Of the centres on the outline, those with the greater coordinates belong to it.
  EXPECT_IMAGE(bitmap.image(), Image(16, 16).fill(2, 2, 12, 12, {100, 0, 0}));
}

TEST_F(Triangles, FacingDecidesCullingAndPolygonMode) {
  // Rows are listed from the top down. The lowest drawn row has its centres at y = 1.5, where the
  // slanted edge is at x = 4.4, so columns 1 to 3 are filled.
  const Rows filled = {"......", ".#....", ".##...", ".###..", "......"};
  const Rows corners = {".#....", "......", "......", ".#..#.", "......"};
  const Rows nothing(5, "......");
  const struct {
    GLenum frontFace, cullFace;
    bool counterClockwise;
    Rows expected;
  } cases[] = {
      {GL_CCW, GL_NONE, true, filled},    {GL_CCW, GL_NONE, false, corners},
      {GL_CW, GL_NONE, true, corners},    {GL_CW, GL_BACK, false, filled},
      {GL_CCW, GL_BACK, false, nothing},  {GL_CCW, GL_FRONT, true, nothing},
      {GL_CCW, GL_FRONT, false, corners}, {GL_CCW, GL_FRONT_AND_BACK, true, nothing},
  };
  open({}, 6, 5);
  // Front faces stay filled, so the picture itself tells which facing the triangle was given.
  glPolygonMode(GL_BACK, GL_POINT);
  for (const auto& c : cases) {
    clearTo(kBlack);
    glFrontFace(c.frontFace);
    (c.cullFace ? glEnable : glDisable)(GL_CULL_FACE);
    // GL_NONE is zero and stands for culling switched off; glCullFace would reject it as an error.
    if (c.cullFace) glCullFace(c.cullFace);
    const Point right = {4.7, 1.2}, top = {1.2, 4.7};
    // Exchanging the last two vertices reverses the winding and leaves the covered area as it was.
    draw(GL_TRIANGLES, {{1.2, 1.2}, c.counterClockwise ? right : top, c.counterClockwise ? top : right});
    EXPECT_EQ(image().coverage(), c.expected) << "case " << &c - cases;
  }
}

TEST_F(Triangles, OutlinesFollowEdgeFlagsAndNeedNoArea) {
  open({}, 6, 6);
  glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
  glBegin(GL_TRIANGLES);
  glVertex2d(0.5, 0.5);
  // A flag holds for the vertices given after it and governs the edge that starts at each. Only
  // the edge from (3.5, 0.5) to (0.5, 3.5) is hidden, and with it pixel (3, 0), because the bottom
  // line leaves out its own last pixel.
  glEdgeFlag(GL_FALSE);
  glVertex2d(3.5, 0.5);
  glEdgeFlag(GL_TRUE);
  glVertex2d(0.5, 3.5);
  glEnd();
  // All three edges lie in row 5. The one that leads back from 5.5 draws pixel 5, where the one
  // before it stops short.
  draw(GL_TRIANGLES, {{2.5, 5.5}, {3.5, 5.5}, {5.5, 5.5}});
  EXPECT_EQ(image().coverage(), (Rows{"..####", "......", "#.....", "#.....", "#.....", "###..."}));
}

TEST_F(Triangles, TwoSidedLightingColorsEachFaceInBothShadeModels) {
  open({}, 8, 4);
  const GLfloat red[] = {1, 0, 0, 1}, green[] = {0, 1, 0, 1}, none[] = {0, 0, 0, 1};
  glEnable(GL_LIGHTING);
  glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, GL_TRUE);
  // With no ambient light and no light source enabled, only the emission is left, so each face has
  // one pure color whatever the normals are.
  glLightModelfv(GL_LIGHT_MODEL_AMBIENT, none);
  glMaterialfv(GL_FRONT, GL_EMISSION, red);
  glMaterialfv(GL_BACK, GL_EMISSION, green);
  for (const GLenum model : {GL_FLAT, GL_SMOOTH}) {
    clearTo(kBlack);
    glShadeModel(model);
    // The strip folds over, so its second triangle shares two vertices and shows its back.
    draw(GL_TRIANGLE_STRIP, {{0, 0}, {8, 0}, {8, 4}, {6, 2}});
    EXPECT_COLOR(pixel(3, 0), kRed);
    // This pixel lies in both triangles, and without a depth test the later one wins. The two
    // vertices they share must yield red for the first and green for the second.
    EXPECT_COLOR(pixel(7, 1), kGreen);
  }
}

TEST_F(Triangles, StippleIsAnchoredToTheWindowAndCombinesWithTheScissor) {
  // Wider and higher than the 32x32 pattern, so that it has to repeat both ways.
  open({}, 70, 37);
  GLubyte pattern[128];
  std::mt19937 random(2);
  for (GLubyte& byte : pattern) byte = random();
  // Row 9 of the pattern has no bit set, so nothing may be drawn there.
  std::fill_n(pattern + 4 * 9, 4, 0);
  glPolygonStipple(pattern);
  glEnable(GL_POLYGON_STIPPLE);
  // Column 41 is no multiple of 8 or 32, and the rectangle starts at 3, so a pattern anchored to
  // the scissor or to the primitive would come out shifted.
  for (const int left : {0, 41}) {
    glDisable(GL_SCISSOR_TEST);
    clearTo(kBlack);
    scissor(left, 0, 70, 37);
    glRecti(3, 0, 70, 37);
    EXPECT_IMAGE(image(), imageOf(70, 37, [&](int x, int y) {
                   // Four bytes a row, the leftmost pixel in the top bit. Pixel (42, 33) takes row
                   // 1 and column 10, which is byte 5 and bit 0x20.
                   const bool set = pattern[y % 32 * 4 + x % 32 / 8] & 0x80 >> x % 8;
                   return set && x >= std::max(left, 3) ? kWhite : kBlack;
                 }));
  }
}

// Of the 4x4 or 8x8 samples that fill the pixel's square.
double sampledCoverage(const Point& a, const Point& b, const Point& c, int x, int y, int n) {
  int count = 0;
  for (int i = 0; i < n * n; ++i) {
    // For n = 4 the samples lie at 0.125, 0.375, 0.625 and 0.875. liesInside counts a point on an
    // edge as outside, so the tiny shift decides such ties: the sample goes to the triangle on its
    // right, or to the one above if the edge is level.
    count += liesInside(a, b, c, {x + (i % n + 0.5) / n + 1e-9, y + (i / n + 0.5) / n + 1e-12});
  }
  return double(count) / (n * n);
}

TEST_F(Triangles, SmoothOnesDrawEachPixelOnceWithItsSampledCoverage) {
  TestBitmap& bitmap = addBitmap({.depth = 16}, 64, 12);
  glEnable(GL_POLYGON_SMOOTH);
  blend(GL_SRC_ALPHA, GL_ONE);
  // Half intensity keeps a pixel that is drawn twice from hiding: at full intensity a covered one
  // would saturate at white and look the same.
  glColor3d(0.5, 0.5, 0.5);
  const Point triangles[][3] = {
      {{3, 1}, {20, 4}, {9, 11}},             // Plain.
      {{62, 1}, {1, 3}, {40, 11}},            // With an edge that crosses many pixels within a scanline...
      {{1, 1}, {62, 3}, {20, 11}},            // ...on either side.
      {{2, 1}, {60, 10}, {58, 11}},           // A sliver.
      {{5, 1}, {7.25, 1}, {5.5, 11}},         // About one pixel wide.
      {{30, 1.75}, {52, 6.25}, {36, 10.25}},  // With rows that the samples reach but no pixel centre.
  };
  for (const int n : {4, 8}) {
    // The hint chooses the sample grid that the expected picture is computed with, 8x8 for
    // GL_NICEST and 4x4 for GL_FASTEST.
    glHint(GL_POLYGON_SMOOTH_HINT, n == 8 ? GL_NICEST : GL_FASTEST);
    for (const auto& t : triangles) {
      glDisable(GL_SCISSOR_TEST);
      clearTo(kBlack);
      // Leaves columns 4 to 58, which cuts the wide triangles on both sides.
      scissor(4, 0, 55, 12);
      draw(GL_TRIANGLES, {t[0], t[1], t[2]});
      EXPECT_IMAGE(bitmap.image(),
                   imageOf(64, 12,
                           [&](int x, int y) {
                             const bool visible = x >= 4 && x < 59;
                             return gray(visible ? sampledCoverage(t[0], t[1], t[2], x, y, n) / 2 : 0);
                           }),
                   1);
    }
  }
}

// The part of the pixel's square inside the rectangle.
double overlap(double left, double bottom, double right, double top, int x, int y) {
  const auto along = [](double low, double high, int pixel) {
    // The length that the span and the pixel have in common, or 0 if they are apart. From 13.5 to
    // 22.5, pixel 13 gets 14 - 13.5 = 0.5; half covered in height too, its share is 0.25.
    return std::max(0.0, std::min(high, pixel + 1.0) - std::max(low, double(pixel)));
  };
  return along(left, right, x) * along(bottom, top, y);
}

// On quarter pixels the samples measure a rectangle's coverage exactly. Its two triangles share a
// diagonal, along which their coverage adds up.
TEST_F(Triangles, SmoothOnesCoverTheAreaOfEachPixelWhicheverWayRowsRun) {
  const struct {
    double left, bottom, right, top;
  } rectangles[] = {
      {1, 1, 11, 11}, {13.5, 1.5, 22.5, 9.5}, {2.25, 13.75, 9.75, 22.25}, {12.5, 12.75, 13.5, 23}};
  for (const Surface& surface : kRgbSurfaces) {
    SCOPED_TRACE(surface);
    openSurface(surface, {}, 24, 24);
    glEnable(GL_POLYGON_SMOOTH);
    blend(GL_SRC_ALPHA, GL_ONE);
    for (const auto& r : rectangles) glRectd(r.left, r.bottom, r.right, r.top);
    EXPECT_IMAGE(readPixels(0, 0, 24, 24),
                 imageOf(24, 24,
                         [&](int x, int y) {
                           // No two rectangles touch the same pixel, so at most one term is not
                           // zero.
                           double sum = 0;
                           for (const auto& r : rectangles)
                             sum += overlap(r.left, r.bottom, r.right, r.top, x, y);
                           return gray(sum);
                         }),
                 surface.tolerance + 1);
  }
}

// Vertices between the sub-pixel steps snap to the nearest, which a window's rows do not turn around.
TEST_F(Triangles, SmoothOnesLookTheSameInAWindowAndInABitmap) {
  const auto scene = [] {
    glEnable(GL_POLYGON_SMOOTH);
    blend(GL_SRC_ALPHA, GL_ONE);
    draw(GL_TRIANGLES, {{1.3, 3.3}, {29.6, 1.02}, {14.45, 13.7}, {3.1, 15.8}, {30.2, 14.4}, {20.01, 9.3}});
    return readPixels(0, 0, 32, 16);
  };
  // Surfaces 0 and 2 are the window and the bitmap of 32 bits, so only the direction of their rows
  // differs. The window's picture has to be read first, since opening the bitmap boots the machine
  // anew.
  openSurface(kRgbSurfaces[0], {}, 32, 16);
  const Image inWindow = scene();
  openSurface(kRgbSurfaces[2], {}, 32, 16);
  EXPECT_IMAGE(scene(), inWindow, 1);
}

// The interior, which the span pipeline draws, is fully covered: all four low bits are set.
TEST_F(Triangles, SmoothOnesCarryTheirCoverageInTheIndexsLowBits) {
  const Point a = {1, 1}, b = {30, 4}, c = {9, 14.5};
  for (const Surface& surface : kIndexSurfaces) {
    SCOPED_TRACE(surface);
    openSurface(surface, {}, 32, 16);
    glEnable(GL_POLYGON_SMOOTH);
    glIndexi(0x50);
    draw(GL_TRIANGLES, {a, b, c});
    EXPECT_IMAGE(readIndices(32, 16), imageOf(32, 16, [&](int x, int y) {
                   const double coverage = sampledCoverage(a, b, c, x, y, 4);
                   // Sixteen samples are scaled to the 15 steps of four bits: 8 of 16 gives 0x58,
                   // and a single one still gives 0x51. Without blending, the index is stored as
                   // it is.
                   return indexColor(coverage > 0 ? 0x50 | int(coverage * 15 + 0.5) : 0);
                 }));
    EXPECT_COLOR(readIndices(32, 16).at(8, 5), indexColor(0x5F));

    // Each pixel of a smooth-shaded one keeps its own index above the coverage.
    glClear(GL_COLOR_BUFFER_BIT);
    glBegin(GL_TRIANGLES);
    for (const auto& [p, index] : {std::pair{a, 0x20}, {b, 0x60}, {c, 0xA0}}) {
      glIndexi(index);
      glVertex2d(p.x, p.y);
    }
    glEnd();
    const Image shaded = readIndices(32, 16);
    // The first pixel is near a, whose index is 0x20, and the second is towards c with 0xA0.
    EXPECT_NE(shaded.at(4, 2).r & 0xF0, shaded.at(8, 10).r & 0xF0);
    // Only the low bits are compared here, which leaves the exact interpolation of the index open.
    EXPECT_IMAGE(imageOf(32, 16, [&](int x, int y) { return indexColor(shaded.at(x, y).r & 0xF); }),
                 imageOf(32, 16, [&](int x, int y) {
                   const double coverage = sampledCoverage(a, b, c, x, y, 4);
                   return indexColor(coverage > 0 ? int(coverage * 15 + 0.5) : 0);
                 }));
  }
}

TEST_F(Triangles, SmoothEdgesAreTexturedFoggedAndOffsetLikeTheInterior) {
  open({.depth = 32}, 32, 16);
  const GLubyte texels[][3] = {{255, 0, 0}, {0, 255, 0}};
  glTexImage2D(GL_TEXTURE_2D, 0, 3, 2, 1, 0, GL_RGB, GL_UNSIGNED_BYTE, texels);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glFogi(GL_FOG_MODE, GL_LINEAR);
  glFogf(GL_FOG_END, 4);
  // The matrix below makes clip z zero, and so the depth 0.5 everywhere. The offset must add 0.25
  // to that, which gives the 0.75 expected at the end.
  glPolygonOffset(0, 0.25f * (1 << 19));
  for (const GLenum cap : {GL_TEXTURE_2D, GL_FOG, GL_DEPTH_TEST, GL_POLYGON_OFFSET_FILL, GL_POLYGON_SMOOTH})
    glEnable(cap);

  // The right end is three times as far away, which moves the texels' border from x = 16 to x = 24.
  glMatrixMode(GL_PROJECTION);
  // Stored by columns, so the -1 makes w the distance -z.
  const GLfloat perspective[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, -1, 0, 0, 0, 0};
  glLoadMatrixf(perspective);
  glBegin(GL_TRIANGLES);
  glTexCoord1f(0);
  glVertex3f(-1, -1, -1);
  glVertex3f(-1, 0.9f, -1);
  glTexCoord1f(1);
  glVertex3f(3, 0, -3);
  glEnd();

  const Image actual = image();
  for (int y = 0; y < 16; ++y) {
    // Black pixels lie outside the triangle. Blending is off, so those on its edges show their
    // full color however little they are covered.
    if (actual.at(20, y) == kBlack) continue;
    // The fog factor is (4 - distance) / 4, from 0.75 at the left to 0.25 at the right, and runs
    // evenly across the window: 0.43 at 20.5 of 32. Red shows that the texture did follow the
    // perspective, as an even run would already be in the green texel.
    EXPECT_COLOR(actual.at(20, y), Color::fromUnit(0.75 - 0.5 * 20.5 / 32, 0, 0), 3) << y;
    EXPECT_NEAR(depthAt(20, y), 0.75, 1e-3) << y;
  }
  // Keeps the loop from passing with each of its pixels skipped.
  EXPECT_GT(actual.at(20, 7).r, 0);
}

TEST_F(Triangles, NoCoordinateReachesOutsideTheWindow) {
  TestWindow& window = open({.depth = 16, .stencil = 8}, 16, 16);
  const RECT screen = {0, 0, 256, 192};
  Image before = readScreen(screen);
  glEnable(GL_DEPTH_TEST);
  glEnable(GL_STENCIL_TEST);
  glPointSize(1e9f);
  glLineWidth(1e9f);
  glDepthFunc(GL_ALWAYS);
  constexpr double kInfinity = std::numeric_limits<double>::infinity();
  for (const int smooth : {0, 1}) {
    for (const GLenum cap : {GL_POINT_SMOOTH, GL_LINE_SMOOTH, GL_POLYGON_SMOOTH})
      (smooth ? glEnable : glDisable)(cap);
    // The second viewport ends at pixel 8, inside the window, and the third lies far beyond it, so
    // even ordinary coordinates land outside.
    for (const int corner : {0, -2040, 1 << 30}) {
      glViewport(corner, corner, corner ? 2048 : 16, corner ? 2048 : 16);
      // Not a number, infinite, near the limit of a float, beyond 32-bit integers, and lastly an
      // ordinary value just inside the edge.
      for (const double wild : {std::nan(""), kInfinity, -1e38, 1e20, 3e9, 15.99}) {
        for (const GLenum mode : {GL_POINTS, GL_LINE_LOOP, GL_TRIANGLE_STRIP}) {
          draw(mode, {{wild, 15.9}, {15.9, 15.95}, {15.95, -wild}, {15.99, 15.99, wild}});
        }
      }
    }
  }
  // The drawing has to be complete before the screen is read.
  glFinish();
  Image after = readScreen(screen);
  const RECT rect = window.screenRect();
  // The window's own pixels may hold anything, so they are blanked in both pictures. A RECT counts
  // rows from the top and an Image from the bottom, hence 192 - rect.bottom.
  for (Image* picture : {&before, &after}) picture->fill(rect.left, 192 - rect.bottom, 16, 16, kBlack);
  EXPECT_IMAGE(after, before);
}

}  // namespace
