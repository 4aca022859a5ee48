// The GL commands that build matrices and work the matrix stacks. Each built matrix states its own type.
#include <cmath>

#include "core/command.h"
#include "geometry/matrix_math.h"
#include "geometry/matrix_stack.h"

namespace {

// Callers then fill in only the elements that differ from the identity. The type is set last
// because making an identity also writes one. It must promise no zeros that the caller's elements
// break, as nothing checks them later.
GlMatrix identityOfType(GlContext* gc, GlMatrixType type) {
  GlMatrix matrix;
  gc->procs.makeIdentity(&matrix);
  matrix.type = type;
  return matrix;
}

// The application's elements are not examined, so even an identity passed in is typed as general,
// which promises nothing and so holds for any values.
template <class T>
GlMatrix generalMatrix(const T* elements) {
  GlMatrix matrix;
  for (int i = 0; i < 16; ++i) matrix.m[i] = static_cast<GLfloat>(elements[i]);
  matrix.type = kMatrixGeneral;
  return matrix;
}

// `applied` acts on points before `current` does, as GL requires of each new matrix.
// __glMultMatrix allows its result to be its second operand, not its first, so the arguments
// cannot be swapped for a product the other way round.
void __glMultiplyMatrix(GlContext* gc, GlMatrix* current, const GlMatrix* applied) {
  gc->procs.multMatrix(current, applied, current);
  __glPickMatrixType(current, applied, current);
}

// The elements that glScale and glTranslate give. The next two procedures read no others of `applied`.
constexpr int kDiagonal[3] = {0, 5, 10};
// These must stay consecutive: __glTranslateMatrix takes the address of the first and reads the
// others after it.
constexpr int kTranslation[3] = {12, 13, 14};

// Scaling before `current` multiplies its first three columns by x, y and z. The translation
// column is untouched, so 12 multiplications replace a full product.
void __glScaleMatrix(GlContext*, GlMatrix* current, const GlMatrix* applied) {
  for (int row = 0; row < 4; ++row) {
    current->m[row] *= applied->m[kDiagonal[0]];
    current->m[4 + row] *= applied->m[kDiagonal[1]];
    current->m[8 + row] *= applied->m[kDiagonal[2]];
  }
  __glPickMatrixType(current, applied, current);
}

void __glTranslateMatrix(GlContext*, GlMatrix* current, const GlMatrix* applied) {
  const GLfloat* offset = &applied->m[kTranslation[0]];
  GLfloat* m = current->m;
  for (int row = 0; row < 4; ++row) {
    // The new last column is `current` applied to the point (x, y, z, 1). If `current` scales by
    // 2, translating by (3, 0, 0) adds 6 to m[12], not 3.
    m[12 + row] += offset[0] * m[row] + offset[1] * m[4 + row] + offset[2] * m[8 + row];
  }
  __glPickMatrixType(current, applied, current);
}

// Sets only three elements and leaves the other thirteen uninitialized. `multiply` must therefore
// be the procedure that reads just `kElements`; __glMultiplyMatrix here would read garbage.
template <const int (&kElements)[3]>
void applyInPlace(GlMatrixMultiplyProc multiply, GLfloat x, GLfloat y, GLfloat z) {
  GlContext* gc = contextOutsideBegin();
  if (!gc) return;
  GlMatrix matrix;
  matrix.m[kElements[0]] = x;
  matrix.m[kElements[1]] = y;
  matrix.m[kElements[2]] = z;
  matrix.type = kMatrix2DNonRotating;
  __glDoMultMatrix(gc, &matrix, multiply);
}

template <class T>
void loadMatrix(const T* elements) {
  GlContext* gc = contextOutsideBegin();
  if (!gc) return;
  const GlMatrix matrix = generalMatrix(elements);
  __glDoLoadMatrix(gc, &matrix);
}

template <class T>
void multMatrix(const T* elements) {
  GlContext* gc = contextOutsideBegin();
  if (!gc) return;
  const GlMatrix matrix = generalMatrix(elements);
  __glDoMultMatrix(gc, &matrix, __glMultiplyMatrix);
}

// Rounds to a true float, so that a test such as the one for zero in glFrustum sees the value that
// would be stored.
GLfloat narrow(GLdouble value) { return roundToFloat(static_cast<GLfloat>(value)); }

}  // namespace

