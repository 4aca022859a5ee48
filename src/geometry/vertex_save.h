// The attributes that a vertex carries besides its position. A set of them is made of kArrayNormal,
// kArrayColor and kArrayTexCoord, and indexes the tables of save, compile and display-list procedures.
#pragma once

#include <GL/gl.h>

#include "geometry/vertex_array.h"

inline constexpr GLuint kEveryAttribute = kArrayNormal | kArrayColor | kArrayTexCoord;
inline constexpr GLuint kAttributeSetCount = kEveryAttribute + 1;

GLuint __glNeededVertexAttributes(const GlContext* gc);

// Chooses the save procedure of the vertex cache or, when that is off, `saveVertexAttributes`.
void __glPickSaveProcs(GlContext* gc);
