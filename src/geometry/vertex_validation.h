// Lazy vertex validation: eye coordinates, normal, fog, texture coordinates and colours are only worked
// out for the vertices of primitives that turn out to need them.
#pragma once

#include <GL/gl.h>

struct GlContext;
struct GlVertex;

// Each computes the attributes in `needs` that a vertex of its size still lacks.
void __glValidateVertex2(GlContext* gc, GlVertex* v, GLuint needs);
void __glValidateVertex3(GlContext* gc, GlVertex* v, GLuint needs);
void __glValidateVertex4(GlContext* gc, GlVertex* v, GLuint needs);

// The vertex pick's second step: fills the `validateVertex` slots.
void __glPickValidateVertexProcs(GlContext* gc);
// Its last step when the vertex cache is off: fills `saveVertexAttributes`.
void __glPickSaveProcs(GlContext* gc);
