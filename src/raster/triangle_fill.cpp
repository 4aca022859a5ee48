// The aliased fill. It takes the pixels whose centres lie inside the triangle or on its right or bottom
// edge, so that triangles which share an edge cover each pixel once.

#include "raster/pipeline.h"
#include "raster/triangle.h"
#include "raster/triangle_walk.h"

namespace {

void fillScanline(GlContext* gc, GLint y, const void*) {
  const GLint first = gc->polygon.edges.left.x, end = gc->polygon.edges.right.x;
  if (end <= first) return;

  // The pipeline has no clip stage while the viewport lies inside the clip box. A vertex can still stray
  // from the viewport, when it was clipped from very far away.
  const GlRect& box = gc->transform.clipBox;
  const bool safe = (first >= box.x0 && end <= box.x1) || gc->procs.spanProcs[0] == __glClipSpan;
  if (!safe || end - first > kMaxSpanLength) return processScanlinePart(gc, y, first, end);

  GlSpanState& span = gc->polygon.span;
  span.x = first;
  span.y = y;
  span.length = end - first;
  gc->procs.processSpan(gc);
}

}  // namespace

void __glFillTriangle(GlContext* gc, GlVertex* a, GlVertex* b, GlVertex* c) {
  SortedTriangle triangle;
  if (!prepareTriangle(gc, *a, *b, *c, &triangle)) return;
  setSpanGradients(gc, triangle);
  walkTriangle(gc, triangle, fillScanline, nullptr);
}

void __glFillFlatFogTriangle(GlContext* gc, GlVertex* a, GlVertex* b, GlVertex* c) {
  const GlColor& flat = *gc->vertex.provoking->color;
  GlColor fogged[] = {foggedAt(gc, *a, flat), foggedAt(gc, *b, flat), foggedAt(gc, *c, flat)};
  const ColorOverride atA(a, &fogged[0]), atB(b, &fogged[1]), atC(c, &fogged[2]);
  gc->procs.fillTriangleInner(gc, a, b, c);
}
