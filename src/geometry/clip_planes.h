// What the clippers share: the planes that a clip code names, cutting an edge at one, and drawing what is
// left of a polygon.
#pragma once

#include <bit>

#include "geometry/projection.h"
#include "geometry/vertex_validation.h"

// t = 0 gives b, and t = 1 gives a.
inline GLfloat mix(GLfloat a, GLfloat b, GLfloat t) { return b + t * (a - b); }

inline GlCoord mix(const GlCoord& a, const GlCoord& b, GLfloat t) {
  return {mix(a.x, b.x, t), mix(a.y, b.y, t), mix(a.z, b.z, t), mix(a.w, b.w, t)};
}

// In the order of the clip-code bits.
inline constexpr GlCoord __gl_frustumClipPlanes[kFrustumPlaneCount] = {
    {1, 0, 0, 1}, {-1, 0, 0, 1}, {0, 1, 0, 1}, {0, -1, 0, 1}, {0, 0, 1, 1}, {0, 0, -1, 1},
};

// User planes lie in eye space, and those of the view volume in clip space.
template <bool kEyeSpace>
struct GlClipPlane {
  const GlCoord& equation;

  GLfloat distance(const GlVertex* v) const { return planeDistance(equation, kEyeSpace ? v->eye : v->clip); }

  // Always works from the inner end outwards, so that an edge shared by two primitives is cut at the same
  // point in both. `out` may be `outer` itself.
  void cut(GlInterpolateProc interpolate, GlVertex* out, const GlVertex* inner, GLfloat innerDistance,
           const GlVertex* outer, GLfloat outerDistance) const {
    const GLfloat t = innerDistance / (innerDistance - outerDistance);
    if constexpr (kEyeSpace) {
      const GlCoord eye = mix(outer->eye, inner->eye, t);
      interpolate(out, outer, inner, t);
      out->eye = eye;
    } else {
      interpolate(out, outer, inner, t);
    }
  }
};

// Calls `clip` with each plane in `clipCodes` until it answers false. User planes come first, since only
// their cuts carry the eye coordinates along.
template <class Clipper>
bool forEachClipPlane(const GlContext* gc, GLuint clipCodes, Clipper clip) {
  for (GLuint bits = (clipCodes >> kClipUserShift) & gc->state.enables.clipPlanes; bits; bits &= bits - 1) {
    if (!clip(GlClipPlane<true>{gc->state.transform.clipPlanes[std::countr_zero(bits)]})) return false;
  }
  for (GLuint bits = (clipCodes & kClipFrustumBits) >> kClipFrustumShift; bits; bits &= bits - 1) {
    if (!clip(GlClipPlane<false>{__gl_frustumClipPlanes[std::countr_zero(bits)]})) return false;
  }
  return true;
}

// A new vertex cannot be validated, so those that it is mixed from must have all that a later stage may
// ask for.
inline GLuint needsBeforeClipping(const GlContext* gc, GLuint faceNeeds) {
  return gc->renderMode == GL_FEEDBACK ? faceNeeds | kReportedTextureNeeds : faceNeeds;
}

// Gives a vertex that came through clipping its window coordinates, at most `margin` pixels outside the
// viewport whatever rounding did to it. False when they are not finite.
inline bool projectClippedVertex(const GlContext* gc, GlVertex* v, GLfloat margin) {
  if (!(v->flags & kClipOrCullBits)) return true;  // It has them, and its neighbours were drawn with them.

  const GlViewportState& viewport = gc->state.viewport;
  if (!projectAnyVertex(viewport, v)) return false;
  const GLfloat xReach = viewport.xScale + margin;
  const GLfloat yReach = __builtin_fabsf(viewport.yScale) + margin;
  v->window.x = clampTo(v->window.x, viewport.xCenter - xReach, viewport.xCenter + xReach);
  v->window.y = clampTo(v->window.y, viewport.yCenter - yReach, viewport.yCenter + yReach);
  return true;
}

// Draws a convex polygon as a fan whose inner edges are no boundaries. `render` is a slot of the procedure
// table, which a trap may change between two triangles.
void renderFan(GlContext* gc, const GlTriangleProc& render, GlVertex* const* vertices, int count);
