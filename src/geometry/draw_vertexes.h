// The drawing procedures, which form points, lines and triangles from compiled vertex records, and what
// the device's strip renderers share with them. None of them takes the render lock.
#pragma once

#include <GL/gl.h>

#include "geometry/vertex_array.h"

class GlVertexBatch;
struct GlContext;
struct GlVertex;

// Indexed by the mode.
extern const GlDrawVertexesProc __glDrawVertexes[kPrimitiveModeCount];

// The two that a device may replace with its own.
void __glDrawVertexes_Lstrip(GlContext* gc, GLint first, GLint count, const GLint* indices);
void __glDrawVertexes_Tstrip(GlContext* gc, GLint first, GLint count, const GLint* indices);

// One batch of a strip, primitive by primitive through the render and clip procedures.
void __glDrawLineStripBatch(GlContext* gc, const GlVertexBatch& batch);
void __glDrawTriangleStripBatch(GlContext* gc, const GlVertexBatch& batch);

// For primitives with a vertex that is outside or culled: these complete culled vertices, then clip.
void ClipLine(GlContext* gc, GlVertex* a, GlVertex* b);
void __glDoClipTriangle(GlContext* gc, GlVertex* a, GlVertex* b, GlVertex* c);
void ClipQuad(GlContext* gc, GlVertex* a, GlVertex* b, GlVertex* c, GlVertex* d);
