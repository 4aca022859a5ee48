// The sixteen logic operations.
#pragma once

#include <GL/gl.h>

// The low four bits of a logic op's enumerant are its truth table.
constexpr GLuint applyLogicOp(GLenum op, GLuint source, GLuint dest) {
  const auto term = [op](GLenum minterm, GLuint bits) {
    return (op - GL_CLEAR) & (minterm - GL_CLEAR) ? bits : 0;
  };
  return term(GL_AND, source & dest) | term(GL_AND_REVERSE, source & ~dest) |
         term(GL_AND_INVERTED, ~source & dest) | term(GL_NOR, ~source & ~dest);
}
