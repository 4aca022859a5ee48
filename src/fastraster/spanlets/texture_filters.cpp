// The fast rasterizer's texture filters, on 16.16 coordinates.
#include <algorithm>

#include "fastraster/spanlets/texel_fetch.h"
#include "fastraster/spanlets/texture_sampling.h"

namespace {

using Sampler = void(const GlTextureObject* texture, const GlTextureLevel* level, int32_t s, int32_t t,
                     GlTexel* texel);

[[gnu::flatten]] void __glFRNearestFilterUVScaled(const GlTextureObject* texture, const GlTextureLevel* level,
                                                  int32_t s, int32_t t, GlTexel* texel) {
  withReader(level, [&]<class Reader>(Reader) { nearestTexel<Reader>(texture, level, s, t, texel); });
}

[[gnu::flatten]] void __glFRLinearFilterUVScaled(const GlTextureObject* texture, const GlTextureLevel* level,
                                                 int32_t s, int32_t t, GlTexel* texel) {
  withReader(level, [&]<class Reader>(Reader) { linearTexel<Reader>(texture, level, s, t, texel); });
}

// Ignores lambda, so it also serves magnification. Each sampler gives its own instance, and thus
// its own address.
template <Sampler kSample>
void __glFRBaseLevelFilter(const GlTextureObject* texture, int32_t, int32_t s, int32_t t, GlTexel* texel) {
  kSample(texture, texture->levels[0], s, t, texel);
}

template <Sampler kSample>
void __glFRMipmapNearestFilter(const GlTextureObject* texture, int32_t lambda, int32_t s, int32_t t,
                               GlTexel* texel) {
  // Adding half a level rounds to the nearest one: a lambda of 0x18000, or 1.5, gives 2. The
  // minimum is unsigned and keeps the index within the chain, but a lambda below minus a half
  // would wrap and land on the last level.
  const uint32_t level = std::min<uint32_t>((lambda + kTexelCentre) >> kFixedShift, texture->sizeLog2);
  kSample(texture, texture->levels[level], s, t, texel);
}

template <Sampler kSample>
void __glFRMipmapLinearFilter(const GlTextureObject* texture, int32_t lambda, int32_t s, int32_t t,
                              GlTexel* texel) {
  const uint32_t finer = lambda >> kFixedShift, last = texture->sizeLog2;
  // At the last level there is no coarser one to mix with, and levels[finer + 1] would lie past
  // the chain.
  if (finer >= last) return kSample(texture, texture->levels[last], s, t, texel);

  GlTexel a, b;
  kSample(texture, texture->levels[finer], s, t, &a);
  kSample(texture, texture->levels[finer + 1], s, t, &b);
  // The weight is the top eight fraction bits of lambda and counts towards the coarser level:
  // 0x14000 lies between levels 1 and 2, with a weight of 0x40, a quarter of the way.
  const auto mix = [weight = lambda >> 8 & kByteOne](int from, int to) {
    return GLubyte(byteMix(from, to, weight));
  };
  *texel = {mix(a.r, b.r), mix(a.g, b.g), mix(a.b, b.b), mix(a.a, b.a)};
}

}  // namespace

GlFRFilter fastFilterFor(GLenum filter) {
  constexpr Sampler* kNearest = __glFRNearestFilterUVScaled;
  constexpr Sampler* kLinear = __glFRLinearFilterUVScaled;
  switch (filter) {
    case GL_NEAREST: return __glFRBaseLevelFilter<kNearest>;
    // withFilter compares the slot with this address and then runs linearTexel on level 0 in
    // place. The two must go on giving the same texels.
    case GL_LINEAR: return __glFRBaseLevelFilter<kLinear>;
    case GL_NEAREST_MIPMAP_NEAREST: return __glFRMipmapNearestFilter<kNearest>;
    case GL_LINEAR_MIPMAP_NEAREST: return __glFRMipmapNearestFilter<kLinear>;
    case GL_NEAREST_MIPMAP_LINEAR: return __glFRMipmapLinearFilter<kNearest>;
    // Takes GL_LINEAR_MIPMAP_LINEAR, and any value that is not listed.
    default: return __glFRMipmapLinearFilter<kLinear>;
  }
}
