// Matrix products and inverses. Types are carried along by rule, so that no element is ever inspected.
#include "geometry/matrix_math.h"

#include <cstring>

namespace {

// The cofactor of element m[4 * column + row] within the upper left 3 x 3 block.
double cofactor3(const GLfloat* m, int column, int row) {
  const GLfloat* a = m + 4 * ((column + 1) % 3);
  const GLfloat* b = m + 4 * ((column + 2) % 3);
  const int i = (row + 1) % 3;
  const int j = (row + 2) % 3;
  return double{a[i]} * b[j] - double{a[j]} * b[i];
}

// The same within the whole matrix.
double cofactor4(const GLfloat* m, int column, int row) {
  constexpr int kOthers[4][3] = {{1, 2, 3}, {0, 2, 3}, {0, 1, 3}, {0, 1, 2}};
  const GLfloat* a = m + 4 * kOthers[column][0];
  const GLfloat* b = m + 4 * kOthers[column][1];
  const GLfloat* c = m + 4 * kOthers[column][2];
  const auto [i, j, k] = kOthers[row];
  const double minor = a[i] * (double{b[j]} * c[k] - double{b[k]} * c[j]) +
                       a[j] * (double{b[k]} * c[i] - double{b[i]} * c[k]) +
                       a[k] * (double{b[i]} * c[j] - double{b[j]} * c[i]);
  return (column + row) % 2 ? -minor : minor;
}

// The inverse transpose of the upper left block is its cofactors over its determinant. False, with
// nothing written, when that is zero.
template <int kSize, double (*kCofactor)(const GLfloat*, int, int)>
bool invertTransposeBlock(GLfloat* to, const GLfloat* from) {
  double cofactors[kSize][kSize];
  for (int column = 0; column < kSize; ++column) {
    for (int row = 0; row < kSize; ++row) cofactors[column][row] = kCofactor(from, column, row);
  }
  double determinant = 0;
  for (int row = 0; row < kSize; ++row) determinant += from[row] * cofactors[0][row];
  if (determinant == 0) return false;

  const double inverse = 1 / determinant;
  for (int column = 0; column < kSize; ++column) {
    for (int row = 0; row < kSize; ++row) {
      to[4 * column + row] = static_cast<GLfloat>(cofactors[column][row] * inverse);
    }
  }
  return true;
}

void invertTransposeAffine(GLfloat* to, const GLfloat* from) {
  if (!invertTransposeBlock<3, cofactor3>(to, from)) return;
  for (int column = 0; column < 3; ++column) {
    GLfloat* c = to + 4 * column;
    c[3] = -(from[12] * c[0] + from[13] * c[1] + from[14] * c[2]);
  }
  to[12] = to[13] = to[14] = 0;
  to[15] = 1;
}

}  // namespace

void __glCopyMatrix(GlMatrix* to, const GlMatrix* from) {
  std::memcpy(to->m, from->m, sizeof to->m);
  to->type = from->type;
}

void __glMakeIdentity(GlMatrix* matrix) {
  static constexpr GLfloat kIdentity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  std::memcpy(matrix->m, kIdentity, sizeof matrix->m);
  matrix->type = kMatrixIdentity;
}

void __glMultMatrix(GlMatrix* result, const GlMatrix* first, const GlMatrix* second) {
  // A row of the result needs only the same row of `second`, which is why the two may be one matrix.
  for (int row = 0; row < 4; ++row) {
    const GLfloat b[4] = {second->m[row], second->m[4 + row], second->m[8 + row], second->m[12 + row]};
    for (int column = 0; column < 4; ++column) {
      const GLfloat* a = first->m + 4 * column;
      result->m[4 * column + row] = a[0] * b[0] + a[1] * b[1] + a[2] * b[2] + a[3] * b[3];
    }
  }
}

void __glPickMatrixType(GlMatrix* result, const GlMatrix* first, const GlMatrix* second) {
  const GlMatrixType a = first->type;
  const GlMatrixType b = second->type;
  if (a == kMatrixIdentity) {
    result->type = b;
  } else if (b == kMatrixIdentity) {
    result->type = a;
  } else {
    // The product keeps the zeros that both have; being pixel-exact does not survive any other factor.
    const GlMatrixType weaker = a < b ? a : b;
    result->type = weaker < kMatrix2DNonRotating ? weaker : kMatrix2DNonRotating;
  }
}

void __glInvertTransposeMatrix(GlMatrix* to, const GlMatrix* from) {
  to->type = from->type;
  if (from->type == kMatrixGeneral) {
    invertTransposeBlock<4, cofactor4>(to->m, from->m);
  } else {
    invertTransposeAffine(to->m, from->m);
  }
}
