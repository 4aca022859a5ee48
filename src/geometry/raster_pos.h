// The raster position, and the two things drawn without glBegin: rectangles and bitmaps.
#pragma once

#include <GL/gl.h>

struct GlContext;

struct GlBitmap {
  GLsizei width, height;
  GLfloat xorig, yorig;
  GLfloat xmove, ymove;
};

void __glRasterPos2(GlContext* gc, const GLfloat* position);
void __glRasterPos3(GlContext* gc, const GLfloat* position);
void __glRasterPos4(GlContext* gc, const GLfloat* position);

void __glRect(GlContext* gc, GLfloat x1, GLfloat y1, GLfloat x2, GLfloat y2);

// Takes the application's image, laid out by the unpack modes.
void __glDrawBitmap(GlContext* gc, GLsizei width, GLsizei height, GLfloat xorig, GLfloat yorig, GLfloat xmove,
                    GLfloat ymove, const GLubyte* image);
// Takes packed rows, bottom first, most significant bit first; null only moves the raster position.
void __glRenderBitmap(GlContext* gc, const GlBitmap* bitmap, const GLubyte* image);