void APIENTRY __glim_MatrixMode(GLenum mode) {
  GlContext* gc = contextOutsideBegin();
  if (!gc) return;
  // A range test suffices because GL_MODELVIEW, GL_PROJECTION and GL_TEXTURE are consecutive
  // values.
  if (!inEnumRange(mode, GL_MODELVIEW, GL_TEXTURE)) return __glSetError(GL_INVALID_ENUM);
  gc->state.transform.matrixMode = mode;
  // Has to follow the assignment, so that the procedures are picked for the new mode.
  gc->procs.pickTransformProcs(gc);
}

void APIENTRY __glim_LoadIdentity() {
  if (GlContext* gc = contextOutsideBegin()) gc->procs.loadIdentity(gc);
}

void APIENTRY __glim_PushMatrix() {
  if (GlContext* gc = contextOutsideBegin()) gc->procs.pushMatrix(gc);
}

void APIENTRY __glim_PopMatrix() {
  if (GlContext* gc = contextOutsideBegin()) gc->procs.popMatrix(gc);
}

void APIENTRY __glim_LoadMatrixf(const GLfloat* m) { loadMatrix(m); }
void APIENTRY __glim_LoadMatrixd(const GLdouble* m) { loadMatrix(m); }
void APIENTRY __glim_MultMatrixf(const GLfloat* m) { multMatrix(m); }
void APIENTRY __glim_MultMatrixd(const GLdouble* m) { multMatrix(m); }

void APIENTRY __glim_Rotatef(GLfloat angle, GLfloat x, GLfloat y, GLfloat z) {
  GlContext* gc = contextOutsideBegin();
  if (!gc) return;

  GLfloat axis[3] = {x, y, z};
  gc->procs.normalize(axis, axis);
  const auto [u, v, w] = axis;
  const double radians = roundToFloat(angle * kRadiansPerDegree);
  const GLfloat s = narrow(std::sin(radians));
  const GLfloat c = narrow(std::cos(radians));
  const GLfloat k = 1 - c;

  // About the z axis, x and y do not mix with z, which permits the cheaper 2D type. Any other axis
  // keeps only the affine promise.
  GlMatrix matrix = identityOfType(gc, x == 0 && y == 0 ? kMatrix2D : kMatrixAffine);
  // The elements are in column order. A turn of 90 degrees about z has s = 1 and c = 0 up to
  // rounding, so m[1] is 1 and m[4] is -1: the x axis goes to y, and y to -x.
  matrix.m[0] = u * u + (1 - u * u) * c;
  matrix.m[1] = k * u * v + w * s;
  matrix.m[2] = k * u * w - v * s;
  matrix.m[4] = k * u * v - w * s;
  matrix.m[5] = v * v + (1 - v * v) * c;
  matrix.m[6] = k * v * w + u * s;
  matrix.m[8] = k * u * w + v * s;
  matrix.m[9] = k * v * w - u * s;
  matrix.m[10] = w * w + (1 - w * w) * c;
  __glDoMultMatrix(gc, &matrix, __glMultiplyMatrix);
}

void APIENTRY __glim_Scalef(GLfloat x, GLfloat y, GLfloat z) {
  applyInPlace<kDiagonal>(__glScaleMatrix, x, y, z);
}

void APIENTRY __glim_Translatef(GLfloat x, GLfloat y, GLfloat z) {
  applyInPlace<kTranslation>(__glTranslateMatrix, x, y, z);
}

