// The facing of a triangle as selection and feedback see it. They report triangles without area too, and
// count those as counter-clockwise in window coordinates whatever the sign of the zero.
#pragma once

#include "base/convert.h"
#include "core/context.h"

inline GlFace reportedFace(const GlContext* gc, const GlVertex* a, const GlVertex* b, const GlVertex* c) {
  const GLfloat area = roundToFloat((a->window.x - c->window.x) * (b->window.y - c->window.y) -
                                    (b->window.x - c->window.x) * (a->window.y - c->window.y));
  return gc->polygon.faceBySign[area >= 0];
}
