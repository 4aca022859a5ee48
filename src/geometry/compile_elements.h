// The table-driven compile procedures: they fill vertex records, cull them by their normals, and give the
// rest their clip coordinates and clip codes. Generated routines do the same for one state.
#pragma once

#include <GL/gl.h>

#include "geometry/vertex_array.h"

// Chooses by the compile index and by the formats of the arrays that are read.
GlCompileProc __glPickTableCompileProc(const GlContext* gc);

// Installs the generated routine for the current state in its own place, and runs it.
void ZEL_FASTCALL CompileElementsVarrayWrapper(GlContext* gc, GLuint slot, GLuint element, GLint count);

// Compiles the elements that `indices` lists from `position` on, or without a list those from `position` on.
void CompileElementsIndexed(GlContext* gc, GLuint slot, GLuint position, GLint count, const GLint* indices);
void CompileElementsSilhouette(GlContext* gc, GlVertex* v, GLuint element);

// For the vertex cache, whose records hold their attributes already.
void ZEL_FASTCALL __glCompileElements_NoCopy(GlContext* gc, GLuint slot, GLuint element, GLint count);
void __glCompileElementsSilhouette_NoCopy(GlContext* gc, GlVertex* v, GLuint element);
// Decides a cached vertex's culling now. It cannot be decided once the normal is in eye space.
void __glCullCachedVertex(const GlContext* gc, GlVertex* v);