void APIENTRY __glim_Rotated(GLdouble angle, GLdouble x, GLdouble y, GLdouble z) {
  // Narrowing first means that Rotatef classifies the axis by its float values: an x of 1e-50
  // becomes 0 and can still count as a turn about z.
  __glim_Rotatef(narrow(angle), narrow(x), narrow(y), narrow(z));
}

void APIENTRY __glim_Scaled(GLdouble x, GLdouble y, GLdouble z) {
  __glim_Scalef(narrow(x), narrow(y), narrow(z));
}

void APIENTRY __glim_Translated(GLdouble x, GLdouble y, GLdouble z) {
  __glim_Translatef(narrow(x), narrow(y), narrow(z));
}

void APIENTRY __glim_Frustum(GLdouble left, GLdouble right, GLdouble bottom, GLdouble top, GLdouble zNear,
                             GLdouble zFar) {
  GlContext* gc = contextOutsideBegin();
  if (!gc) return;
  const GLdouble width = right - left;
  const GLdouble height = top - bottom;
  const GLdouble depth = zFar - zNear;
  // The extents are tested as floats, so bounds that differ by too little for a float to show are
  // refused as well. Both planes must lie in front of the eye.
  if (zNear <= 0 || zFar <= 0 || narrow(width) == 0 || narrow(height) == 0 || narrow(depth) == 0) {
    return __glSetError(GL_INVALID_VALUE);
  }

  GlMatrix matrix = identityOfType(gc, kMatrixGeneral);
  matrix.m[0] = narrow(2 * zNear / width);
  matrix.m[5] = narrow(2 * zNear / height);
  matrix.m[8] = narrow((right + left) / width);
  matrix.m[9] = narrow((top + bottom) / height);
  matrix.m[10] = narrow(-(zFar + zNear) / depth);
  // Puts -z into `w`, which makes the later division a perspective one. With near 1 and far 3,
  // m[10] is -2 and m[14] is -3: z = -1 gives -1 / 1 = -1, and z = -3 gives 3 / 3 = 1.
  matrix.m[11] = -1;
  matrix.m[14] = narrow(-2 * zFar * zNear / depth);
  matrix.m[15] = 0;
  __glDoMultMatrix(gc, &matrix, __glMultiplyMatrix);
}

void APIENTRY __glim_Ortho(GLdouble left, GLdouble right, GLdouble bottom, GLdouble top, GLdouble zNear,
                           GLdouble zFar) {
  GlContext* gc = contextOutsideBegin();
  if (!gc) return;
  const GLdouble width = right - left;
  const GLdouble height = top - bottom;
  const GLdouble depth = zFar - zNear;
  // Unlike glFrustum, this accepts zero or negative planes and tests the extents as doubles.
  if (width == 0 || height == 0 || depth == 0) return __glSetError(GL_INVALID_VALUE);

  const GlViewportState& viewport = gc->state.viewport;
  // One unit must equal one pixel from the lower left corner, with z = 0 inside the depth range.
  // For a 640 x 480 viewport, bounds of 0, 640, 0, 480, -1, 1 qualify. The type survives only
  // multiplication with an identity; otherwise __glPickMatrixType lowers it to non-rotating at
  // best.
  const bool pixelExact = left == 0 && bottom == 0 && right == viewport.width && top == viewport.height &&
                          zNear <= 0 && zFar >= 0;
  GlMatrix matrix = identityOfType(gc, pixelExact ? kMatrixPixelExact : kMatrix2DNonRotating);
  matrix.m[0] = narrow(2 / width);
  matrix.m[5] = narrow(2 / height);
  matrix.m[10] = narrow(-2 / depth);
  // Centres the box on the origin. With left 0 and right 640, m[0] is 2 / 640 and this is -1, so x
  // = 0 maps to -1 and x = 640 to 1.
  matrix.m[12] = narrow(-(right + left) / width);
  matrix.m[13] = narrow(-(top + bottom) / height);
  matrix.m[14] = narrow(-(zFar + zNear) / depth);
  __glDoMultMatrix(gc, &matrix, __glMultiplyMatrix);
}
