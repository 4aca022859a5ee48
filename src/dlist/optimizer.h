// The optimizer rewrites a definition's chain before it is laid out. Whatever it cannot get memory for
// stays as it was recorded.
#pragma once

#include "dlist/record.h"

// Merges each run of glMaterial calls into one record, with its specular table built in advance.
void __glDlistOptimizeMaterial(GlContext* gc, GlDlistCompile* compile);
const GLubyte* ZEL_FASTCALL __glle_FastMaterial(GlContext* gc, const GLubyte* payload);

// Turns each regular glBegin ... glEnd into one record, whose vertices go straight into the vertex cache.
void __glDlistOptimizePrimitive(GlContext* gc, GlDlistCompile* compile);
const GLubyte* ZEL_FASTCALL __glle_PackedPrim(GlContext* gc, const GLubyte* payload);
const GLubyte* ZEL_FASTCALL __glle_DLOInit(GlContext* gc, const GLubyte* payload);

inline void __glGenericDlistOptimizer(GlContext* gc, GlDlistCompile* compile) {
  __glDlistOptimizeMaterial(gc, compile);
  __glDlistOptimizePrimitive(gc, compile);
}
