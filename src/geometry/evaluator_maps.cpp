// Defining the evaluators' maps and grids, and storing their control points.
#include <cstring>

#include "core/command.h"
#include "core/memory.h"
#include "geometry/evaluator_machine.h"
#include "geometry/map_axis.h"

namespace {

// An entry serves the map of its index in both dimensions. Its k is copied into the map at
// initialisation, and the definitions below read it back from there to size and check the control
// points, so it has to match the target's component count.
struct DefaultMap {
  GLint k;
  GLfloat point[4];
};

// Indexed by GlMapIndex.
constexpr DefaultMap defaultMaps[kMapCount] = {
    {4, {1, 1, 1, 1}}, {1, {1}},          {3, {0, 0, 1}}, {1, {0}},          {2, {0, 0}},
    {3, {0, 0, 0}},    {4, {0, 0, 0, 1}}, {3, {0, 0, 0}}, {4, {0, 0, 0, 1}},
};

// A default map has order 1, so its single control point of k floats is all its storage: 12 bytes
// for k = 3. The point is copied into a block of the map's own, so that a later definition can
// resize it and __glFreeEvaluatorState can release it like any other.
bool storeDefaultPoint(GlContext* gc, GLfloat*& points, const DefaultMap& defaults) {
  if (!reallocate(gc, points, defaults.k)) return false;
  std::memcpy(points, defaults.point, defaults.k * sizeof(GLfloat));
  return true;
}

template <class T>
void fillMap(GLint k, GLint order, GLint stride, const T* points, GLfloat* out) {
  for (GLint i = 0; i < order; ++i) {
    // The stride counts elements of T, not bytes. With k = 3 and stride 5 this reads elements 0 to
    // 2, then 5 to 7, and packs them as six adjacent floats. The product is taken in size_t
    // because it could overflow a GLint.
    const T* point = points + static_cast<size_t>(i) * static_cast<size_t>(stride);
    for (GLint component = 0; component < k; ++component) *out++ = static_cast<GLfloat>(point[component]);
  }
}

template <class T>
void fillMap(GLint k, GLint uOrder, GLint vOrder, GLint uStride, GLint vStride, const T* points,
             GLfloat* out) {
  for (GLint i = 0; i < uOrder; ++i) {
    // The overload above packs one u row along v, so v varies fastest in the result whatever
    // strides the application used. With k = 3 and vOrder = 4, row 1 starts at float 12.
    fillMap(k, vOrder, vStride, points + static_cast<size_t>(i) * static_cast<size_t>(uStride),
            out + i * vOrder * k);
  }
}

template <class T>
void __glSetUpMap1(GLenum target, const GlMapAxis& u, GLint uStride, const T* points) {
  GlContext* gc = contextOutsideBegin();
  if (!gc) return;
  if (!inEnumRange(target, GL_MAP1_COLOR_4, GL_MAP1_VERTEX_4)) return __glSetError(GL_INVALID_ENUM);
  GlMap1& map = gc->eval.map1[target - GL_MAP1_COLOR_4];
  if (!u.suits(uStride, map.k)) return __glSetError(GL_INVALID_VALUE);
  // Resizing comes before the order and range are written, so running out of memory returns with
  // those fields unchanged.
  if (!reallocate(gc, map.points, __glMap1_size(map.k, u.order))) return __glSetError(GL_OUT_OF_MEMORY);

  // The right side is built in full before the assignment, so it can carry over the map's own k
  // and its current storage pointer.
  map = {map.k, u.order, u.start, u.end, map.points};
  fillMap(map.k, u.order, uStride, points, map.points);
}

template <class T>
void __glSetUpMap2(GLenum target, const GlMapAxis& u, GLint uStride, const GlMapAxis& v, GLint vStride,
                   const T* points) {
  GlContext* gc = contextOutsideBegin();
  if (!gc) return;
  if (!inEnumRange(target, GL_MAP2_COLOR_4, GL_MAP2_VERTEX_4)) return __glSetError(GL_INVALID_ENUM);
  GlMap2& map = gc->eval.map2[target - GL_MAP2_COLOR_4];
  // Both axes are checked before the storage is touched, so a bad v axis can't leave the map half
  // redefined.
  if (!u.suits(uStride, map.k) || !v.suits(vStride, map.k)) return __glSetError(GL_INVALID_VALUE);
  if (!reallocate(gc, map.points, __glMap2_size(map.k, u.order, v.order)))
    return __glSetError(GL_OUT_OF_MEMORY);

  map = {map.k, u.order, v.order, u.start, u.end, v.start, v.end, map.points};
  fillMap(map.k, u.order, v.order, uStride, vStride, points, map.points);
}

}  // namespace

