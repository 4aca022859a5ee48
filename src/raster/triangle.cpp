// Decides which way a triangle faces, culls it, chooses that face's colours, completes its vertices and
// passes it on as its polygon mode says. The triangle pick is here too.

#include "raster/triangle.h"

#include <initializer_list>

#include "core/context.h"
#include "core/picks.h"
#include "fastraster/pick.h"
#include "geometry/primitive_assembly.h"
#include "geometry/select_feedback.h"
#include "geometry/vertex_validation.h"
#include "raster/raster_vertex.h"
#include "raster/render_traps.h"

namespace {

// All that a flat primitive needs of its provoking vertex alone.
constexpr GLuint kLightingNeeds = kHasFrontColor | kHasBackColor | kHasNormal | kHasEye;

// The index is 0 when the sign bit is set and 1 otherwise, matching the order in which
// pickPolygonFaces fills faceBySign. A zero area still gets a face, by the sign of the zero.
GlFace faceOf(const GlContext* gc, GLfloat area) { return gc->polygon.faceBySign[hasSignBit(area) ? 0 : 1]; }

// Completes a triangle's vertices and points their colours at the visible face's for the length of a scope.
template <bool kSmooth>
class ShadedTriangle {
 public:
  ShadedTriangle(GlContext* gc, GlFace face, GlVertex* a, GlVertex* b, GlVertex* c)
      : corners_{a, b, c}, provoking_(gc->vertex.provoking) {
    // Without two-sided lighting a back face shows the front colours too, so the needs are also
    // looked up for the front.
    const GlFace lit = gc->inMode(kModeTwoSided) ? face : kFrontFace;
    const GLuint faceNeeds = gc->needs.face[lit];
    // Under flat shading this must precede the loop, which copies the provoking vertex's colour
    // pointer to every corner. Only this vertex is validated for lighting, and the corners need
    // just the base.
    if constexpr (!kSmooth) {
      provoking_->color = &provoking_->colors[lit];
      validateVertex(gc, provoking_, faceNeeds & kLightingNeeds);
    }
    for (GlVertex* vertex : corners_) {
      vertex->color = kSmooth ? &vertex->colors[lit] : provoking_->color;
      validateVertex(gc, vertex, kSmooth ? gc->needs.base | faceNeeds : gc->needs.base);
    }
  }
  ShadedTriangle(const ShadedTriangle&) = delete;

  // Vertices can be used again by other primitives, so their colour pointers go back to the front
  // face's. The provoking vertex is reset by itself, as it need not be one of the corners.
  ~ShadedTriangle() {
    for (GlVertex* vertex : corners_) vertex->color = &vertex->colors[kFrontFace];
    if constexpr (!kSmooth) provoking_->color = &provoking_->colors[kFrontFace];
  }

 private:
  GlVertex* corners_[3];
  GlVertex* provoking_;
};

template <bool kSmooth>
void renderFilled(GlContext* gc, GlVertex* a, GlVertex* b, GlVertex* c) {
  const GLfloat area = signedArea(*a, *b, *c);
  const GlFace face = faceOf(gc, area);
  // Comes before the vertices are completed, so that a culled or empty triangle costs no
  // validation. When culling is off, cullFace is kNoFace.
  if (area == 0 || face == gc->polygon.cullFace) return;
  // Must outlive the fill, which reads the colours through the pointers that the destructor
  // resets.
  const ShadedTriangle<kSmooth> shaded(gc, face, a, b, c);
  gc->procs.fillTriangle(gc, a, b, c);
}

template <bool kSmooth>
void renderByMode(GlContext* gc, GlVertex* a, GlVertex* b, GlVertex* c) {
  const GLfloat area = signedArea(*a, *b, *c);
  const GlFace face = faceOf(gc, area);
  if (face == gc->polygon.cullFace) return;
  const ShadedTriangle<kSmooth> shaded(gc, face, a, b, c);
  switch (gc->polygon.modeByFace[face]) {
    case kPolygonPoint: return gc->procs.renderPointTriangle(gc, a, b, c);
    case kPolygonLine: return gc->procs.renderLineTriangle(gc, a, b, c);
    case kPolygonFill:
      // The area is tested only here, because a triangle seen edge-on still has lines and points
      // to draw.
      if (area != 0) gc->procs.fillTriangle(gc, a, b, c);
  }
}

// Also installs the fill, when there is one.
GlTriangleProc chooseRealProcedure(GlContext* gc) {
  // The early returns below install no fill of their own, and this keeps an earlier pick's from
  // lingering. The faces are picked before the render mode is looked at, so culling both faces
  // silences feedback and selection as well.
  gc->procs.fillTriangle = nullptr;
  if (!pickPolygonFaces(gc)) return __glDontRenderTriangle;
  if (gc->renderMode == GL_FEEDBACK) return __glFeedbackTriangle;
  if (gc->renderMode == GL_SELECT) return __glSelectTriangle;
  if (__glFRPickTriangleProcs(gc)) return gc->procs.renderTriangle;

  installTriangleFill(gc, gc->enabled(kEnablePolygonSmooth) ? __glFillAntiAliasedTriangle : __glFillTriangle);
  return chooseTriangleRenderer(gc);
}

}  // namespace

