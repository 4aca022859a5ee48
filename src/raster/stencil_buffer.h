// The stencil buffer: one byte per pixel, tested and updated through tables built at validation.
#pragma once

#include <GL/gl.h>

struct GlContext;
struct GlStencilBuffer;

constexpr GLubyte underStencilWriteMask(GLuint value, GLuint stored, GLuint mask) {
  return static_cast<GLubyte>((value & mask) | (stored & ~mask));
}

constexpr GLuint stencilOperation(GLenum operation, GLuint value, GLuint reference, GLuint maximum) {
  switch (operation) {
    case GL_ZERO: return 0;
    case GL_REPLACE: return reference;
    case GL_INCR: return value == maximum ? value : value + 1;
    case GL_DECR: return value == 0 ? value : value - 1;
    case GL_INVERT: return ~value;
    default: return value;
  }
}

void __glInitStencil8(GlStencilBuffer* buffer, GlContext* gc);

// Folds the GL stencil state into the buffer's four tables.
void __glValidateStencil(GlContext* gc);
