// What the tests of textured drawing share: a window that the generic rasterizer draws, and short ways to
// set up a texture.
#pragma once

#include "support/gl_test.h"

class GenericTexturingTest : public GlTest {
 public:
  static constexpr int kSize = 8;

 protected:
  void SetUp() override {
    boot({.environment = {{"__GL_DISABLE_FASTPATH", "1"}}});
    open({.alpha = true}, kSize, kSize);
  }
};

inline void useFilters(GLenum minify, GLenum magnify, GLenum target = GL_TEXTURE_2D) {
  glTexParameteri(target, GL_TEXTURE_MIN_FILTER, minify);
  glTexParameteri(target, GL_TEXTURE_MAG_FILTER, magnify);
  glEnable(target);
}

inline void useEnvironment(GLenum mode) { glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, mode); }

// Makes a picture, its border included, a level of the bound texture. One dimension takes its first row.
inline void loadLevel(const Image& picture, GLenum format = GL_RGBA, int level = 0, int border = 0,
                      GLenum target = GL_TEXTURE_2D) {
  std::vector<GLubyte> bytes;
  for (int y = 0; y < picture.height(); ++y) {
    for (int x = 0; x < picture.width(); ++x) {
      const auto [r, g, b, a] = picture.at(x, y);
      bytes.insert(bytes.end(), {GLubyte(r), GLubyte(g), GLubyte(b), GLubyte(a)});
    }
  }
  if (target == GL_TEXTURE_1D) {
    glTexImage1D(target, level, format, picture.width(), border, GL_RGBA, GL_UNSIGNED_BYTE, bytes.data());
  } else {
    glTexImage2D(target, level, format, picture.width(), picture.height(), border, GL_RGBA, GL_UNSIGNED_BYTE,
                 bytes.data());
  }
}
