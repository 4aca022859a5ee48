// The clip checks: each gives a transformed vertex its clip code, its inverse w and, when it lies inside,
// its window coordinates. The caller ORs the result into the vertex's flags.
#pragma once

#include <GL/gl.h>

struct GlContext;
struct GlVertex;

GLuint __glI386ClipCheckFrustum(GlContext* gc, GlVertex* v);
// For products that keep w at 1 and put a two-component vertex between the near and far planes.
GLuint __glClipCheckFrustum2D(GlContext* gc, GlVertex* v);

// With user planes. These also return the valid bits that the vertex gained.
GLuint __glClipCheckAll2(GlContext* gc, GlVertex* v);
GLuint __glClipCheckAll3(GlContext* gc, GlVertex* v);
GLuint __glClipCheckAll4(GlContext* gc, GlVertex* v);

// The vertex pick's first step: fills the three clip-check slots.
void __glPickClipCheckProcs(GlContext* gc);
