// What glMap1 says of its one parameter, and glMap2 of each of its two. The commands and the display lists
// that record them accept the same.
#pragma once

#include "core/context.h"

struct GlMapAxis {
  GLfloat start, end;
  GLint order;

  // For control points of `k` values that lie `stride` values apart.
  bool suits(GLint stride, GLint k) const {
    return start != end && order >= 1 && order <= kMaxEvalOrder && stride >= k;
  }
};

// Ends that differ only as doubles are equal.
template <class T>
GlMapAxis mapAxis(T start, T end, GLint order) {
  return {roundToFloat(static_cast<GLfloat>(start)), roundToFloat(static_cast<GLfloat>(end)), order};
}
