// Lazy vertex validation: eye coordinates, normal, fog, texture coordinates and colours are only worked
// out for the vertices of primitives that turn out to need them.
#pragma once

#include "core/context.h"

// What a vertex still lacks of `needs`. An eye-space normal only leads to colours and generated texture
// coordinates, so a vertex that has those already (lit by a generated routine, say) lacks no normal.
inline GLuint missingAttributes(GLuint needs, GLuint flags) {
  const GLuint missing = needs & ~flags;
  return missing & (kHasFrontColor | kHasBackColor | kHasTexture) ? missing : missing & ~kHasNormal;
}

// Gives a vertex the attributes in `needs`, which are among those that the current state draws with.
inline void validateVertex(GlContext* gc, GlVertex* v, GLuint needs) {
  if (missingAttributes(needs, v->flags)) gc->procs.validateVertex[vertexSizeCode(v->flags)](gc, v, needs);
}

// Computes the attributes in `needs` that the vertex still lacks. Unlike the `validateVertex` slots, which
// do nothing while drawing needs nothing, this serves needs beyond those of the current state too.
void completeVertex(GlContext* gc, GlVertex* v, GLuint needs);

// What feedback reports of a vertex's texture coordinates, with all that may go into generating them.
inline constexpr GLuint kReportedTextureNeeds = kHasTexture | kHasEye | kHasNormal;

// The vertex pick's second step: fills the `validateVertex` slots.
void __glPickValidateVertexProcs(GlContext* gc);
