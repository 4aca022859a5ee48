// Makes the vertex at which a clipper cuts an edge. There is one procedure for each set of attributes
// that can be in use, so that none of them tests the state.
#include <array>

#include "core/picks.h"
#include "geometry/clip_planes.h"
#include "raster/raster_vertex.h"

namespace {

enum ColorVariant { kNoColor, kFrontIndex, kFrontColor, kBothIndexes, kBothColors, kColorVariantCount };

template <ColorVariant kColor, bool kFog, bool kTexture>
void Clip(GlVertex* out, const GlVertex* a, const GlVertex* b, GLfloat t) {
  out->clip = mix(a->clip, b->clip, t);
  out->window.w = isNan(out->clip.w) ? 0 : inverseOrZero(out->clip.w);
  out->flags = kClipCodeBits;

  constexpr int kFaces = kColor == kNoColor ? 0 : kColor <= kFrontColor ? 1 : 2;
  constexpr bool kIndexed = kColor == kFrontIndex || kColor == kBothIndexes;
  for (int face = 0; face < kFaces; ++face) {
    const GlColor& from = a->colors[face];
    const GlColor& to = b->colors[face];
    if constexpr (kIndexed) {
      out->colors[face].r = mix(from.r, to.r, t);
    } else {
      out->colors[face] = {mix(from.r, to.r, t), mix(from.g, to.g, t), mix(from.b, to.b, t),
                           mix(from.a, to.a, t)};
    }
  }
  if constexpr (kFog) {
    // Spans fog by the factor or by eye z, as the hint says, and a polygon's points always by eye z.
    out->fog = mix(a->fog, b->fog, t);
    out->eye.z = mix(a->eye.z, b->eye.z, t);
  }
  if constexpr (kTexture) out->texture = mix(a->texture, b->texture, t);
}

using ColorVariants = std::array<GlInterpolateProc, kColorVariantCount>;

template <bool kFog, bool kTexture>
constexpr ColorVariants kColorVariants = {
    Clip<kNoColor, kFog, kTexture>, Clip<kFrontIndex, kFog, kTexture>, Clip<kFrontColor, kFog, kTexture>,
    Clip<kBothIndexes, kFog, kTexture>, Clip<kBothColors, kFog, kTexture>};

// Indexed by texture, fog and ColorVariant.
constexpr ColorVariants clipProcs[2][2] = {
    {kColorVariants<false, false>, kColorVariants<true, false>},
    {kColorVariants<false, true>, kColorVariants<true, true>},
};

ColorVariant colorVariant(const GlContext* gc, bool twoSided) {
  if (!gc->inMode(kModeSmoothShading)) return kNoColor;
  if (gc->modes.rgbMode) return twoSided ? kBothColors : kFrontColor;
  return twoSided ? kBothIndexes : kFrontIndex;
}

}  // namespace

void __glGenericPickParameterClipProcs(GlContext* gc) {
  const bool fog = gc->inMode(kModeSlowFog) || needsFlatFog(gc);
  const bool texture = gc->inMode(kModeTexture) || gc->renderMode == GL_FEEDBACK;

  const ColorVariants& variants = clipProcs[texture][fog];
  gc->procs.lineClipInterpolate = variants[colorVariant(gc, false)];
  gc->procs.polygonClipInterpolate = variants[colorVariant(gc, gc->inMode(kModeTwoSided))];
}
