// The polynomial maps of the evaluators, and the procedures that store and evaluate them. Maps are
// indexed by their target less GL_MAP1_COLOR_4 or GL_MAP2_COLOR_4.
#pragma once

#include <GL/gl.h>

struct GlContext;

enum GlMapIndex {
  kMapColor,
  kMapIndex,
  kMapNormal,
  kMapTexture1,
  kMapTexture2,
  kMapTexture3,
  kMapTexture4,
  kMapVertex3,
  kMapVertex4,
  kMapCount,
};

struct GlMap1 {
  GLint k;  // Values for each control point.
  GLint order;
  GLfloat u1, u2;
  GLfloat* points;
};

struct GlMap2 {
  GLint k;
  GLint uOrder, vOrder;
  GLfloat u1, u2, v1, v2;
  GLfloat* points;  // v varies fastest.
};

struct GlEvaluatorMachine {
  GlMap1 map1[kMapCount];
  GlMap2 map2[kMapCount];
};

// Gives maps and grids their defaults; false when memory ran out, after which it may be called again.
bool __glInitEvaluatorState(GlContext* gc);
void __glFreeEvaluatorState(GlContext* gc);

// The values for each control point of a map target of either dimension; -1 for anything else.
GLint __glEvalComputeK(GLenum target);

// Sizes in floats, for orders that have been checked against the limit.
inline GLint __glMap1_size(GLint k, GLint order) { return k * order; }
inline GLint __glMap2_size(GLint k, GLint uOrder, GLint vOrder) { return k * uOrder * vOrder; }

// Pack the application's control points.
void __glFillMap1f(GLint k, GLint order, GLint stride, const GLfloat* points, GLfloat* out);
void __glFillMap1d(GLint k, GLint order, GLint stride, const GLdouble* points, GLfloat* out);
void __glFillMap2f(GLint k, GLint uOrder, GLint vOrder, GLint uStride, GLint vStride, const GLfloat* points,
                   GLfloat* out);
void __glFillMap2d(GLint k, GLint uOrder, GLint vOrder, GLint uStride, GLint vStride, const GLdouble* points,
                   GLfloat* out);

void __glDoEvalCoord1(GlContext* gc, GLfloat u);
void __glDoEvalCoord2(GlContext* gc, GLfloat u, GLfloat v);
