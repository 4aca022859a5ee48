// The software triangle procedures: those that cull a triangle and choose its colours, and the fills
// that break it into spans. The order a, b, c is the primitive's, and fixes the winding.
#pragma once

#include "base/convert.h"
#include "core/proc_table.h"

// Twice the area in the window. Its sign tells the winding.
inline GLfloat signedArea(const GlVertex& a, const GlVertex& b, const GlVertex& c) {
  const GLdouble x = c.window.x, y = c.window.y;
  return roundToFloat(GLfloat((a.window.x - x) * (b.window.y - y) - (b.window.x - x) * (a.window.y - y)));
}

// For the renderTriangle slot.
void __glRenderTriangle(GlContext* gc, GlVertex* a, GlVertex* b, GlVertex* c);
void __glRenderSmoothTriangle(GlContext* gc, GlVertex* a, GlVertex* b, GlVertex* c);
void __glRenderFlatTriangle(GlContext* gc, GlVertex* a, GlVertex* b, GlVertex* c);
void __glDontRenderTriangle(GlContext* gc, GlVertex* a, GlVertex* b, GlVertex* c);

// The polygon modes GL_LINE and GL_POINT.
void __glRenderLineTriangle(GlContext* gc, GlVertex* a, GlVertex* b, GlVertex* c);
void __glRenderPointTriangle(GlContext* gc, GlVertex* a, GlVertex* b, GlVertex* c);

// For the fillTriangle slot. They leave the vertices as they came.
void __glFillTriangle(GlContext* gc, GlVertex* a, GlVertex* b, GlVertex* c);
void __glFillAntiAliasedTriangle(GlContext* gc, GlVertex* a, GlVertex* b, GlVertex* c);
void __glFillFlatFogTriangle(GlContext* gc, GlVertex* a, GlVertex* b, GlVertex* c);

// Derives the cull face, the facing and the polygon modes of gc->polygon from the GL state. False when
// both faces are culled.
bool pickPolygonFaces(GlContext* gc);

// The procedure among the first three above that suits the polygon modes and the shade model.
GlTriangleProc chooseTriangleRenderer(const GlContext* gc);

// Installs a fill, behind __glFillFlatFogTriangle when flat shading meets per-vertex fog.
void installTriangleFill(GlContext* gc, GlTriangleProc fill);