bool __glInitEvaluatorState(GlContext* gc) {
  constexpr GlEvaluatorGrid kUnitGrid = {0, 1, 1};
  gc->state.evaluator = {kUnitGrid, kUnitGrid, kUnitGrid};

  for (int i = 0; i < kMapCount; ++i) {
    const DefaultMap& defaults = defaultMaps[i];
    GlMap1& map1 = gc->eval.map1[i];
    GlMap2& map2 = gc->eval.map2[i];
    // The pointer is carried over, not cleared, so that a call repeated after a failure resizes
    // the blocks already obtained instead of losing them. It is read here, so it must be
    // initialised before the first call.
    map1 = {defaults.k, 1, 0, 1, map1.points};
    map2 = {defaults.k, 1, 1, 0, 1, 0, 1, map2.points};
    if (!storeDefaultPoint(gc, map1.points, defaults) || !storeDefaultPoint(gc, map2.points, defaults))
      return false;
  }
  return true;
}

void __glFreeEvaluatorState(GlContext* gc) {
  for (GlMap1& map : gc->eval.map1) release(gc, map.points);
  for (GlMap2& map : gc->eval.map2) release(gc, map.points);
}

GLint __glEvalComputeK(GLenum target) {
  // The two target ranges run in the same order, so one table answers for both: GL_MAP2_VERTEX_3
  // lies 7 above GL_MAP2_COLOR_4, which selects kMapVertex3 and gives 3.
  if (inEnumRange(target, GL_MAP1_COLOR_4, GL_MAP1_VERTEX_4)) return defaultMaps[target - GL_MAP1_COLOR_4].k;
  if (inEnumRange(target, GL_MAP2_COLOR_4, GL_MAP2_VERTEX_4)) return defaultMaps[target - GL_MAP2_COLOR_4].k;
  return -1;
}

void __glFillMap1f(GLint k, GLint order, GLint stride, const GLfloat* points, GLfloat* out) {
  fillMap(k, order, stride, points, out);
}

void __glFillMap1d(GLint k, GLint order, GLint stride, const GLdouble* points, GLfloat* out) {
  fillMap(k, order, stride, points, out);
}

void __glFillMap2f(GLint k, GLint uOrder, GLint vOrder, GLint uStride, GLint vStride, const GLfloat* points,
                   GLfloat* out) {
  fillMap(k, uOrder, vOrder, uStride, vStride, points, out);
}

void __glFillMap2d(GLint k, GLint uOrder, GLint vOrder, GLint uStride, GLint vStride, const GLdouble* points,
                   GLfloat* out) {
  fillMap(k, uOrder, vOrder, uStride, vStride, points, out);
}

void APIENTRY __glim_Map1f(GLenum target, GLfloat u1, GLfloat u2, GLint stride, GLint order,
                           const GLfloat* points) {
  __glSetUpMap1(target, mapAxis(u1, u2, order), stride, points);
}

void APIENTRY __glim_Map1d(GLenum target, GLdouble u1, GLdouble u2, GLint stride, GLint order,
                           const GLdouble* points) {
  __glSetUpMap1(target, mapAxis(u1, u2, order), stride, points);
}

void APIENTRY __glim_Map2f(GLenum target, GLfloat u1, GLfloat u2, GLint uStride, GLint uOrder, GLfloat v1,
                           GLfloat v2, GLint vStride, GLint vOrder, const GLfloat* points) {
  __glSetUpMap2(target, mapAxis(u1, u2, uOrder), uStride, mapAxis(v1, v2, vOrder), vStride, points);
}

void APIENTRY __glim_Map2d(GLenum target, GLdouble u1, GLdouble u2, GLint uStride, GLint uOrder, GLdouble v1,
                           GLdouble v2, GLint vStride, GLint vOrder, const GLdouble* points) {
  __glSetUpMap2(target, mapAxis(u1, u2, uOrder), uStride, mapAxis(v1, v2, vOrder), vStride, points);
}

void APIENTRY __glim_MapGrid1f(GLint steps, GLfloat u1, GLfloat u2) {
  GlContext* gc = contextOutsideBegin();
  if (!gc) return;
  // gridPoint divides by the step count, so zero must not be stored. The ends are not compared: u1
  // above u2 gives a grid that runs downwards.
  if (steps <= 0) return __glSetError(GL_INVALID_VALUE);
  gc->state.evaluator.grid1 = {u1, u2, steps};
}

void APIENTRY __glim_MapGrid2f(GLint uSteps, GLfloat u1, GLfloat u2, GLint vSteps, GLfloat v1, GLfloat v2) {
  GlContext* gc = contextOutsideBegin();
  if (!gc) return;
  // Both counts are tested before either axis is written, so an error leaves the whole grid as it
  // was.
  if (uSteps <= 0 || vSteps <= 0) return __glSetError(GL_INVALID_VALUE);
  gc->state.evaluator.grid2U = {u1, u2, uSteps};
  gc->state.evaluator.grid2V = {v1, v2, vSteps};
}

void APIENTRY __glim_MapGrid1d(GLint steps, GLdouble u1, GLdouble u2) {
  __glim_MapGrid1f(steps, static_cast<GLfloat>(u1), static_cast<GLfloat>(u2));
}

void APIENTRY __glim_MapGrid2d(GLint uSteps, GLdouble u1, GLdouble u2, GLint vSteps, GLdouble v1,
                               GLdouble v2) {
  __glim_MapGrid2f(uSteps, static_cast<GLfloat>(u1), static_cast<GLfloat>(u2), vSteps,
                   static_cast<GLfloat>(v1), static_cast<GLfloat>(v2));
}
