// The argument checks of the pixel commands, and glDrawPixels in the form that display lists replay.
#pragma once

#include <GL/gl.h>

struct GlContext;

// Each returns whether the command may go on, and has recorded the error if not.
bool __glCheckDrawPixelArgs(GlContext* gc, GLsizei width, GLsizei height, GLenum format, GLenum type);
bool __glCheckReadPixelArgs(GlContext* gc, GLsizei width, GLsizei height, GLenum format, GLenum type);

// The whole of glDrawPixels. Display lists call it with an image that __glFillImage has packed.
void __glDrawPixels(GlContext* gc, GLsizei width, GLsizei height, GLenum format, GLenum type,
                    const void* pixels, bool packed);
