// Forms the primitives of each mode from batches of compiled vertices, and hands each to its render
// procedure, to the clippers, or to neither.

#include "geometry/draw_vertexes.h"

#include "core/context.h"
#include "geometry/clip.h"
#include "geometry/primitive_flags.h"
#include "geometry/vertex_batch.h"
#include "geometry/vertex_validation.h"

namespace {

// Compiling stops at the normal of a vertex that it culls.
void completeIfCulled(GlContext* gc, GlVertex* v) {
  if (v->flags & kHasClip) return;
  const GlVertexArrayMachine& arrays = gc->vertexArray;
  const GLuint record = v - arrays.buffer;
  arrays.silhouette(gc, v,
                    arrays.lockedSlots ? arrays.client.lockFirst + record : indexToBatchIndex(gc, record));
}

// Answers the codes to clip by, or 0 when the primitive turns out to be invisible.
template <class... Vertex>
GLuint prepareToClip(GlContext* gc, Vertex*... v) {
  (completeIfCulled(gc, v), ...);
  return allOutside(v...) ? 0 : anyOutside(v...);
}

void drawLine(GlContext* gc, GlVertex* a, GlVertex* b) {
  gc->vertex.provoking = b;
  if (!anyOutside(a, b)) {
    validateVertex(gc, a, gc->needs.face[kFrontFace]);
    validateVertex(gc, b, gc->needs.face[kFrontFace]);
    gc->procs.renderLine(gc, a, b);
  } else if (!allOutside(a, b)) {
    ClipLine(gc, a, b);
  }
}

void drawTriangle(GlContext* gc, GlVertex* a, GlVertex* b, GlVertex* c) {
  if (!anyOutside(a, b, c)) {
    gc->procs.renderTriangle(gc, a, b, c);
  } else if (!allOutside(a, b, c)) {
    __glDoClipTriangle(gc, a, b, c);
  }
}

// Strips and fans show every edge.
void drawStripTriangle(GlContext* gc, GlVertex* a, GlVertex* b, GlVertex* c) {
  startPolygon(gc, c);
  const EdgeOverride edges[] = {{a, true}, {b, true}, {c, true}};
  drawTriangle(gc, a, b, c);
}

// Draws the half a, b, d of a quadrilateral that is split along b-d. True when the other half is still to
// be drawn; the clipper takes both at once.
bool drawQuadStart(GlContext* gc, GlVertex* a, GlVertex* b, GlVertex* c, GlVertex* d) {
  if (anyOutside(a, b, c, d)) {
    if (!allOutside(a, b, c, d)) ClipQuad(gc, a, b, c, d);
    return false;
  }
  EdgeOverride diagonal(b, false);
  gc->procs.renderTriangle(gc, a, b, d);
  return true;
}

void drawPointBatch(GlContext* gc, const GlVertexBatch& batch) {
  for (GLint i = 0; i < batch.count(); ++i) {
    GlVertex* v = batch[i];
    if (anyOutside(v)) continue;
    validateVertex(gc, v, gc->needs.face[kFrontFace] | kHasFrontColor);
    gc->procs.renderPoint(gc, v);
  }
}

void drawLineBatch(GlContext* gc, const GlVertexBatch& batch) {
  for (GLint i = 0; i < batch.count(); i += 2) {
    gc->line.stippleStarted = false;
    drawLine(gc, batch[i], batch[i + 1]);
  }
}

void drawPolyline(GlContext* gc, const GlVertexBatch& batch, GLint start) {
  if (batch.opensPrimitive()) gc->line.stippleStarted = false;
  for (GLint i = start + 1; i < batch.count(); ++i) drawLine(gc, batch[i - 1], batch[i]);
}

// After the first batch, slot 0 only waits for the closing segment.
void drawLineLoopBatch(GlContext* gc, const GlVertexBatch& batch) {
  drawPolyline(gc, batch, batch.opensPrimitive() ? 0 : 1);
  if (batch.closesPrimitive()) drawLine(gc, batch[batch.count() - 1], batch[0]);
}

void drawTriangleBatch(GlContext* gc, const GlVertexBatch& batch) {
  for (GLint i = 0; i < batch.count(); i += 3) {
    GlVertex* last = batch[i + 2];
    startPolygon(gc, last);
    drawTriangle(gc, batch[i], batch[i + 1], last);
  }
}

void drawFanBatch(GlContext* gc, const GlVertexBatch& batch) {
  for (GLint i = 2; i < batch.count(); ++i) drawStripTriangle(gc, batch[0], batch[i - 1], batch[i]);
}

void drawQuadBatch(GlContext* gc, const GlVertexBatch& batch) {
  for (GLint i = 0; i < batch.count(); i += 4) {
    GlVertex *a = batch[i], *b = batch[i + 1], *c = batch[i + 2], *d = batch[i + 3];
    startPolygon(gc, d);
    if (!drawQuadStart(gc, a, b, c, d)) continue;
    EdgeOverride diagonal(d, false);
    gc->procs.renderTriangle(gc, b, c, d);
  }
}

void drawQuadStripBatch(GlContext* gc, const GlVertexBatch& batch) {
  for (GLint i = 2; i < batch.count(); i += 2) {
    GlVertex *a = batch[i - 2], *b = batch[i - 1], *c = batch[i + 1], *d = batch[i];
    startPolygon(gc, c);
    const EdgeOverride edges[] = {{a, true}, {b, true}, {c, true}, {d, true}};
    if (!drawQuadStart(gc, a, b, c, d)) continue;
    EdgeOverride diagonal(d, false);
    gc->procs.renderTriangle(gc, d, b, c);
  }
}

// A fan, of whose spokes only the very first and the very last are edges of the polygon.
void drawPolygonBatch(GlContext* gc, const GlVertexBatch& batch) {
  GlVertex* hub = batch[0];
  gc->vertex.provoking = hub;
  if (batch.opensPrimitive()) gc->line.stippleStarted = false;

  for (GLint i = 2; i < batch.count(); ++i) {
    GlVertex* tip = batch[i];
    const bool first = i == 2 && batch.opensPrimitive();
    const bool last = i == batch.count() - 1 && batch.closesPrimitive();
    EdgeOverride outward(hub, first && (hub->flags & kEdgeFlag));
    EdgeOverride inward(tip, last && (tip->flags & kEdgeFlag));
    drawTriangle(gc, hub, batch[i - 1], tip);
  }
}

template <GLenum kMode, void (*kDrawBatch)(GlContext*, const GlVertexBatch&)>
void drawBatches(GlContext* gc, GLint first, GLint count, const GLint* indices) {
  for (GlVertexBatch batch(gc, kMode, first, count, indices); batch.next();) kDrawBatch(gc, batch);
}

}  // namespace

