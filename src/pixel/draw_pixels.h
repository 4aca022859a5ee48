// The operations that draw a rectangle into the framebuffer, from memory or from the framebuffer itself.
#pragma once

#include "pixel/span_info.h"

// The drawPixels slot: writes the common images straight into the buffer, and passes the rest on.
void __glOptPickDrawPixels(GlContext* gc, GLsizei width, GLsizei height, GLenum format, GLenum type,
                           const void* pixels, bool packed);
void __glSlowPickDrawPixels(GlContext* gc, GLsizei width, GLsizei height, GLenum format, GLenum type,
                            const void* pixels, bool packed);

// Describes both sides, clips, and initializes the unpacker. Returns whether anything is left to draw.
bool __glInitDrawPixelsInfo(GlContext* gc, GlPixelSpanInfo* info, GLsizei width, GLsizei height,
                            GLenum format, GLenum type, const void* pixels, bool packed);

// The GlBufferBits that drawing pixels of a format touches.
GLuint drawPixelsLockMask(const GlContext* gc, GLenum format);

void __glSlowPickCopyPixels(GlContext* gc, GLint x, GLint y, GLsizei width, GLsizei height, GLenum format);
