// Completes a vertex's attributes on demand, each from those before it: eye coordinates, normal, fog,
// texture coordinates, colours.
#include "geometry/vertex_validation.h"

#include "geometry/matrix_math.h"
#include "geometry/point_transform.h"

namespace {

// The fourth coefficient of the plane that has the vertex's normal and passes through the vertex.
template <int kSize>
GLfloat planeConstant(const GlCoord& normal, const GlCoord& point) {
  if constexpr (kSize == 2) return -(normal.x * point.x + normal.y * point.y);
  const GLfloat constant = -(normal.y * point.y + normal.z * point.z + normal.x * point.x);
  if constexpr (kSize == 3) return constant;
  return point.w != 0 ? constant / point.w : 0;
}

// State validation has made sure that the inverse transpose is current.
template <int kSize>
void transformNormal(GlContext* gc, GlVertex* v) {
  const GlMatrix& inverseTranspose = gc->transform.modelView.top->inverseTranspose;
  GlCoord& normal = v->normal;
  if (inverseTranspose.type == kMatrixGeneral) normal.w = planeConstant<kSize>(normal, v->object);
  transformPoint<3>(&normal, normal.data(), inverseTranspose);
  if (gc->enabled(kEnableNormalize)) gc->procs.normalize(normal.data(), normal.data());
}

template <int kSize>
void __glValidateVertex(GlContext* gc, GlVertex* v, GLuint needs) {
  const GLuint missing = missingAttributes(needs, v->flags);
  v->flags |= missing;  // First, so that the later steps can tell what the earlier ones provide.

  if (missing & kHasEye)
    transformPoint<kSize>(&v->eye, v->object.data(), gc->transform.modelView.top->matrix);
  if (missing & kHasNormal) transformNormal<kSize>(gc, v);
  if (missing & kHasFog) v->fog = gc->procs.fogVertex(gc, v);
  if (missing & kHasTexture) {
    fillImpliedComponents<kSize>(&v->object);
    gc->procs.calcTexture(gc, v);
  }
  if (missing & kHasFrontColor) gc->procs.calcColor(gc, kFrontFace, v);
  if (missing & kHasBackColor) gc->procs.calcColor(gc, kBackFace, v);
}

// Indexed by vertexSizeCode.
constexpr GlValidateVertexProc kValidateProcs[] = {__glNop, __glValidateVertex<2>, __glValidateVertex<3>,
                                                   __glValidateVertex<4>};

}  // namespace

void completeVertex(GlContext* gc, GlVertex* v, GLuint needs) {
  if (missingAttributes(needs, v->flags)) kValidateProcs[vertexSizeCode(v->flags)](gc, v, needs);
}

void __glPickValidateVertexProcs(GlContext* gc) {
  const bool needed = gc->needs.face[kFrontFace] != 0;
  for (int code = 0; code < 4; ++code) gc->procs.validateVertex[code] = kValidateProcs[needed ? code : 0];
}
