// The level of detail on each software road, on large planes in perspective, against the bounds that GL
// sets for the scale factor at each pixel: no less than the largest of the four texel derivatives, and no
// more than their sum.

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <string>

#include "texture/textured_drawing.h"

namespace {

constexpr int kSize = 128;
constexpr int kTexels = 64;
constexpr int kLastLevel = 6;
constexpr Color kLevelColors[kLastLevel + 1] = {kRed, kGreen, kBlue, kYellow, kMagenta, kCyan, kWhite};

// The driver's logarithm is straight between powers of two, and so lies up to 0.043 below the true one.
constexpr double kLogarithmSlack = 0.05;

// Near and far planes of a frustum whose sides leave the eye at 45 degrees.
constexpr double kNear = 0.5, kFar = 2000;

// Antialiased polygons take the generic rasterizer, which shades their partly covered pixels one by one.
const struct Road {
  const char* name;
  const char* switchName;
  bool smooth = false;
} kRoads[] = {
    {"generic", "__GL_DISABLE_FASTPATH"},
    {"generated set-up", "__GL_NO_SWITCH"},
    {"portable set-up", "__GL_GENERIC_SETUP"},
    {"antialiased", "__GL_NO_SWITCH", true},
};

using Vector = std::array<double, 3>;
using Matrix = std::array<Vector, 3>;  // Rows.

Vector plus(const Vector& a, const Vector& b) { return {a[0] + b[0], a[1] + b[1], a[2] + b[2]}; }
Vector times(double k, const Vector& a) { return {k * a[0], k * a[1], k * a[2]}; }
double dot(const Vector& a, const Vector& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

Matrix inverse(const Matrix& m) {
  const auto cofactor = [&](int row, int column) {
    const int r0 = (row + 1) % 3, r1 = (row + 2) % 3, c0 = (column + 1) % 3, c1 = (column + 2) % 3;
    return m[r0][c0] * m[r1][c1] - m[r0][c1] * m[r1][c0];
  };
  const double determinant = m[0][0] * cofactor(0, 0) + m[0][1] * cofactor(0, 1) + m[0][2] * cofactor(0, 2);
  Matrix result;
  for (int row = 0; row < 3; ++row) {
    for (int column = 0; column < 3; ++column) result[row][column] = cofactor(column, row) / determinant;
  }
  return result;
}

// Level d for a level of detail under GL_NEAREST_MIPMAP_NEAREST, magnification included.
int levelFor(double lambda) {
  return lambda <= 0.5 ? 0 : std::min(int(std::ceil(lambda + 0.5)) - 1, kLastLevel);
}

// A rectangle in eye space, origin + a * across + b * along for a from 0 to acrossRepeats and b from 0 to
// alongRepeats, with texture coordinates (a, b).
struct Plane {
  const char* name;
  Vector origin, across, along;
  double acrossRepeats, alongRepeats;

  void draw() const {
    glBegin(GL_QUADS);
    for (const auto& [a, b] :
         {std::pair{0.0, 0.0}, {acrossRepeats, 0.0}, {acrossRepeats, alongRepeats}, {0.0, alongRepeats}}) {
      const Vector at = plus(origin, plus(times(a, across), times(b, along)));
      glTexCoord2d(a, b);
      glVertex3d(at[0], at[1], at[2]);
    }
    glEnd();
  }

  // The line across / acrossRepeats of the way over, from the near edge to the far one.
  void drawLineAlong(double a) const {
    glBegin(GL_LINES);
    for (const double b : {0.0, alongRepeats}) {
      const Vector at = plus(origin, plus(times(a, across), times(b, along)));
      glTexCoord2d(a, b);
      glVertex3d(at[0], at[1], at[2]);
    }
    glEnd();
  }

  // The direction in the window of a line drawn along the plane.
  std::array<double, 2> windowDirectionAlong(double a) const {
    const auto project = [&](double b) {
      const Vector eye = plus(origin, plus(times(a, across), times(b, along)));
      return std::array<double, 2>{kSize / 2.0 * (1 - eye[0] / eye[2]), kSize / 2.0 * (1 - eye[1] / eye[2])};
    };
    const auto [x0, y0] = project(1);
    const auto [x1, y1] = project(2);
    const double length = std::hypot(x1 - x0, y1 - y0);
    return {(x1 - x0) / length, (y1 - y0) / length};
  }

  // Takes a window position (x, y, 1) to (s, t, 1), each times the same factor. The frustum makes clip x, y
  // and w of an eye point x, y and -z, and the viewport takes x / w from [-1, 1] to [0, kSize].
  Matrix windowToTexture() const {
    const auto toWindow = [](const Vector& eye) {
      return Vector{kSize / 2.0 * (eye[0] - eye[2]), kSize / 2.0 * (eye[1] - eye[2]), -eye[2]};
    };
    const Vector columns[] = {toWindow(across), toWindow(along), toWindow(origin)};
    Matrix forward;
    for (int row = 0; row < 3; ++row) {
      for (int column = 0; column < 3; ++column) forward[row][column] = columns[column][row];
    }
    return inverse(forward);
  }
};

// Turned about the line of sight, so that q changes along rows and columns alike.
Plane leaning(const Plane& floor, double degrees) {
  const double c = std::cos(degrees * std::numbers::pi / 180), s = std::sin(degrees * std::numbers::pi / 180);
  const auto turn = [=](const Vector& v) { return Vector{c * v[0] - s * v[1], s * v[0] + c * v[1], v[2]}; };
  return {"leaning floor",   turn(floor.origin),  turn(floor.across),
          turn(floor.along), floor.acrossRepeats, floor.alongRepeats};
}

// The floor and a wall of a corridor that runs from the eye to 1,000 units away.
const Plane kFloor = {"floor", {-500, -1, -1}, {2, 0, 0}, {0, 0, -2}, 500, 499.5};
const Plane kPlanes[] = {
    kFloor,
    {"wall", {-1, -500, -1}, {0, 0, -2}, {0, 2, 0}, 499.5, 500},
    leaning(kFloor, 30),
};

// The levels that GL allows at a pixel's centre.
struct Bounds {
  int lowest, highest;
};

// The derivatives of s / w and t / w along x and y at a pixel's centre, in texels of level 0.
Matrix texelDerivativesAt(const Matrix& toTexture, int x, int y) {
  const Vector p = {x + 0.5, y + 0.5, 1};
  const double s = dot(toTexture[0], p), t = dot(toTexture[1], p), w = dot(toTexture[2], p);
  const auto derivative = [&](double value, int coordinate, int axis) {
    return kTexels * (toTexture[coordinate][axis] * w - value * toTexture[2][axis]) / (w * w);
  };
  return {Vector{derivative(s, 0, 0), derivative(s, 0, 1), 0},
          Vector{derivative(t, 1, 0), derivative(t, 1, 1), 0}, Vector{}};
}

// GL's bounds on the level of detail itself: the logarithms of the largest derivative and of their sum.
std::array<double, 2> lambdaBoundsAt(const Matrix& toTexture, int x, int y) {
  const Matrix d = texelDerivativesAt(toTexture, x, y);
  double largest = 0, sum = 0;
  for (const double each : {d[0][0], d[0][1], d[1][0], d[1][1]}) {
    largest = std::max(largest, std::fabs(each)), sum += std::fabs(each);
  }
  return {std::log2(largest) - kLogarithmSlack, std::log2(sum)};
}

Bounds boundsAt(const Matrix& toTexture, int x, int y) {
  const auto [low, high] = lambdaBoundsAt(toTexture, x, y);
  return {levelFor(low), levelFor(high)};
}

// A line's scale factor is the length of the texel derivative along the line itself.
Bounds lineBoundsAt(const Matrix& toTexture, int x, int y, const std::array<double, 2>& direction) {
  const Matrix d = texelDerivativesAt(toTexture, x, y);
  const double rho = std::hypot(d[0][0] * direction[0] + d[0][1] * direction[1],
                                d[1][0] * direction[0] + d[1][1] * direction[1]);
  return {levelFor(std::log2(rho) - kLogarithmSlack), levelFor(std::log2(rho) + kLogarithmSlack)};
}

// Each channel of a level's colour is 0 or 255, which every screen keeps.
int levelShown(Color color) {
  for (int level = 0; level <= kLastLevel; ++level) {
    if (color == kLevelColors[level]) return level;
  }
  return -1;
}

// Calls check(x, y) for each pixel that the drawing reached, and returns how many there were.
template <class Check>
int forEachDrawnPixel(const Image& picture, const Check& check) {
  int drawn = 0;
  for (int y = 0; y < kSize; ++y) {
    for (int x = 0; x < kSize; ++x) {
      if (picture.at(x, y) == kBlack) continue;
      ++drawn;
      check(x, y);
    }
  }
  return drawn;
}

class LevelOfDetail : public GlTest {
 protected:
  void take(const Road& road, int screenDepth) {
    boot({.screenDepth = screenDepth, .environment = {{road.switchName, "1"}}});
    open({}, kSize, kSize);
    if (road.smooth) glEnable(GL_POLYGON_SMOOTH);
    for (int level = 0; level <= kLastLevel; ++level) {
      const int side = kTexels >> level;
      loadLevel(Image(side, side, kLevelColors[level]), GL_RGB, level);
    }
    useFilters(GL_NEAREST_MIPMAP_NEAREST, GL_NEAREST);
    useEnvironment(GL_REPLACE);
    const GLdouble depth = -(kFar + kNear) / (kFar - kNear), offset = -2 * kFar * kNear / (kFar - kNear);
    const GLdouble frustum[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, depth, -1, 0, 0, offset, 0};
    glMatrixMode(GL_PROJECTION);
    glLoadMatrixd(frustum);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
  }
};

TEST_F(LevelOfDetail, StaysWithinGlsBoundsAtEveryPixelOfARecedingPlane) {
  for (const int screenDepth : {16, 32}) {
    for (const Road& road : kRoads) {
      take(road, screenDepth);
      for (const Plane& plane : kPlanes) {
        SCOPED_TRACE(testing::Message() << plane.name << ", " << road.name << ", " << screenDepth << " bits");
        glClear(GL_COLOR_BUFFER_BIT);
        plane.draw();
        const Image picture = image();
        const Matrix toTexture = plane.windowToTexture();
        int outside = 0;
        const int drawn = forEachDrawnPixel(picture, [&](int x, int y) {
          const Bounds bounds = boundsAt(toTexture, x, y);
          const int level = levelShown(picture.at(x, y));
          if (level >= bounds.lowest && level <= bounds.highest) return;
          if (++outside <= 5) {
            ADD_FAILURE() << "level " << level << " at (" << x << ", " << y << "), where GL allows "
                          << bounds.lowest << " to " << bounds.highest;
          }
        });
        EXPECT_GT(drawn, kSize * kSize / 3);
        if (outside == 0) continue;
        const std::string path = testing::TempDir() + "level_of_detail." + std::to_string(&plane - kPlanes) +
                                 "." + std::to_string(&road - kRoads) + "." + std::to_string(screenDepth) +
                                 ".png";
        picture.writePng(path);
        ADD_FAILURE() << outside << " of " << drawn << " pixels are outside; see " << path;
      }
    }
  }
}

// Between two levels the filters blend by the fraction of the level of detail, so levels that differ only in
// green show it: green is 36 lambda. A 16-bit screen keeps green in steps of 4.
TEST_F(LevelOfDetail, BlendsTwoLevelsByTheFractionOfItsValue) {
  constexpr int kGreenPerLevel = 36;
  for (const int screenDepth : {16, 32}) {
    const double tolerance = screenDepth == 16 ? 0.25 : 0.15;
    for (const Road& road : kRoads) {
      take(road, screenDepth);
      glDisable(GL_DITHER);
      for (int level = 0; level <= kLastLevel; ++level) {
        const int side = kTexels >> level;
        loadLevel(Image(side, side, Color{255, kGreenPerLevel * level, 0}), GL_RGB, level);
      }
      for (const GLenum filter : {GL_LINEAR_MIPMAP_LINEAR, GL_NEAREST_MIPMAP_LINEAR}) {
        useFilters(filter, GL_NEAREST);
        for (const Plane& plane : kPlanes) {
          SCOPED_TRACE(testing::Message() << plane.name << ", " << road.name << ", " << screenDepth
                                          << " bits, filter " << filter);
          glClear(GL_COLOR_BUFFER_BIT);
          plane.draw();
          const Image picture = image();
          const Matrix toTexture = plane.windowToTexture();
          int outside = 0;
          const int drawn = forEachDrawnPixel(picture, [&](int x, int y) {
            const auto [lowest, highest] = lambdaBoundsAt(toTexture, x, y);
            const double low = std::clamp(lowest, 0.0, double(kLastLevel)),
                         high = std::clamp(highest, 0.0, double(kLastLevel));
            const double lambda = double(picture.at(x, y).g) / kGreenPerLevel;
            if ((lambda < low - tolerance || lambda > high + tolerance) && ++outside <= 5) {
              ADD_FAILURE() << "level of detail " << lambda << " at (" << x << ", " << y
                            << "), where GL allows " << low << " to " << high;
            }
          });
          EXPECT_GT(drawn, kSize * kSize / 3);
          EXPECT_EQ(outside, 0) << "of " << drawn << " pixels";
        }
      }
    }
  }
}

// Lines take the generic rasterizer on every road.
TEST_F(LevelOfDetail, OfALineStaysNearItsScaleFactorAtEveryPixel) {
  take(kRoads[0], 32);
  for (const Plane& plane : kPlanes) {
    SCOPED_TRACE(plane.name);
    glClear(GL_COLOR_BUFFER_BIT);
    const double a = plane.acrossRepeats / 2 + 0.25;
    plane.drawLineAlong(a);
    const Image picture = image();
    const Matrix toTexture = plane.windowToTexture();
    const auto direction = plane.windowDirectionAlong(a);
    int outside = 0;
    const int drawn = forEachDrawnPixel(picture, [&](int x, int y) {
      const Bounds bounds = lineBoundsAt(toTexture, x, y, direction);
      const int level = levelShown(picture.at(x, y));
      if ((level < bounds.lowest || level > bounds.highest) && ++outside <= 5) {
        ADD_FAILURE() << "level " << level << " at (" << x << ", " << y << "), where GL gives "
                      << bounds.lowest << " to " << bounds.highest;
      }
    });
    EXPECT_GT(drawn, kSize / 3);
    EXPECT_EQ(outside, 0) << "of " << drawn << " pixels";
  }
}

// A one-dimensional texture has no second coordinate, so however fast t changes, only s sets the level.
// Face on, s runs over one texel of level 0 a pixel, which magnifies.
TEST_F(LevelOfDetail, OfAOneDimensionalTextureFollowsSAlone) {
  for (const int screenDepth : {16, 32}) {
    for (const Road& road : kRoads) {
      SCOPED_TRACE(testing::Message() << road.name << ", " << screenDepth << " bits");
      take(road, screenDepth);
      glDisable(GL_TEXTURE_2D);
      for (int level = 0; level <= kLastLevel; ++level) {
        loadLevel(Image(kTexels >> level, 1, kLevelColors[level]), GL_RGB, level, 0, GL_TEXTURE_1D);
      }
      useFilters(GL_NEAREST_MIPMAP_NEAREST, GL_NEAREST, GL_TEXTURE_1D);
      glMatrixMode(GL_PROJECTION);
      glLoadIdentity();
      glClear(GL_COLOR_BUFFER_BIT);
      glBegin(GL_QUADS);
      for (const auto& [x, y] : {std::pair{-1, -1}, {1, -1}, {1, 1}, {-1, 1}}) {
        glTexCoord2d(x + 1, (y + 1) * 500.0);
        glVertex2i(x, y);
      }
      glEnd();
      EXPECT_EQ(image().count(kLevelColors[0]), kSize * kSize);
    }
  }
}

}  // namespace
