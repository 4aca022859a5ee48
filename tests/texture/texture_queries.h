// What the tests of texture objects, images and palettes share: short ways to ask about the bound texture,
// and a table of calls with the errors that they must raise.
#pragma once

#include <functional>

#include "support/gl_test.h"

using Bytes = std::vector<GLubyte>;

inline GLint levelValue(GLenum pname, GLenum target = GL_TEXTURE_2D, GLint level = 0) {
  GLint value = -1;
  glGetTexLevelParameteriv(target, level, pname, &value);
  return value;
}

// Level 0, border included.
inline Bytes texelsAs(GLenum format, int components, GLenum target = GL_TEXTURE_2D) {
  Bytes texels(components * levelValue(GL_TEXTURE_WIDTH, target) * levelValue(GL_TEXTURE_HEIGHT, target));
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glGetTexImage(target, 0, format, GL_UNSIGNED_BYTE, texels.data());
  return texels;
}

// Fills the bottom left pixel from the two-dimensional texture, and reads it.
inline Color drawnTexel(GLfloat s = 0.5f) {
  glEnable(GL_TEXTURE_2D);
  glTexCoord2f(s, 0.5f);
  glRecti(0, 0, 1, 1);
  glDisable(GL_TEXTURE_2D);
  return readPixels(0, 0, 1, 1).at(0, 0);
}

struct Refusal {
  GLenum error;
  std::function<void()> call;
};

inline void expectRefusals(const std::vector<Refusal>& refusals) {
  for (const Refusal& refusal : refusals) {
    refusal.call();
    EXPECT_GL_ERROR(refusal.error) << "row " << &refusal - refusals.data();
  }
}
