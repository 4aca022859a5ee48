// A frame that touches most of what the driver allocates for, and ends as a picture known in advance.
#pragma once

#include "support/gl_test.h"

inline constexpr GLuint kSharedList = 7, kSharedTexture = 3;

// A list that fills the unit square's left half, and a white texture.
inline void defineSharedObjects() {
  const std::vector<GLubyte> white(4 * 4 * 3, 255);
  glBindTexture(GL_TEXTURE_2D, kSharedTexture);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB8, 4, 4, 0, GL_RGB, GL_UNSIGNED_BYTE, white.data());
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glBindTexture(GL_TEXTURE_2D, 0);

  glNewList(kSharedList, GL_COMPILE);
  glMaterialf(GL_FRONT, GL_SHININESS, 5);
  glBegin(GL_TRIANGLE_STRIP);
  for (int i = 0; i < 4; ++i) glVertex3f(i % 2 * 0.5f, i / 2, 0);
  glEnd();
  glEndList();
}

// The left half in `color`, drawn with the shared objects; the right half blue, from an array.
inline void drawBusyFrame(int size, Color color) {
  const GLshort corners[] = {1, 0, 2, 0, 1, 2, 2, 2};
  const GLubyte indices[] = {0, 1, 2, 3};
  usePixelCoordinates(size, size);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glPushAttrib(GL_ALL_ATTRIB_BITS);
  glEnable(GL_DEPTH_TEST);
  glScalef(size, size, 1);
  glBindTexture(GL_TEXTURE_2D, kSharedTexture);
  glEnable(GL_TEXTURE_2D);
  glColor3ub(color.r, color.g, color.b);
  glCallList(kSharedList);
  glPopAttrib();

  glScalef(0.5, 0.5, 1);
  glColor3f(0, 0, 1);
  glInterleavedArrays(GL_V2F, 0, nullptr);
  glVertexPointer(2, GL_SHORT, 0, corners);
  glDrawElements(GL_TRIANGLE_STRIP, 4, GL_UNSIGNED_BYTE, indices);
}

inline Image busyPicture(int size, Color color) {
  return Image(size, size, kBlue).fill(0, 0, size / 2, size, color);
}
