// The clip checks. Every vertex passes through one, so the usual case is a few integer comparisons and
// one division, and everything odd about w is left to a slower road.
#include "geometry/clip_check.h"

#include <bit>

#include "geometry/point_transform.h"
#include "geometry/projection.h"
#include "geometry/vertex_validation.h"

namespace {

// Each axis has two code bits: `low` for below -w, and the next one for above w.
GLuint axisCode(GLfloat coordinate, GLfloat w, GLuint low) {
  return (-w > coordinate ? low : 0) | (w >= coordinate ? 0 : low << 1);
}

// The same for a positive w. Magnitudes order as their bit patterns do, with NaN beyond them all.
GLuint axisCodeByBits(GLfloat coordinate, GLuint wBits, GLuint low) {
  const GLuint bits = floatBits(coordinate);
  if ((bits & ~kFloatSignBit) <= wBits) return 0;
  return bits & kFloatSignBit ? low : low << 1;
}

// Positive and finite, with a finite inverse.
bool isOrdinaryW(GLuint wBits) {
  constexpr GLuint kSmallestNormalBits = floatBits(__FLT_MIN__);
  return wBits - kSmallestNormalBits < kFloatExponentBits - kSmallestNormalBits;
}

// Completes the check of a vertex whose code so far is `code`.
GLuint checkAnyVertex(const GlContext* gc, GlVertex* v, GLuint code) {
  const GlCoord& clip = v->clip;
  v->flags |= kHasClip;
  if (isNan(clip.w)) return code | kClipFrustumBits;

  code |= axisCode(clip.x, clip.w, kClipLeft) | axisCode(clip.y, clip.w, kClipBottom) |
          axisCode(clip.z, clip.w, kClipNear);
  if (code == 0 && !projectAnyVertex(gc->state.viewport, v)) return kClipFrustumBits;
  return code;
}

GLuint userPlaneCode(const GlContext* gc, const GlCoord& eye) {
  GLuint code = 0;
  for (GLuint planes = gc->state.enables.clipPlanes; planes; planes &= planes - 1) {
    const int i = std::countr_zero(planes);
    if (!isInside(planeDistance(gc->state.transform.clipPlanes[i], eye))) code |= kClipUser0 << i;
  }
  return code;
}

template <int kSize>
GLuint __glClipCheckAll(GlContext* gc, GlVertex* v) {
  fillImpliedComponents<kSize>(&v->object);
  v->flags = (v->flags & ~kVertexSizeBits) | vertexSizeFlag(kSize);
  completeVertex(gc, v, kHasEye);
  const GLuint code = checkAnyVertex(gc, v, userPlaneCode(gc, v->eye));
  return code | v->flags;
}

}  // namespace

GLuint __glI386ClipCheckFrustum(GlContext* gc, GlVertex* v) {
  const GlCoord& clip = v->clip;
  const GLuint wBits = floatBits(clip.w);
  if (!isOrdinaryW(wBits)) [[unlikely]] {
    return checkAnyVertex(gc, v, 0);
  }

  v->flags |= kHasClip;
  const GLuint code = axisCodeByBits(clip.x, wBits, kClipLeft) | axisCodeByBits(clip.y, wBits, kClipBottom) |
                      axisCodeByBits(clip.z, wBits, kClipNear);
  if (code == 0)
    projectVertex(gc->state.viewport, v, wBits == floatBits(1.0f) ? 1.0f : roundToFloat(1 / clip.w));
  return code;
}

GLuint __glClipCheckFrustum2D(GlContext* gc, GlVertex* v) {
  constexpr GLuint kOneBits = floatBits(1.0f);
  v->flags |= kHasClip;
  const GLuint code =
      axisCodeByBits(v->clip.x, kOneBits, kClipLeft) | axisCodeByBits(v->clip.y, kOneBits, kClipBottom);
  if (code == 0) projectVertex(gc->state.viewport, v, 1.0f);
  return code;
}

void __glPickClipCheckProcs(GlContext* gc) {
  GlProcTable& procs = gc->procs;
  if (gc->state.enables.clipPlanes) {
    procs.clipCheck2 = __glClipCheckAll<2>;
    procs.clipCheck3 = __glClipCheckAll<3>;
    procs.clipCheck4 = __glClipCheckAll<4>;
    return;
  }
  // Under a 2D product every two-component vertex has w = 1, and the translation as its z.
  const GlMatrix& mvp = gc->transform.modelView.top->mvp;
  const bool flat = mvp.type >= kMatrix2D && mvp.m[14] >= -1 && mvp.m[14] <= 1;
  procs.clipCheck2 = flat ? __glClipCheckFrustum2D : __glI386ClipCheckFrustum;
  procs.clipCheck3 = procs.clipCheck4 = __glI386ClipCheckFrustum;
}
