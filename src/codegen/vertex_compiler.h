// The compiler of vertex routines: x86 code that does the work of a compile procedure for the current state
// only, and may light the vertices as well.
#pragma once

#include <GL/gl.h>

#include "geometry/vertex_array.h"

struct GlContext;

// The selector of routines that work in place on the vertex cache's records, OR into their flags and ignore
// the element argument. For arrays the selector is the compile index's kArrayColor and kArrayTexCoord.
inline constexpr GLuint kCompileInPlace = 0x8000;

// Finds or generates the routine for vertices of `size` components. Null when there can be none; a
// table-driven procedure then serves.
GlCompileProc __glGenerateCompileVcache(GlContext* gc, GLint size, GLuint selector);
