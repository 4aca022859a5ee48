// What the tests of pixel rectangles share: a raster position anywhere, and pictures as images.
#pragma once

#include <vector>

#include "support/gl_test.h"

// glRasterPos alone would be invalid outside the window.
inline void moveRasterTo(float x, float y) {
  glRasterPos2i(4, 4);
  glBitmap(0, 0, 0, 0, x - 4, y - 4, nullptr);
}

// Each pixel tells where it is: red is its column and green its row.
inline Image numberedImage(int width, int height) {
  Image image(width, height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) image.at(x, y) = {x % 256, y % 256, 255 - x / 256};
  }
  return image;
}

inline GuardedBuffer<GLubyte> rgbaBytes(const Image& image) {
  GuardedBuffer<GLubyte> bytes(4 * image.width() * image.height());
  auto next = bytes.begin();
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      const Color color = image.at(x, y);
      for (int channel : {color.r, color.g, color.b, color.a}) *next++ = channel;
    }
  }
  return bytes;
}

inline void drawImage(const Image& image) {
  glDrawPixels(image.width(), image.height(), GL_RGBA, GL_UNSIGNED_BYTE, rgbaBytes(image).data());
}

template <class T>
void drawRow(GLenum format, GLenum type, const std::vector<T>& values, int elementsPerPixel = 1) {
  glDrawPixels(values.size() / elementsPerPixel, 1, format, type, GuardedBuffer<T>(values).data());
}

// The start of the bottom row.
template <class T>
std::vector<T> readRow(GLenum format, GLenum type, int width, int elementsPerPixel = 1) {
  GuardedBuffer<T> values(width * elementsPerPixel);
  glReadPixels(0, 0, width, 1, format, type, values.data());
  return {values.begin(), values.end()};
}

inline void setMap(GLenum map, const std::vector<GLfloat>& values) {
  glPixelMapfv(map, values.size(), values.data());
}
