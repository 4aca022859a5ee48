// What display lists and the attribute stack need of the light and material commands.
#pragma once

#include <GL/gl.h>

struct GlContext;

// The error that glMaterial raises for these arguments, or GL_NO_ERROR.
GLenum __glErrorCheckMaterial(GLenum face, GLenum pname, GLfloat firstValue);

// Takes the spot direction of light `index` from object to eye coordinates, in place.
void __glTransformLightDirection(GlContext* gc, GLuint index);

// Refreshes the unit spot direction in that light's cache.
void __glNormalizeLightDirection(GlContext* gc, GLuint index);

// After a change in what glColor does: picks its procedure anew and gives it the current colour. This
// cannot wait for validation, since glColor does not validate.
void reapplyCurrentColor(GlContext* gc);