void __glDrawLineStripBatch(GlContext* gc, const GlVertexBatch& batch) { drawPolyline(gc, batch, 0); }

// Every second triangle has its first two vertices exchanged, so that all wind the same way.
void __glDrawTriangleStripBatch(GlContext* gc, const GlVertexBatch& batch) {
  for (GLint i = 2; i < batch.count(); ++i) {
    const GLint odd = i & 1;
    drawStripTriangle(gc, batch[i - 2 + odd], batch[i - 1 - odd], batch[i]);
  }
}

void __glDrawVertexes_Lstrip(GlContext* gc, GLint first, GLint count, const GLint* indices) {
  drawBatches<GL_LINE_STRIP, __glDrawLineStripBatch>(gc, first, count, indices);
}

void __glDrawVertexes_Tstrip(GlContext* gc, GLint first, GLint count, const GLint* indices) {
  drawBatches<GL_TRIANGLE_STRIP, __glDrawTriangleStripBatch>(gc, first, count, indices);
}

const GlDrawVertexesProc __glDrawVertexes[kPrimitiveModeCount] = {
    drawBatches<GL_POINTS, drawPointBatch>,         drawBatches<GL_LINES, drawLineBatch>,
    drawBatches<GL_LINE_LOOP, drawLineLoopBatch>,   __glDrawVertexes_Lstrip,
    drawBatches<GL_TRIANGLES, drawTriangleBatch>,   __glDrawVertexes_Tstrip,
    drawBatches<GL_TRIANGLE_FAN, drawFanBatch>,     drawBatches<GL_QUADS, drawQuadBatch>,
    drawBatches<GL_QUAD_STRIP, drawQuadStripBatch>, drawBatches<GL_POLYGON, drawPolygonBatch>,
};

void ClipLine(GlContext* gc, GlVertex* a, GlVertex* b) {
  if (prepareToClip(gc, a, b)) __glClipLine(gc, a, b);
}

void __glDoClipTriangle(GlContext* gc, GlVertex* a, GlVertex* b, GlVertex* c) {
  if (const GLuint codes = prepareToClip(gc, a, b, c)) gc->procs.clipTriangle(gc, a, b, c, codes);
}

void ClipQuad(GlContext* gc, GlVertex* a, GlVertex* b, GlVertex* c, GlVertex* d) {
  GlVertex* const corners[] = {a, b, c, d};
  if (const GLuint codes = prepareToClip(gc, a, b, c, d)) __glDoPolygonClip(gc, corners, 4, codes);
}
