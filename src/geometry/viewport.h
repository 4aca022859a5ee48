// The mapping between normalized device coordinates, biased window coordinates and the window
// coordinates that the application sees, and the clip box in which drawing happens.
#pragma once

#include <GL/gl.h>

struct GlContext;

void __glUpdateViewport(GlContext* gc);
void __glInitDepthRange(GlContext* gc);
// Follows the z-count direction of the depth buffer, and keeps the raster position's depth across a switch.
void __glUpdateDepthRange(GlContext* gc);
void __glComputeClipBox(GlContext* gc);

// Window coordinates as the application sees them: no bias, y upwards, depth never inverted.
GLfloat __glReturnWindowX(const GlContext* gc, GLfloat x);
GLfloat __glReturnWindowY(const GlContext* gc, GLfloat y);
GLfloat __glReturnWindowZ(const GlContext* gc, GLfloat z);

// Brings the position that vertices are culled against into object space.
void __glValidateCullVertexModelView(GlContext* gc);
