// Cuts a triangle into the pieces that lie in the visible rectangles of a window, so that a rasterizer
// that draws to the screen need not test who owns each pixel. All of it happens in window space.
#include <utility>

#include "core/locks.h"
#include "geometry/clip.h"
#include "geometry/clip_planes.h"

namespace {

// One side of a rectangle: where it is, and which coordinate runs across it and which along it.
struct Side {
  GLint GlRect::*position;
  GLfloat GlCoord::*across;
  GLfloat GlCoord::*along;
  bool isUpperBound;

  GLfloat boundary(const GlRect& rect) const { return static_cast<GLfloat>(rect.*position); }
  bool excludes(const GlRect& rect, const GlVertex* v) const {
    return isUpperBound ? v->window.*across > boundary(rect) : v->window.*across < boundary(rect);
  }
};

constexpr Side kSides[] = {
    {&GlRect::x0, &GlCoord::x, &GlCoord::y, false},
    {&GlRect::x1, &GlCoord::x, &GlCoord::y, true},
    {&GlRect::y0, &GlCoord::y, &GlCoord::x, false},
    {&GlRect::y1, &GlCoord::y, &GlCoord::x, true},
};
constexpr int kSideCount = 4;

// A bit for each side that the vertex lies beyond.
GLuint __glCalc2DOutcode(const GlVertex* v, const GlRect& rect) {
  GLuint outcode = 0;
  for (int i = 0; i < kSideCount; ++i) outcode |= GLuint{kSides[i].excludes(rect, v)} << i;
  return outcode;
}

class RectangleClipper {
 public:
  RectangleClipper(GlContext* gc, const GlRect& rect, GlVertex* a, GlVertex* b, GlVertex* c)
      : gc_(gc), rect_(rect), polygon_{{a, b, c}, 3} {}

  void clipAndRender() {
    for (const Side& side : kSides) {
      if (!clipToSide(side)) return;
    }
    renderFan(gc_, gc_->procs.renderTriangleDirect, polygon_.vertices, polygon_.count);
  }

 private:
  // What a convex polygon needs. Rounding can make a sliver cross a side more often; that one is dropped.
  static constexpr int kMaxVertices = 3 + kSideCount;
  static constexpr int kMaxMade = 2 * kSideCount;

  struct Polygon {
    GlVertex* vertices[kMaxVertices];
    int count;

    bool add(GlVertex* v) {
      if (!v || count == kMaxVertices) return false;
      vertices[count++] = v;
      return true;
    }
  };

  bool clipToSide(const Side& side);
  GlVertex* cut(const Side& side, const GlVertex* from, const GlVertex* to, GLuint edgeFlag);

  GlContext* gc_;
  GlRect rect_;
  Polygon polygon_;
  GlVertex made_[kMaxMade];
  int madeCount_ = 0;
};

bool RectangleClipper::clipToSide(const Side& side) {
  Polygon out{};
  for (int i = 0; i < polygon_.count; ++i) {
    GlVertex* from = polygon_.vertices[i];
    const GlVertex* to = polygon_.vertices[i + 1 < polygon_.count ? i + 1 : 0];
    const bool fromOutside = side.excludes(rect_, from);
    if (!fromOutside && !out.add(from)) return false;
    if (fromOutside == side.excludes(rect_, to)) continue;

    // After an exit the outline runs along the rectangle, which is no boundary of the polygon.
    if (!out.add(cut(side, from, to, fromOutside ? from->flags & kEdgeFlag : 0))) return false;
  }
  polygon_ = out;
  return out.count >= 3;
}

// Null when there is no record left.
GlVertex* RectangleClipper::cut(const Side& side, const GlVertex* from, const GlVertex* to, GLuint edgeFlag) {
  if (madeCount_ == kMaxMade) return nullptr;

  // Both triangles that share an edge must cut it at the same point, so its direction must not matter.
  if (to->window.x < from->window.x || (to->window.x == from->window.x && to->window.y < from->window.y)) {
    std::swap(from, to);
  }
  const GlCoord& start = from->window;
  const GlCoord& end = to->window;
  const GLfloat boundary = side.boundary(rect_);
  const GLfloat t = (start.*side.across - boundary) / (start.*side.across - end.*side.across);

  GlVertex* made = &made_[madeCount_++];
  copyVertex(made, *to);
  gc_->procs.polygonClipInterpolate(made, to, from, t);
  made->window.*side.across = boundary;
  made->window.*side.along = mix(end.*side.along, start.*side.along, t);
  made->window.z = mix(end.z, start.z, t);
  made->flags = (to->flags & ~kEdgeFlag) | edgeFlag;
  return made;
}

GlRect visibleRect(const GlContext* gc, int index) {
  return gc->drawable->clipRects[index].movedBy(gc->window.biasedX, gc->window.biasedY);
}

bool viewportIsWhollyVisible(const GlContext* gc) {
  return gc->drawable->clipCount == 1 && gc->transform.viewportInsideClipBox &&
         visibleRect(gc, 0) == gc->transform.clipBox;
}

}  // namespace

void __glClipAndRenderTriangle(GlContext* gc, GlVertex* a, GlVertex* b, GlVertex* c) {
  const DrawableLock lock(gc);
  if (viewportIsWhollyVisible(gc)) return gc->procs.renderTriangleDirect(gc, a, b, c);

  const GLuint needs = gc->needs.face[kFrontFace] | gc->needs.face[kBackFace];
  for (GlVertex* v : {a, b, c}) completeVertex(gc, v, needs);

  for (int i = 0; i < gc->drawable->clipCount; ++i) {
    const GlRect rect = visibleRect(gc, i);
    const GLuint codeA = __glCalc2DOutcode(a, rect);
    const GLuint codeB = __glCalc2DOutcode(b, rect);
    const GLuint codeC = __glCalc2DOutcode(c, rect);
    if (rect.empty() || (codeA & codeB & codeC)) continue;

    if (codeA | codeB | codeC) {
      RectangleClipper(gc, rect, a, b, c).clipAndRender();
    } else {
      gc->procs.renderTriangleDirect(gc, a, b, c);
    }
  }
}
