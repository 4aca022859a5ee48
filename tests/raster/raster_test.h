// The fixture of the generic rasterizer's tests, and small ways to draw and to read back. The fast
// rasterizer is switched off, and single-buffered windows never reach the chip.
#pragma once

#include <cmath>
#include <initializer_list>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "support/drawing.h"
#include "support/gl_test.h"

struct Point {
  double x, y, z = 0;
};

using Rows = std::vector<std::string>;

// A window's rows run downwards, and a bottom-up bitmap's upwards. Both must show the same picture.
struct Surface {
  bool window;
  int bits;       // Of the screen, or of the bitmap.
  int tolerance;  // A step of the narrowest channel.
};

inline std::ostream& operator<<(std::ostream& out, const Surface& surface) {
  return out << (surface.window ? "window on a screen of " : "bitmap of ") << surface.bits << " bits";
}

// The switches that send primitives down one road to the pixels. A double-buffered window lets the chip
// take what it can.
struct Road {
  const char* name;
  std::map<std::string, std::string> environment;
  bool chip = false;
};

inline constexpr Surface kRgbSurfaces[] = {{true, 32, 1}, {true, 16, 9}, {false, 32, 1}, {false, 16, 9}};
inline constexpr Surface kIndexSurfaces[] = {{true, 8, 0}, {false, 8, 0}};

class RasterTest : public GlTest {
 protected:
  explicit RasterTest(int screenDepth = 32) { useScreen(screenDepth); }

  void useScreen(int depth, int width = 256) {
    boot({.screenDepth = depth, .screenWidth = width, .environment = {{"__GL_DISABLE_FASTPATH", "1"}}});
  }

  // Current and in pixel coordinates; readPixels and readIndices read it back. Index mode needs 8 bits.
  void openSurface(const Surface& surface, Format format, int width, int height) {
    format.colorIndex = surface.bits == 8;
    useScreen(surface.window ? surface.bits : 32);
    if (surface.window) {
      open(format, width, height);
    } else {
      addBitmap(format, width, height, surface.bits);
    }
  }
};

// Each index in all three channels, so that images compare them.
inline Image readIndices(int width, int height) {
  std::vector<GLubyte> indices(width * height);
  glReadPixels(0, 0, width, height, GL_COLOR_INDEX, GL_UNSIGNED_BYTE, indices.data());
  Image image(width, height);
  for (int i = 0; i < width * height; ++i)
    image.at(i % width, i / width) = {indices[i], indices[i], indices[i]};
  return image;
}

inline Color indexColor(int index) { return {index, index, index}; }

inline void draw(GLenum mode, std::initializer_list<Point> points) {
  glBegin(mode);
  for (const Point& point : points) glVertex3d(point.x, point.y, point.z);
  glEnd();
}

inline void scissor(int x, int y, int width, int height) {
  glEnable(GL_SCISSOR_TEST);
  glScissor(x, y, width, height);
}

inline void blend(GLenum source, GLenum dest) {
  glEnable(GL_BLEND);
  glBlendFunc(source, dest);
}

// Spans, lines and single fragments each have a pipeline of their own.
inline constexpr GLenum kEveryPipeline[] = {GL_QUADS, GL_LINES, GL_POINTS};

// Covers pixels 0 to width - 1 of a row once, with one of those primitives.
inline void coverRow(GLenum mode, int y, int width, double z = 0) {
  const double right = width, bottom = y;
  if (mode == GL_QUADS)
    return draw(mode, {{0, bottom, z}, {right, bottom, z}, {right, bottom + 1, z}, {0, bottom + 1, z}});
  if (mode == GL_LINES) return draw(mode, {{0.25, y + 0.5, z}, {right + 0.25, y + 0.5, z}});
  for (int x = 0; x < width; ++x) draw(mode, {{x + 0.5, y + 0.5, z}});
}

inline double depthAt(int x, int y) {
  GLfloat depth = -1;
  glReadPixels(x, y, 1, 1, GL_DEPTH_COMPONENT, GL_FLOAT, &depth);
  return depth;
}

inline int stencilAt(int x, int y) {
  GLubyte value = 0;
  glReadPixels(x, y, 1, 1, GL_STENCIL_INDEX, GL_UNSIGNED_BYTE, &value);
  return value;
}

inline bool compares(GLenum func, int left, int right) {
  const bool outcomes[] = {false, left<right, left == right, left <= right, left> right, left != right,
                           left >= right, true};
  return outcomes[func - GL_NEVER];
}

// Twice the signed area of a, b, p.
inline double side(const Point& a, const Point& b, const Point& p) {
  return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
}

inline bool liesInside(const Point& a, const Point& b, const Point& c, const Point& p) {
  const double sign = side(a, b, c);
  return side(a, b, p) * sign > 0 && side(b, c, p) * sign > 0 && side(c, a, p) * sign > 0;
}

template <class Function>
Image imageOf(int width, int height, Function colorAt) {
  Image image(width, height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) image.at(x, y) = colorAt(x, y);
  }
  return image;
}

inline Color gray(double level) { return Color::fromUnit(level, level, level); }
