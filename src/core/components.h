// The components of colours, normals and coordinates, from the types that applications give them in.
#pragma once

#include <GL/gl.h>

#include <type_traits>

#include "core/limits.h"

// For colours and normals: an integer type's whole range stands for [-1, 1], or [0, 1] when unsigned.
template <class T>
constexpr GLfloat normalizedComponent(T c) {
  constexpr GLfloat kScale = sizeof(T) == 1   ? kInverseByteMax
                             : sizeof(T) == 2 ? kInverseShortMax
                                              : kInverseUintMax;
  // A float holds every 16-bit value exactly, but not every 32-bit one.
  using Real = std::conditional_t<(sizeof(T) < 4), GLfloat, GLdouble>;

  if constexpr (std::is_floating_point_v<T>) {
    return static_cast<GLfloat>(c);
  } else if constexpr (std::is_same_v<T, GLubyte>) {
    return kByteToFloat[c];
  } else if constexpr (std::is_signed_v<T>) {
    return static_cast<GLfloat>((2 * static_cast<Real>(c) + 1) * kScale);
  } else {
    return static_cast<GLfloat>(static_cast<Real>(c) * kScale);
  }
}
