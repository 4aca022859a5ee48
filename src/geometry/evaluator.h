// Evaluating the enabled maps at one point, and issuing the result as a vertex. The two are separate steps
// so that a mesh can issue a point again without evaluating it again.
#pragma once

#include <GL/gl.h>

#include "geometry/vertex.h"

struct GlContext;

struct GlEvaluatedPoint {
  enum Contents : GLubyte {
    kColor = 0x01,
    kNormal = 0x02,
    kTexture = 0x04,
    kVertex3 = 0x08,
    kVertex4 = 0x10
  };

  GLubyte contents;
  GlColor color;  // Or the index.
  GlCoord normal;
  GlCoord texture;
  GlCoord vertex;
};

GlEvaluatedPoint evaluatePoint2(GlContext* gc, GLfloat u, GLfloat v);

// Issues the vertex with the point's attributes, and leaves the current attributes as they were.
void sendChange(GlContext* gc, const GlEvaluatedPoint& point);
