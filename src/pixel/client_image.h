// Copies of the application's images for commands that keep them: rows without gaps, elements in the
// machine's byte order, bitmaps with their first pixel in the top bit.
#pragma once

#include <GL/gl.h>

#include "base/checked_size.h"

struct GlContext;

// The bytes of such a copy. Not valid for a negative size or one that no block could hold; 0 for an
// unknown type.
CheckedSize __glImageSize(GLsizei width, GLsizei height, GLenum format, GLenum type);

// Makes the copy of an image that is laid out by the unpack modes.
void __glFillImage(GlContext* gc, GLsizei width, GLsizei height, GLenum format, GLenum type,
                   const void* source, void* destination);
void __glFillImage3D(GlContext* gc, GLsizei width, GLsizei height, GLsizei depth, GLenum format, GLenum type,
                     const void* source, void* destination);

// Derives the rasterizer's stipple words from the stored polygon stipple.
void __glConvertStipple(GlContext* gc);
