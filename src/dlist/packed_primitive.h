// Packed primitives: whole glBegin/glEnd runs that a display list replays straight into the vertex cache.
#pragma once

#include <GL/gl.h>

#include "geometry/vertex_cache.h"

// The procedure that fills cached vertices with these attributes: kArrayNormal, kArrayColor, kArrayTexCoord.
GlPackedPrimitiveProc __glPickPackedPrimitiveProc(GLuint attributes);
