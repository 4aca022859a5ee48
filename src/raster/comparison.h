// The eight comparison functions that the alpha, stencil and depth tests share.
#pragma once

#include <GL/gl.h>

inline constexpr GLint kComparisonCount = GL_ALWAYS - GL_NEVER + 1;

constexpr bool passesComparison(GLenum func, GLuint left, GLuint right) {
  switch (func) {
    case GL_LESS: return left < right;
    case GL_EQUAL: return left == right;
    case GL_LEQUAL: return left <= right;
    case GL_GREATER: return left > right;
    case GL_NOTEQUAL: return left != right;
    case GL_GEQUAL: return left >= right;
    case GL_ALWAYS: return true;
    default: return false;
  }
}

// The function that gives the same answers when both sides are replaced by their complements.
constexpr GLenum mirroredComparison(GLenum func) {
  switch (func) {
    case GL_LESS: return GL_GREATER;
    case GL_LEQUAL: return GL_GEQUAL;
    case GL_GREATER: return GL_LESS;
    case GL_GEQUAL: return GL_LEQUAL;
    default: return func;
  }
}
