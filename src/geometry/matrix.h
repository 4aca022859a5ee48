// A matrix, classified so that points are transformed without the terms that are known to vanish.
#pragma once

#include <GL/gl.h>

#include "geometry/vertex.h"

// Each type promises the zeros of those before it.
enum GlMatrixType : GLuint {
  kMatrixGeneral,
  kMatrixAffine,         // w passes through.
  kMatrix2D,             // x and y ignore z, and z depends on z alone.
  kMatrix2DNonRotating,  // Scale and translation only.
  kMatrixIdentity,
  kMatrixPixelExact,  // glOrtho over exactly the viewport; transformed as non-rotating.
};

struct GlMatrix;

// Writes all four components. `in` has as many as the procedure's size, and may be `out` itself.
using GlTransformProc = void (*)(GlCoord* out, const GLfloat* in, const GlMatrix* matrix);

struct GlMatrix {
  GLfloat m[16];  // Column-major: row r of column c is m[4 * c + r].
  GlMatrixType type;
  GlTransformProc transform2, transform3, transform4;
};

struct GlMatrixStackEntry {
  GlMatrix matrix;
  GlMatrix inverseTranspose;  // Model-view stack only, like the product.
  GlMatrix mvp;               // This matrix times the projection numbered `sequence`.
  GLuint sequence;            // On the projection stack, the number of this entry's last change.
  bool inverseStale;
};
