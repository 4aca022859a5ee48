// The facing of a triangle as selection and feedback see it. They report triangles without area too, and
// count those as counter-clockwise in window coordinates whatever the sign of the zero.
#pragma once

#include "core/context.h"
#include "raster/triangle.h"

inline GlFace reportedFace(const GlContext* gc, const GlVertex* a, const GlVertex* b, const GlVertex* c) {
  return gc->polygon.faceBySign[signedArea(*a, *b, *c) >= 0];
}
