// A vertex's texture coordinates: generated where generation is enabled, then taken through the
// texture matrix. The common cases have procedures that test nothing.
#include <cmath>

#include "core/context.h"
#include "core/picks.h"
#include "geometry/matrix_math.h"
#include "geometry/matrix_stack.h"

namespace {

constexpr GLuint kGenerateST = kEnableTexGenS | kEnableTexGenT;
constexpr GLuint kGenerateAny = kGenerateST | kEnableTexGenR | kEnableTexGenQ;

bool isGenerated(const GlContext* gc, int coord) {
  // Relies on the four enable bits being adjacent and in coordinate order, so that shifting the S
  // bit by the coordinate's index reaches the others.
  return gc->state.enables.texture & (kEnableTexGenS << coord);
}

bool usesSphereMap(const GlContext* gc) {
  const GlTexGenCoord* gen = gc->state.texture.gen;
  return (isGenerated(gc, kCoordS) && gen[kCoordS].mode == GL_SPHERE_MAP) ||
         (isGenerated(gc, kCoordT) && gen[kCoordT].mode == GL_SPHERE_MAP);
}

GLfloat applyPlane(const GlCoord& plane, const GlCoord& point) {
  return dot3(plane, point) + plane.w * point.w;
}

// Where the reflected line of sight meets the sphere map, in x and y.
GlCoord SphereGen(const GlContext* gc, const GlVertex& vertex) {
  GlCoord sight{};
  gc->procs.normalize(sight.data(), vertex.eye.data());
  const GlCoord& normal = vertex.normal;
  // Reflects the sight line about the normal, then adds 1 to z, which gives the vector halfway
  // between the reflection and the viewer's direction. With sight (0, 0, -1) and normal (0.6, 0,
  // 0.8), twice is -1.6 and half is (0.96, 0, 1.28), of length 1.6. The scale is 1 / 3.2, so x
  // becomes 0.3 + 0.5 = 0.8 and y stays 0.5.
  const GLfloat twice = 2 * dot3(normal, sight);
  const GlCoord half = {sight.x - twice * normal.x, sight.y - twice * normal.y,
                        sight.z - twice * normal.z + 1, 0};
  // The half vector has no length when the reflection is exactly (0, 0, -1), so a plain division
  // would fail here.
  const GLfloat scale = inverseOrZero(2 * std::sqrt(dot3(half, half)));
  return {half.x * scale + 0.5f, half.y * scale + 0.5f, 0, 0};
}

void __glCalcTexture(GlContext* gc, GlVertex* vertex) {
  const GlMatrix& matrix = gc->transform.texture.top->matrix;
  // Works in place, so a second call on the same vertex would apply the matrix twice. Each
  // generating procedure therefore calls this once, as its last step.
  matrix.transform4(&vertex->texture, vertex->texture.data(), &matrix);
}

// Writes S and T only. R and Q keep the vertex's own values, but the matrix still sees them.
template <GlCoord GlTexGenCoord::*kPlane, GlCoord GlVertex::*kPoint>
void calcLinear(GlContext* gc, GlVertex* vertex) {
  const GlTexGenCoord* gen = gc->state.texture.gen;
  vertex->texture.x = applyPlane(gen[kCoordS].*kPlane, vertex->*kPoint);
  vertex->texture.y = applyPlane(gen[kCoordT].*kPlane, vertex->*kPoint);
  __glCalcTexture(gc, vertex);
}

constexpr GlVertexProc __glCalcEyeLinear = calcLinear<&GlTexGenCoord::eyePlane, &GlVertex::eye>;
constexpr GlVertexProc __glCalcObjectLinear = calcLinear<&GlTexGenCoord::objectPlane, &GlVertex::object>;

void __glCalcSphereMap(GlContext* gc, GlVertex* vertex) {
  const GlCoord sphere = SphereGen(gc, *vertex);
  vertex->texture.x = sphere.x;
  vertex->texture.y = sphere.y;
  __glCalcTexture(gc, vertex);
}

void __glCalcMixedTexture(GlContext* gc, GlVertex* vertex) {
  // Computed once, since S and T may both need it, and skipped when neither does, which saves a
  // normalization and a square root.
  const GlCoord sphere = usesSphereMap(gc) ? SphereGen(gc, *vertex) : GlCoord{};
  for (int coord = 0; coord < kTexCoordCount; ++coord) {
    if (!isGenerated(gc, coord)) continue;
    const GlTexGenCoord& gen = gc->state.texture.gen[coord];
    GLfloat& value = vertex->texture.data()[coord];
    switch (gen.mode) {
      case GL_EYE_LINEAR: value = applyPlane(gen.eyePlane, vertex->eye); break;
      case GL_OBJECT_LINEAR: value = applyPlane(gen.objectPlane, vertex->object); break;
      default: value = sphere.data()[coord];
    }
  }
  __glCalcTexture(gc, vertex);
}

GlVertexProc calcTextureProc(const GlContext* gc) {
  const GLuint generated = gc->state.enables.texture & kGenerateAny;
  const GlTexGenCoord* gen = gc->state.texture.gen;
  if (generated == 0) return __glCalcTexture;
  // The fast procedures write both S and T from one mode. S alone, S and T with different modes,
  // or R or Q enabled as well all need the test for each coordinate.
  if (generated != kGenerateST || gen[kCoordS].mode != gen[kCoordT].mode) return __glCalcMixedTexture;
  switch (gen[kCoordS].mode) {
    case GL_EYE_LINEAR: return __glCalcEyeLinear;
    case GL_OBJECT_LINEAR: return __glCalcObjectLinear;
    default: return __glCalcSphereMap;
  }
}

}  // namespace

void __glGenericPickCalcTextureProcs(GlContext* gc) {
  // The choice depends on the enables and on the modes of S and T, so it must be made again when
  // either changes.
  gc->procs.calcTexture = gc->procs.calcRasterTexture = calcTextureProc(gc);
}

void __glValidateTexGenModelView(GlContext* gc) {
  if (usesSphereMap(gc)) currentInverseTranspose(gc);
}
