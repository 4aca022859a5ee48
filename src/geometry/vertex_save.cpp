// Copies the current attributes that the state needs into a vertex that has just been given, and hands it
// to the open primitive.
#include <array>

#include "geometry/vertex_validation.h"

namespace {

enum SavedAttributes : GLuint { kSaveNormal = 1, kSaveColor = 2, kSaveTexture = 4, kSaveAll = 7 };

template <bool kRgb, GLuint kAttributes>
void __glSave(GlContext* gc, GlVertex* v) {
  const GlCurrentState& current = gc->state.current;
  if constexpr (kAttributes & kSaveNormal) v->normal = current.normal;
  if constexpr ((kAttributes & kSaveColor) && kRgb) v->colors[kFrontFace] = current.scaledColor;
  if constexpr ((kAttributes & kSaveColor) && !kRgb) v->colors[kFrontFace].r = current.index;
  if constexpr (kAttributes & kSaveTexture) v->texture = current.texture;
  gc->procs.vertex(gc, v);
}

// Indexed by SavedAttributes.
template <bool kRgb>
constexpr std::array<GlVertexProc, 8> kSaveProcs = {nullptr,           __glSave<kRgb, 1>, __glSave<kRgb, 2>,
                                                    nullptr,           __glSave<kRgb, 4>, __glSave<kRgb, 5>,
                                                    __glSave<kRgb, 6>, __glSave<kRgb, 7>};

bool isSphereMapped(const GlContext* gc, GLuint enable, GlTexCoordIndex coord) {
  return (gc->state.enables.texture & enable) && gc->state.texture.gen[coord].mode == GL_SPHERE_MAP;
}

GLuint savedAttributes(const GlContext* gc) {
  if (gc->renderMode == GL_FEEDBACK) return kSaveAll;
  GLuint attributes = gc->enabled(kEnableLighting) ? kSaveNormal : kSaveColor;
  if (!gc->texture.inUse) return attributes;
  if (isSphereMapped(gc, kEnableTexGenS, kCoordS) || isSphereMapped(gc, kEnableTexGenT, kCoordT)) {
    attributes |= kSaveNormal;
  }
  return attributes | kSaveTexture;
}

}  // namespace

void __glPickSaveProcs(GlContext* gc) {
  gc->procs.saveVertexAttributes =
      (gc->modes.rgbMode ? kSaveProcs<true> : kSaveProcs<false>)[savedAttributes(gc)];
}
