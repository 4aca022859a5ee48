// Lines: the diamond-exit rule, width, stipple, the direct stores and antialiasing.
#include <random>

#include "raster/raster_test.h"

namespace {

using Lines = RasterTest;

// Whether the segment enters the pixel's diamond and does not end in it.
bool exitsDiamond(const Point& a, const Point& b, int x, int y) {
  const auto distance = [&](double t) {
    t = std::clamp(t, 0.0, 1.0);
    return fabs(a.x + t * (b.x - a.x) - x - 0.5) + fabs(a.y + t * (b.y - a.y) - y - 0.5);
  };
  const double nearest =
      std::min(distance((x + 0.5 - a.x) / (b.x - a.x)), distance((y + 0.5 - a.y) / (b.y - a.y)));
  return nearest < 0.5 && distance(1) > 0.5;
}

TEST_F(Lines, DrawThePixelsWhoseDiamondsTheyLeave) {
  open({}, 16, 16);
  const Point centre = {7.3, 8.6};
  for (int step = 0; step < 24; ++step) {
    const double angle = 0.11 + step * M_PI / 12, length = 0.3 + step % 5 * 1.6;
    const Point end = {centre.x + length * cos(angle), centre.y + length * sin(angle)};
    for (const auto& [a, b] : {std::pair{centre, end}, {end, centre}}) {
      clearTo(kBlack);
      draw(GL_LINES, {a, b});
      const Image expected =
          imageOf(16, 16, [&](int x, int y) { return exitsDiamond(a, b, x, y) ? kWhite : kBlack; });
      EXPECT_EQ(image().coverage(), expected.coverage()) << "step " << step;
    }
  }
}

TEST_F(Lines, DiagonalsCarryAtEveryStepAndAreScissored) {
  open({}, 6, 6);
  scissor(1, 0, 5, 4);
  draw(GL_LINES, {{0.5, 0.5}, {5.5, 5.5}, {5.5, 0.5}, {0.5, 5.5}, {3.5, 0.5}, {3.5, 0.5}});
  EXPECT_EQ(image().coverage(), (Rows{"......", "......", "..##..", "..##..", ".#..#.", ".....#"}));
}

TEST_F(Lines, WideOnesAreParallelRunsEachTestedByItself) {
  open({}, 8, 7);
  glLineWidth(3);
  // The first run misses the scissor box altogether, and the others in part.
  scissor(2, 2, 6, 5);
  glEnable(GL_LINE_STIPPLE);
  glLineStipple(1, 0xFFF7);
  draw(GL_LINES, {{0.5, 2.5}, {5.5, 2.5}});
  glDisable(GL_LINE_STIPPLE);
  draw(GL_LINES, {{6.5, 6.5}, {6.5, 4.5}});
  EXPECT_EQ(image().coverage(),
            (Rows{".....###", ".....###", "........", "..#.#...", "..#.#...", "........", "........"}));

  glLineWidth(4000);
  draw(GL_LINES, {{0.5, 0.5}, {7.5, 6.5}});
  EXPECT_EQ(image().count(kWhite), 5 * 5 + 2);
}

// A wide line is the one-pixel line of its segment moved (width - 1) / 2 down the minor axis, each pixel
// stretched up that axis into `width`. A diagonal is x-major.
TEST_F(Lines, WideOnesStretchTheLineOfTheirLowestEdge) {
  // On a grid of 1/64, on which the window coordinates are exact and a diagonal stays one. The ends and
  // pixel centres lie at least 0.01 from every diamond's edge.
  constexpr int kSize = 64;
  const auto onGrid = [](double value) { return std::round(value * 64) / 64; };
  open({}, kSize, kSize);
  for (const int width : {1, 2, 3, 4, 5}) {
    glLineWidth(width);
    for (int octant = 0; octant < 8; ++octant) {
      for (const double turn : {0.0, 0.3}) {
        SCOPED_TRACE(testing::Message() << "width " << width << ", octant " << octant << ", turn " << turn);
        const double angle = (octant + turn) * M_PI / 4;
        const Point a = {20.296875 - onGrid(1.1 * cos(angle + 0.5)), 19.3125 + onGrid(0.4 * sin(angle))};
        const Point b = {a.x + onGrid(13.7 * cos(angle)), a.y + onGrid(13.7 * sin(angle))};
        const bool xMajor = fabs(b.x - a.x) >= fabs(b.y - a.y);
        const double shift = (width - 1) / 2.0;
        const Point lowA = {a.x - (xMajor ? 0 : shift), a.y - (xMajor ? shift : 0)};
        const Point lowB = {b.x - (xMajor ? 0 : shift), b.y - (xMajor ? shift : 0)};

        clearTo(kBlack);
        draw(GL_LINES, {a, b});
        Image expected(kSize, kSize);
        for (int y = 0; y < kSize; ++y) {
          for (int x = 0; x < kSize; ++x) {
            if (exitsDiamond(lowA, lowB, x, y))
              expected.fill(x, y, xMajor ? 1 : width, xMajor ? width : 1, kWhite);
          }
        }
        EXPECT_IMAGE(image(), expected);
      }
    }
  }

  // Along a diagonal the columns stand upright.
  clearTo(kBlack);
  glLineWidth(5);
  draw(GL_LINES, {{10.5, 10.5}, {30.5, 30.5}});
  Image expected(kSize, kSize);
  for (int x = 10; x < 30; ++x) expected.fill(x, x - 2, 1, 5, kWhite);
  EXPECT_IMAGE(image(), expected);
}

TEST_F(Lines, StippleContinuesAlongAStripAndRestartsWithEachSeparateLine) {
  open({}, 13, 2);
  glEnable(GL_LINE_STIPPLE);
  glLineStipple(2, 0b1011'0101);
  draw(GL_LINE_STRIP, {{0.5, 1.5}, {3.5, 1.5}, {12.5, 1.5}});
  draw(GL_LINES, {{0.5, 0.5}, {3.5, 0.5}, {3.5, 0.5}, {12.5, 0.5}});
  EXPECT_EQ(image().coverage(), (Rows{"##..##..####.", "##.##..##..#."}));
}

// Blending with (GL_ONE, GL_ZERO) changes no colour, and an index logic op of GL_COPY no index, but both
// keep a line from the direct stores.
TEST_F(Lines, DirectStoresAgreeWithTheFragmentStore) {
  for (const bool index : {false, true}) {
    useScreen(index ? 8 : 16);
    open({.doubleBuffer = true, .stencil = 8, .colorIndex = index}, 24, 8);
    glEnable(GL_STENCIL_TEST);  // Keeps the lines from the chip.
    for (int variant = 0; variant < 16; ++variant) {
      (variant & 1 ? glEnable : glDisable)(GL_DITHER);
      (variant & 2 ? glEnable : glDisable)(GL_LINE_STIPPLE);
      (variant & 4 ? glEnable : glDisable)(GL_LINE_SMOOTH);
      glShadeModel(variant & 8 ? GL_SMOOTH : GL_FLAT);
      glLineStipple(1, 0x5BE6);
      const auto render = [&](bool direct) {
        (direct ? glDisable : glEnable)(index ? GL_INDEX_LOGIC_OP : GL_BLEND);
        glClear(GL_COLOR_BUFFER_BIT);
        glBegin(GL_LINES);
        glColor3f(1, 0.13f, 0);
        glIndexf(17.3f);
        glVertex2f(22.2f, 1.3f);
        glColor3f(0.21f, 0.9f, 0.57f);
        glIndexf(90.6f);
        glVertex2f(1.4f, 6.1f);
        glEnd();
        window().present();
        return zelhost::readScreenValues(window().screenRect());
      };
      const std::vector<uint32_t> direct = render(true);
      EXPECT_EQ(direct, render(false)) << "index " << index << ", variant " << variant;
      EXPECT_LT(std::ranges::count(direct, 0u), 24 * 8 - 8);
    }
  }
}

TEST_F(Lines, ExtrapolatedColorsAndDepthsStayInRange) {
  open({.depth = 16}, 40, 4);
  glEnable(GL_DEPTH_TEST);
  // The first pixel's centre lies before the start, where z would be negative.
  draw(GL_LINES, {{0.9, 0.5, 0}, {39.5, 0.5, 0.9}});
  EXPECT_EQ(image().count(kWhite), 39);
  EXPECT_EQ(depthAt(0, 0), 0);

  // More than half the depth range goes by in one step.
  draw(GL_LINES, {{0.5, 1.5, 0.1}, {2.05, 1.5, 0.95}});
  EXPECT_NEAR(depthAt(1, 1), 0.1 + 0.85 / 1.55, 1e-3);

  glEnable(GL_LINE_SMOOTH);
  glBegin(GL_LINES);
  setColor(kRed);
  glVertex2f(10.2f, 3);
  setColor(kGreen);
  glVertex2f(11.2f, 3);
  glEnd();
  const Image actual = image();
  EXPECT_COLOR(actual.at(11, 2), kGreen);
  for (int x = 9; x < 14; ++x) EXPECT_EQ(actual.at(x, 2).b, 0);
}

// A pixel's coverage is the part of its square inside the line's rectangle, which the fades give exactly
// where the line runs along an axis.
TEST_F(Lines, SmoothOnesCoverTheirRectangleWhicheverWayRowsRun) {
  for (const Surface& surface : kRgbSurfaces) {
    SCOPED_TRACE(surface);
    openSurface(surface, {}, 16, 16);
    glEnable(GL_LINE_SMOOTH);
    blend(GL_SRC_ALPHA, GL_ONE);
    // Along a row of centres, backwards along pixel edges, a quarter beside a column of centres, and none.
    draw(GL_LINES,
         {{2.5, 2.5}, {12.5, 2.5}, {12.5, 5}, {2.5, 5}, {14.25, 8.5}, {14.25, 15.5}, {3, 3}, {3, 3}});
    // The pattern's bits are a pixel long each, and the strip's second segment takes them up where the
    // first left them.
    glEnable(GL_LINE_STIPPLE);
    glLineStipple(1, 0x5555);
    draw(GL_LINE_STRIP, {{2, 12.5}, {5, 12.5}, {8, 12.5}});

    Image expected(16, 16);
    expected.fill(2, 2, 11, 1, gray(0.5)).fill(3, 2, 9, 1, kWhite);
    expected.fill(2, 4, 11, 2, gray(0.25)).fill(3, 4, 9, 2, gray(0.5));
    expected.fill(13, 8, 1, 8, gray(0.125)).fill(13, 9, 1, 6, gray(0.25));
    expected.fill(14, 8, 1, 8, gray(0.375)).fill(14, 9, 1, 6, gray(0.75));
    for (const int x : {2, 4, 6}) expected.at(x, 12) = kWhite;
    EXPECT_IMAGE(readPixels(0, 0, 16, 16), expected, surface.tolerance);
  }
}

// Turned half a turn about its midpoint, a line covers the same pixels as before, and in any direction
// its coverage adds up to about its area.
TEST_F(Lines, SmoothOnesAreSymmetricAboutTheirCentre) {
  constexpr int kSize = 20;
  for (const Surface& surface : kRgbSurfaces) {
    SCOPED_TRACE(surface);
    openSurface(surface, {}, kSize, kSize);
    glEnable(GL_LINE_SMOOTH);
    blend(GL_SRC_ALPHA, GL_ONE);
    for (const double width : {1.0, 2.0, 2.5}) {
      for (const double centre : {10.0, 10.5}) {
        for (double angle = 0; angle < M_PI; angle += M_PI / 12) {
          SCOPED_TRACE(testing::Message()
                       << "width " << width << ", centre " << centre << ", angle " << angle);
          clearTo(kBlack);
          glLineWidth(width);
          const double dx = 5 * cos(angle), dy = 5 * sin(angle);
          draw(GL_LINES, {{centre - dx, centre - dy}, {centre + dx, centre + dy}});
          const Image actual = readPixels(0, 0, kSize, kSize);
          const int opposite = int(2 * centre) - 1;
          EXPECT_IMAGE(actual,
                       imageOf(kSize, kSize,
                               [&](int x, int y) {
                                 const bool inside = opposite - x < kSize && opposite - y < kSize;
                                 return inside ? actual.at(opposite - x, opposite - y) : kBlack;
                               }),
                       surface.tolerance + 1);
          double sum = 0;
          for (int i = 0; i < kSize * kSize; ++i) sum += actual.at(i % kSize, i / kSize).r / 255.0;
          EXPECT_NEAR(sum, 10 * width, 1.25);
        }
      }
    }
  }
}

TEST_F(Lines, SmoothOnesCarryTheirCoverageInTheIndexsLowBits) {
  for (const Surface& surface : kIndexSurfaces) {
    SCOPED_TRACE(surface);
    openSurface(surface, {}, 16, 8);
    glEnable(GL_LINE_SMOOTH);
    glIndexi(0x50);
    draw(GL_LINES, {{2.5, 1.5}, {12.5, 1.5}, {2.5, 5}, {12.5, 5}});
    Image expected(16, 8);
    expected.fill(2, 1, 11, 1, indexColor(0x58)).fill(3, 1, 9, 1, indexColor(0x5F));
    expected.fill(2, 4, 11, 2, indexColor(0x54)).fill(3, 4, 9, 2, indexColor(0x58));
    EXPECT_IMAGE(readIndices(16, 8), expected);
  }
}

// The run has a slot more than a span: the pixel past the end, whose centre the line does not reach.
TEST_F(Lines, LongerThanASpanGoThroughInPieces) {
  useScreen(32, 2200);
  open({.accum = true}, 2100, 3);
  glViewport(0, 0, 2048, 3);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glEnable(GL_LINE_SMOOTH);
  blend(GL_SRC_ALPHA, GL_ZERO);
  glLineWidth(10);
  // From the centre of pixel 0, which the line leaves half covered, to x = 2048.
  glBegin(GL_LINES);
  setColor(kRed);
  glVertex2f(-1 + 0.5f / 1024, 0);
  setColor(kBlue);
  glVertex2f(1, 0);
  glEnd();
  EXPECT_COLOR(pixel(0, 1), Color::fromUnit(0.5, 0, 0), 1);
  EXPECT_COLOR(pixel(2047, 1), kBlue, 1);
  EXPECT_COLOR(pixel(2048, 1), kBlack);

  glAccum(GL_LOAD, 1);
  glAccum(GL_RETURN, 2);
  EXPECT_COLOR(pixel(0, 1), kRed, 2);
}

}  // namespace
