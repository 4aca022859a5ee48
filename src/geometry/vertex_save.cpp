// Which attributes the state needs of a vertex, and the procedures that copy their current values into a
// vertex that has just been given.
#include "geometry/vertex_save.h"

#include <array>
#include <utility>

#include "geometry/element_copies.h"

namespace {

// A cached vertex waits for its batch; any other goes on to the open primitive.
template <bool kCached, bool kRgb, GLuint kAttributes>
void __glSave(GlContext* gc, GlVertex* v) {
  if constexpr (kAttributes & kArrayNormal) CopyCurrentNormal(gc, nullptr, v);
  if constexpr (kAttributes & kArrayColor) (kRgb ? CopyCurrentColor : CopyCurrentIndex)(gc, nullptr, v);
  if constexpr (kAttributes & kArrayTexCoord) CopyCurrentTexCoord(gc, nullptr, v);
  if constexpr (!kCached) gc->procs.vertex(gc, v);
}

// Indexed by the set of attributes.
template <bool kCached, bool kRgb>
constexpr auto kSaveProcs = []<GLuint... kSet>(std::integer_sequence<GLuint, kSet...>) {
  return std::array<GlVertexProc, kAttributeSetCount>{__glSave<kCached, kRgb, kSet>...};
}
(std::make_integer_sequence<GLuint, kAttributeSetCount>());

template <bool kCached>
GlVertexProc pickSaveProc(const GlContext* gc) {
  const auto& procs = gc->modes.rgbMode ? kSaveProcs<kCached, true> : kSaveProcs<kCached, false>;
  return procs[__glNeededVertexAttributes(gc)];
}

bool isSphereMapped(const GlContext* gc, GLuint enable, GlTexCoordIndex coord) {
  return (gc->state.enables.texture & enable) && gc->state.texture.gen[coord].mode == GL_SPHERE_MAP;
}

}  // namespace

GLuint __glNeededVertexAttributes(const GlContext* gc) {
  if (gc->renderMode == GL_FEEDBACK) return kEveryAttribute;

  GLuint attributes = gc->enabled(kEnableLighting) ? kArrayNormal : kArrayColor;
  if (gc->enabled(kEnableCullVertex)) attributes |= kArrayNormal;
  if (!gc->texture.inUse) return attributes;
  if (isSphereMapped(gc, kEnableTexGenS, kCoordS) || isSphereMapped(gc, kEnableTexGenT, kCoordT)) {
    attributes |= kArrayNormal;
  }
  return attributes | kArrayTexCoord;
}

void __glPickSaveProcs(GlContext* gc) {
  if (gc->vertexCache.enabled) {
    gc->vertexCache.save = pickSaveProc<true>(gc);
  } else {
    gc->procs.saveVertexAttributes = pickSaveProc<false>(gc);
  }
}
