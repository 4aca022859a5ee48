// Accepts, rejects or clips a line segment. An end that is cut off is replaced by a local record, so the
// caller's vertices stay good for the next segment.
#include "core/picks.h"
#include "geometry/clip.h"
#include "geometry/clip_planes.h"
#include "geometry/primitive_flags.h"

namespace {

// Pulling an end back onto the viewport's edge would bend the line, so that is only done when huge
// coordinates have lost so much precision that the rasterizer could be sent walking for hours.
constexpr GLfloat kLineEndMargin = 2;

class LineClipper {
 public:
  LineClipper(GlContext* gc, GlVertex* a, GlVertex* b) : gc_(gc), ends_{a, b} {}

  // False when nothing is left to draw.
  template <class Plane>
  bool clipToPlane(const Plane& plane) {
    const GLfloat distances[2] = {plane.distance(ends_[0]), plane.distance(ends_[1])};
    if (isInside(distances[0]) == isInside(distances[1])) return isInside(distances[0]);

    const int outer = isInside(distances[0]) ? 1 : 0;
    const int inner = 1 - outer;
    GlVertex* made = &made_[outer];
    plane.cut(gc_->procs.lineClipInterpolate, made, ends_[inner], distances[inner], ends_[outer],
              distances[outer]);
    made->flags |= ends_[inner]->flags & ~kVertexSizeBits;
    made->color = &made->colors[kFrontFace];
    ends_[outer] = made;
    return true;
  }

  // A flat-shaded line takes the colour of its second end.
  void keepColorOf(const GlVertex* b) { made_[1].colors[kFrontFace] = b->colors[kFrontFace]; }

  void render() const {
    if (projectClippedVertex(gc_, ends_[0], kLineEndMargin) &&
        projectClippedVertex(gc_, ends_[1], kLineEndMargin)) {
      gc_->procs.renderLine(gc_, ends_[0], ends_[1]);
    }
  }

 private:
  GlContext* gc_;
  GlVertex* ends_[2];
  GlVertex made_[2] = {};
};

template <bool kSmooth>
void clipAnyLine(GlContext* gc, GlVertex* a, GlVertex* b) {
  if (anyOutside(a, b)) {
    if (!allOutside(a, b)) __glClipLine(gc, a, b);
    return;
  }
  const GLuint needs = gc->needs.face[kFrontFace];
  completeVertex(gc, a, kSmooth ? needs : needs & ~kHasFrontColor);
  completeVertex(gc, b, needs);
  gc->procs.renderLine(gc, a, b);
}

}  // namespace

void __glClipLine(GlContext* gc, GlVertex* a, GlVertex* b) {
  const GLuint needs = needsBeforeClipping(gc, gc->needs.face[kFrontFace]);
  completeVertex(gc, a, needs);
  completeVertex(gc, b, needs);

  LineClipper clipper(gc, a, b);
  if (!gc->inMode(kModeSmoothShading)) clipper.keepColorOf(b);
  if (forEachClipPlane(gc, a->flags | b->flags,
                       [&](const auto& plane) { return clipper.clipToPlane(plane); })) {
    clipper.render();
  }
}

void __glFastClipSmoothLine(GlContext* gc, GlVertex* a, GlVertex* b) { clipAnyLine<true>(gc, a, b); }
void __glFastClipFlatLine(GlContext* gc, GlVertex* a, GlVertex* b) { clipAnyLine<false>(gc, a, b); }

void __glGenericPickClipProcs(GlContext* gc) {
  gc->procs.clipLine =
      gc->state.lighting.shadeModel == GL_FLAT ? __glFastClipFlatLine : __glFastClipSmoothLine;
  gc->procs.clipTriangle = __glClipTriangle;
}
