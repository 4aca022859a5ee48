// The point transforms, one for each matrix type and point size. Each is compiled without the terms that
// its type promises to be zero, so that no vertex ever tests a matrix.
#include "geometry/point_transform.h"

#include "base/convert.h"
#include "core/picks.h"

namespace {

// Whether a matrix of this type lets input component `column` reach output component `row`.
constexpr bool reaches(GlMatrixType type, int column, int row) {
  if (column == row || type == kMatrixGeneral) return true;
  if (type == kMatrixAffine) return row < 3;
  return type == kMatrix2D && column < 2 && row < 2;
}

template <GlMatrixType kType, int kSize, int kRow>
inline GLfloat transformedComponent(const GLfloat* in, const GLfloat* m) {
  if constexpr (kRow == 3 && kType != kMatrixGeneral) return kSize == 4 ? in[3] : 1.0f;

  GLfloat sum = -0.0f;  // Adding to it changes no value at all, so it costs no instruction.
  if constexpr (reaches(kType, 0, kRow)) sum += in[0] * m[kRow];
  if constexpr (reaches(kType, 1, kRow)) sum += in[1] * m[4 + kRow];
  if constexpr (reaches(kType, 2, kRow) && kSize > 2) sum += in[2] * m[8 + kRow];
  return sum + (kSize == 4 ? in[3] * m[12 + kRow] : m[12 + kRow]);
}

template <GlMatrixType kType, int kSize>
void __glXForm(GlCoord* out, const GLfloat* in, const GlMatrix* matrix) {
  if constexpr (kSize == 4) {
    if (floatBits(in[3]) == floatBits(1.0f)) return __glXForm<kType, 3>(out, in, matrix);
  }
  const GLfloat x = transformedComponent<kType, kSize, 0>(in, matrix->m);
  const GLfloat y = transformedComponent<kType, kSize, 1>(in, matrix->m);
  const GLfloat z = transformedComponent<kType, kSize, 2>(in, matrix->m);
  const GLfloat w = transformedComponent<kType, kSize, 3>(in, matrix->m);
  *out = {x, y, z, w};
}

struct Transforms {
  GlTransformProc size2, size3, size4;
};

template <GlMatrixType kType>
constexpr Transforms kTransformsOf = {__glXForm<kType, 2>, __glXForm<kType, 3>, __glXForm<kType, 4>};

// Indexed by GlMatrixType.
constexpr Transforms kTransforms[] = {
    kTransformsOf<kMatrixGeneral>,
    kTransformsOf<kMatrixAffine>,
    kTransformsOf<kMatrix2D>,
    kTransformsOf<kMatrix2DNonRotating>,
    kTransformsOf<kMatrix2DNonRotating>,
    kTransformsOf<kMatrix2DNonRotating>,
};

}  // namespace

void __glXForm4_PreMultiply(GlCoord* out, const GLfloat* in, const GlMatrix* matrix) {
  const auto component = [&](int i) {
    const GLfloat* m = matrix->m + 4 * i;
    return m[0] * in[0] + m[1] * in[1] + m[2] * in[2] + m[3] * in[3];
  };
  *out = {component(0), component(1), component(2), component(3)};
}

void __glGenericPickMatrixProcs(GlContext*, GlMatrix* matrix) {
  const Transforms& transforms = kTransforms[matrix->type];
  matrix->transform2 = transforms.size2;
  matrix->transform3 = transforms.size3;
  matrix->transform4 = transforms.size4;
}

// The type is that of the matrix that was inverted. Its translation has moved to the bottom row, so planes
// need the general transform; and under a general matrix a normal is a plane too.
void __glGenericPickInvTransposeProcs(GlContext*, GlMatrix* matrix) {
  matrix->transform4 = kTransforms[kMatrixGeneral].size4;
  matrix->transform3 = matrix->type == kMatrixGeneral ? matrix->transform4 : kTransforms[matrix->type].size3;
}
