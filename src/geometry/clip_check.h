// The clip checks: each gives a transformed vertex its clip code and, when it lies inside, its window
// coordinates. The caller ORs the result into the vertex's flags.
#pragma once

#include <GL/gl.h>

struct GlContext;
struct GlVertex;

GLuint __glI386ClipCheckFrustum(GlContext* gc, GlVertex* v);
// For products that keep w at 1 and put a two-component vertex between the near and far planes.
GLuint __glClipCheckFrustum2D(GlContext* gc, GlVertex* v);

// The vertex pick's first step: fills the three clip-check slots. With user planes it installs checks
// that also compute the eye coordinates.
void __glPickClipCheckProcs(GlContext* gc);
