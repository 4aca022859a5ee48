// The 4x4 ordered dither, in the two forms that truncating and rounding stores need.
#pragma once

#include <GL/gl.h>

#include <array>

inline constexpr GLint kDitherSize = 4;
inline constexpr GLint kDitherLevels = kDitherSize * kDitherSize;

inline constexpr std::array<GLubyte, kDitherLevels> __glDitherTable = {0,  8,  2,  10,  //
                                                                       12, 4,  14, 6,   //
                                                                       3,  11, 1,  9,   //
                                                                       15, 7,  13, 5};

// The same thresholds centred on zero, to be added before rounding to nearest.
inline constexpr std::array<GLfloat, kDitherLevels> __glFloatDitherTable = [] {
  std::array<GLfloat, kDitherLevels> table{};
  for (GLint i = 0; i < kDitherLevels; ++i) table[i] = (__glDitherTable[i] - 7.5f) / kDitherLevels;
  return table;
}();

constexpr GLint ditherIndex(GLint x, GLint y) {
  return (y & (kDitherSize - 1)) * kDitherSize + (x & (kDitherSize - 1));
}
