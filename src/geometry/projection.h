// From clip coordinates to window coordinates, and a point's side of a plane. The clip checks and the
// clippers share this arithmetic, so that they agree to the last bit.
#pragma once

#include "base/convert.h"
#include "core/context.h"
#include "geometry/matrix_math.h"

// Negative outside the plane.
inline GLfloat planeDistance(const GlCoord& plane, const GlCoord& point) {
  return roundToFloat(plane.y * point.y + plane.z * point.z + plane.w * point.w + plane.x * point.x);
}

// NaN is outside every plane.
inline bool isInside(GLfloat distance) { return distance >= 0; }

inline void projectVertex(const GlViewportState& viewport, GlVertex* v, GLfloat inverseW) {
  v->window = {v->clip.x * inverseW * viewport.xScale + viewport.xCenter,
               v->clip.y * inverseW * viewport.yScale + viewport.yCenter,
               v->clip.z * inverseW * viewport.zScale + viewport.zCenter, inverseW};
}

// For any w at all. False when the result is not finite, and so must not reach a rasterizer.
inline bool projectAnyVertex(const GlViewportState& viewport, GlVertex* v) {
  projectVertex(viewport, v, roundToFloat(inverseOrZero(v->clip.w)));
  return isFinite(v->window.x) && isFinite(v->window.y) && isFinite(v->window.z);
}