// Serves when either face is not filled. The shade model is tested per triangle here, while the
// two procedures below have it fixed by the pick.
void __glRenderTriangle(GlContext* gc, GlVertex* a, GlVertex* b, GlVertex* c) {
  (gc->inMode(kModeSmoothShading) ? renderByMode<true> : renderByMode<false>)(gc, a, b, c);
}

void __glRenderSmoothTriangle(GlContext* gc, GlVertex* a, GlVertex* b, GlVertex* c) {
  renderFilled<true>(gc, a, b, c);
}

void __glRenderFlatTriangle(GlContext* gc, GlVertex* a, GlVertex* b, GlVertex* c) {
  renderFilled<false>(gc, a, b, c);
}

void __glDontRenderTriangle(GlContext*, GlVertex*, GlVertex*, GlVertex*) {}

// Each vertex's flag governs the edge that starts at it. With only a and b flagged, a-b and b-c
// are drawn, and c-a is left out as an interior edge.
void __glRenderLineTriangle(GlContext* gc, GlVertex* a, GlVertex* b, GlVertex* c) {
  if (a->flags & kEdgeFlag) gc->procs.renderLine(gc, a, b);
  if (b->flags & kEdgeFlag) gc->procs.renderLine(gc, b, c);
  if (c->flags & kEdgeFlag) gc->procs.renderLine(gc, c, a);
}

void __glRenderPointTriangle(GlContext* gc, GlVertex* a, GlVertex* b, GlVertex* c) {
  for (GlVertex* vertex : {a, b, c}) {
    if (vertex->flags & kEdgeFlag) gc->procs.renderPoint(gc, vertex);
  }
}

bool pickPolygonFaces(GlContext* gc) {
  const GlPolygonState& state = gc->state.polygon;
  GlPolygonMachine& polygon = gc->polygon;
  // An inverted y axis changes the sign of the area. Counter-clockwise fronts have positive area
  // in an upright window and negative area in an inverted one.
  const bool positiveIsFront = (state.frontFace == GL_CCW) != gc->window.yInverted;
  polygon.faceBySign[0] = positiveIsFront ? kBackFace : kFrontFace;
  polygon.faceBySign[1] = positiveIsFront ? kFrontFace : kBackFace;
  // GL_POINT, GL_LINE and GL_FILL are consecutive, so the subtraction gives 0, 1 or 2.
  polygon.modeByFace[kFrontFace] = GlPolygonMode(state.frontMode - GL_POINT);
  polygon.modeByFace[kBackFace] = GlPolygonMode(state.backMode - GL_POINT);

  polygon.cullFace = kNoFace;
  if (!gc->inMode(kModeCullFace)) return true;
  polygon.cullFace = state.cullFace == GL_FRONT ? kFrontFace : kBackFace;
  // GL_BACK and GL_FRONT_AND_BACK both leave kBackFace in cullFace. Only this answer tells them
  // apart, so callers must heed it.
  return state.cullFace != GL_FRONT_AND_BACK;
}

GlTriangleProc chooseTriangleRenderer(const GlContext* gc) {
  if (gc->state.polygon.frontMode != GL_FILL || gc->state.polygon.backMode != GL_FILL)
    return __glRenderTriangle;
  return gc->inMode(kModeSmoothShading) ? __glRenderSmoothTriangle : __glRenderFlatTriangle;
}

void installTriangleFill(GlContext* gc, GlTriangleProc fill) {
  // The inner slot gets the fill in either case, so that it stays reachable when the fog procedure
  // takes the outer one.
  gc->procs.fillTriangleInner = fill;
  gc->procs.fillTriangle = needsFlatFog(gc) ? __glFillFlatFogTriangle : fill;
}

void __glGenericPickTriangleProcs(GlContext* gc) {
  __glPickPolygonHandlers(gc);
  // Must come before renderTriangle is overwritten below, since the choice may be the procedure
  // that __glFRPickTriangleProcs left in that slot.
  gc->procs.renderTriangleReal = chooseRealProcedure(gc);
  gc->procs.renderTriangleTrap = __glRenderTriangleSyncTrap;
  gc->procs.renderTriangle = __glRenderTriangleSyncTrap;
}
