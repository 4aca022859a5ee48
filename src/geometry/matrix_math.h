// Arithmetic on matrices and vectors, and the rules by which a matrix's type follows from those of its
// factors. Nothing here knows of a context.
#pragma once

#include <GL/gl.h>

#include "base/convert.h"
#include "geometry/matrix.h"
#include "geometry/vertex.h"

inline constexpr GLfloat kRadiansPerDegree = 0.017453292f;

inline GLfloat dot3(const GlCoord& a, const GlCoord& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

// The scale that undoes a homogeneous coordinate; 0 for a point at infinity.
template <class Real>
inline Real inverseOrZero(Real w) {
  return w != 0 ? 1 / w : 0;
}

// Copies the elements and the type, but not the transform procedures.
void __glCopyMatrix(GlMatrix* to, const GlMatrix* from);
void __glMakeIdentity(GlMatrix* matrix);

// The matrix that applies `first` and then `second`. It may be `second` itself; its type is left alone.
void __glMultMatrix(GlMatrix* result, const GlMatrix* first, const GlMatrix* second);
// Gives such a product its type.
void __glPickMatrixType(GlMatrix* result, const GlMatrix* first, const GlMatrix* second);

// A singular matrix leaves the elements of `to` as they were.
void __glInvertTransposeMatrix(GlMatrix* to, const GlMatrix* from);

// Scales three floats to unit length, good to about five parts in a million. Zero stays zero.
inline void __glNormalize(GLfloat* to, const GLfloat* from) {
  constexpr GLuint kInverseRootMagic = 0x5F375A00;

  const GLfloat square = roundToFloat(from[0] * from[0] + from[1] * from[1] + from[2] * from[2]);
  if (!(square > 0)) {
    to[0] = to[1] = to[2] = 0;
    return;
  }
  GLfloat scale = 1;
  if (square != 1) {
    // Halving the bits halves the exponent, which guesses the root; two Newton steps in one refine it.
    const GLfloat guess = floatFromBits(kInverseRootMagic - (floatBits(square) >> 1));
    const GLfloat m = guess * guess * square;
    scale = guess * (3 - m) * (12 - m * (3 - m) * (3 - m)) * (1.0f / 16);
  }
  for (int i = 0; i < 3; ++i) to[i] = from[i] * scale;
}

inline GlCoord normalized(const GlCoord& v) {
  GlCoord unit{};
  __glNormalize(unit.data(), v.data());
  return unit;
}
