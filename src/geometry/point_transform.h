// Transforming points by a matrix. Each matrix carries the procedures that suit its type, which
// __glGenericPickMatrixProcs and __glGenericPickInvTransposeProcs choose.
#pragma once

#include <GL/gl.h>

#include "geometry/matrix.h"

template <int kSize>
inline void transformPoint(GlCoord* out, const GLfloat* in, const GlMatrix& matrix) {
  static_assert(kSize >= 2 && kSize <= 4);
  (kSize == 2 ? matrix.transform2 : kSize == 3 ? matrix.transform3 : matrix.transform4)(out, in, &matrix);
}

// Gives the components that a point of this size was given without their implied values.
template <int kSize>
inline void fillImpliedComponents(GlCoord* point) {
  if constexpr (kSize < 3) point->z = 0;
  if constexpr (kSize < 4) point->w = 1;
}

// Multiplies by the transpose, which takes a point back through an inverse transpose.
void __glXForm4_PreMultiply(GlCoord* out, const GLfloat* in, const GlMatrix* matrix);
