// The clippers: lines and polygons against the view volume and the user planes, and triangles against
// the visible rectangles of a window.
#pragma once

#include <GL/gl.h>

struct GlContext;
struct GlVertex;

// The most vertices that a polygon handed to the clipper may have.
inline constexpr int kMaxClipPolygonVertices = 16;

// `count` consecutive records; the first becomes the provoking vertex.
void __glClipPolygon(GlContext* gc, GlVertex* first, GLint count);
// For primitives that were not rejected; `clipCodes` is the OR of their vertices' clip codes.
void __glClipTriangle(GlContext* gc, GlVertex* a, GlVertex* b, GlVertex* c, GLuint clipCodes);
void __glDoPolygonClip(GlContext* gc, GlVertex* const* vertices, GLint count, GLuint clipCodes);
void __glClipLine(GlContext* gc, GlVertex* a, GlVertex* b);

// Accept, reject or clip any segment.
void __glFastClipSmoothLine(GlContext* gc, GlVertex* a, GlVertex* b);
void __glFastClipFlatLine(GlContext* gc, GlVertex* a, GlVertex* b);

// Draws the visible pieces of a triangle through `renderTriangleDirect`.
void __glClipAndRenderTriangle(GlContext* gc, GlVertex* a, GlVertex* b, GlVertex* c);
