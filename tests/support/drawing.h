// Small ways to draw and to ask, in plain GL, that the tests of several areas share.
#pragma once

#include <GL/gl.h>

#include "support/image.h"

inline void setColor(Color color) { glColor4ub(color.r, color.g, color.b, color.a); }

inline void clearTo(Color color) {
  glClearColor(color.r / 255.0f, color.g / 255.0f, color.b / 255.0f, color.a / 255.0f);
  glClear(GL_COLOR_BUFFER_BIT);
}

// A rectangle of one colour at depth z, as one counter-clockwise quad.
inline void drawRect(GLfloat x, GLfloat y, GLfloat width, GLfloat height, Color color, GLfloat z = 0.5f) {
  setColor(color);
  glBegin(GL_QUADS);
  glVertex3f(x, y, z);
  glVertex3f(x + width, y, z);
  glVertex3f(x + width, y + height, z);
  glVertex3f(x, y + height, z);
  glEnd();
}

// An integer state; -1 if the query writes nothing.
inline GLint integer(GLenum name) {
  GLint value = -1;
  glGetIntegerv(name, &value);
  return value;
}
