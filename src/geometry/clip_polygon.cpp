// Clips a convex polygon against one plane after another, and draws what is left as a fan.
#include "geometry/clip.h"
#include "geometry/clip_planes.h"
#include "geometry/primitive_flags.h"

namespace {

// A pass adds one vertex at most.
constexpr int kMaxListLength = kMaxClipPolygonVertices + kMaxClipPlanes + kFrustumPlaneCount;

// Holds the outline as a list of pointers, at first the caller's own array and after a pass one of
// the two lists. New vertices are taken from the context's pool, and each clipper starts again at
// its beginning, so they last only until the next polygon is clipped.
class PolygonClipper {
 public:
  PolygonClipper(GlContext* gc, GlVertex* const* vertices, int count)
      : gc_(gc), nextFree_(gc->transform.clipPool), vertices_(vertices), count_(count) {}

  // False when nothing is left to draw.
  template <class Plane>
  bool clipToPlane(const Plane& plane);

  void render() const;

 private:
  GlContext* gc_;
  GlVertex* nextFree_;
  GlVertex* const* vertices_;
  int count_;
  GlVertex* lists_[2][kMaxListLength];  // Each pass reads one and writes the other.
};

template <class Plane>
bool PolygonClipper::clipToPlane(const Plane& plane) {
  const GlInterpolateProc interpolate = gc_->procs.polygonClipInterpolate;
  // The first pass writes list 0, later ones alternate, and the caller's array is never written.
  GlVertex** const out = vertices_ == lists_[0] ? lists_[1] : lists_[0];
  int outCount = 0;
  int crossings = 0;

  // Starting from the last vertex makes the closing edge the first one examined.
  const GlVertex* previous = vertices_[count_ - 1];
  GLfloat previousDistance = plane.distance(previous);
  for (int i = 0; i < count_; ++i) {
    GlVertex* current = vertices_[i];
    const GLfloat distance = plane.distance(current);
    if (isInside(distance) != isInside(previousDistance)) {
      if (++crossings > 2) return false;  // Not convex; the pool has no room for such a polygon.
      // The cut goes into the list before the current vertex, which keeps the outline in order. A
      // triangle with one corner outside leaves four vertices, and one with two corners outside
      // leaves three.
      GlVertex* made = out[outCount++] = nextFree_++;
      if (isInside(distance)) {
        plane.cut(interpolate, made, current, distance, previous, previousDistance);
      } else {
        plane.cut(interpolate, made, previous, previousDistance, current, distance);
      }
      made->flags |= previous->flags;  // Its valid bits, and the flag of the edge that was cut.
    }
    if (isInside(distance)) out[outCount++] = current;
    previous = current;
    previousDistance = distance;
  }
  vertices_ = out;
  count_ = outCount;
  return outCount >= 3;
}

void PolygonClipper::render() const {
  // All vertices are projected before any triangle is drawn, so one that fails drops the whole
  // polygon and not just a part of it.
  for (int i = 0; i < count_; ++i) {
    if (!projectClippedVertex(gc_, vertices_[i], 0)) return;
  }
  renderFan(gc_, gc_->procs.renderTriangle, vertices_, count_);
}

}  // namespace

void renderFan(GlContext* gc, const GlTriangleProc& render, GlVertex* const* vertices, int count) {
  GlVertex* hub = vertices[0];
  for (int i = 2; i < count; ++i) {
    GlVertex* tip = vertices[i];
    // A vertex's flag describes the edge to its successor. In a quad 0 1 2 3 the triangles are 0 1
    // 2 and 0 2 3, and their shared edge 0-2 must not count as a boundary: the tip's flag is held
    // off in the first, the hub's in the second.
    const EdgeOverride outward(hub, i == 2 && (hub->flags & kEdgeFlag));
    const EdgeOverride inward(tip, i == count - 1 && (tip->flags & kEdgeFlag));
    render(gc, hub, vertices[i - 1], tip);
  }
}

void __glDoPolygonClip(GlContext* gc, GlVertex* const* vertices, GLint count, GLuint clipCodes) {
  if (clipCodes == 0) return renderFan(gc, gc->procs.renderTriangle, vertices, count);

  // Which face will show is not known yet, so the needs of both are met.
  const GLuint needs = needsBeforeClipping(gc, gc->needs.face[kFrontFace] | gc->needs.face[kBackFace]);
  for (int i = 0; i < count; ++i) completeVertex(gc, vertices[i], needs);

  PolygonClipper clipper(gc, vertices, count);
  if (forEachClipPlane(gc, clipCodes, [&](const auto& plane) { return clipper.clipToPlane(plane); })) {
    clipper.render();
  }
}

void __glClipTriangle(GlContext* gc, GlVertex* a, GlVertex* b, GlVertex* c, GLuint clipCodes) {
  GlVertex* const vertices[] = {a, b, c};
  __glDoPolygonClip(gc, vertices, 3, clipCodes);
}

void __glClipPolygon(GlContext* gc, GlVertex* first, GLint count) {
  GlVertex* vertices[kMaxClipPolygonVertices];
  GLuint anyCodes = 0;
  // Starting from the clip bits alone masks out the other flags. A bit that survives means that
  // all vertices lie beyond the same plane, so nothing can be visible.
  GLuint commonCodes = kClipCodeBits;
  for (int i = 0; i < count; ++i) {
    vertices[i] = &first[i];
    anyCodes |= first[i].flags;
    commonCodes &= first[i].flags;
  }
  gc->vertex.provoking = first;
  if (commonCodes == 0) __glDoPolygonClip(gc, vertices, count, anyCodes & kClipCodeBits);
}
