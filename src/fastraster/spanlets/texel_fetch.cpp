// The texel-fetch spanlets: they sample the texture for each covered pixel of a chunk, and pack the texels
// into the span record one after another.
#include "fastraster/spanlets/texel_fetch.h"

#include <algorithm>
#include <type_traits>

#include "core/context.h"
#include "fastraster/spanlets/texture_sampling.h"
#include "geometry/matrix_math.h"

namespace {

// Perspective is corrected with one division for this many pixels, and is linear in between.
constexpr int kRunLength = kChunkLength / 2;

// A run's end may lie outside the triangle, where q / w passes through 0.
constexpr int32_t kSmallestUsableQ = 0x3FFFFF;

template <GlFRTexelBytes kBytes>
class TexelWriter {
 public:
  explicit TexelWriter(GlFRSpan* span) : texture_(span->gc->texture.current), next_(span->texelBuf) {}

  template <class Filter>
  void sample(const Filter& filter, int32_t lambda, uint32_t s, uint32_t t) {
    GlTexel texel;
    filter(texture_, lambda, s, t, &texel);
    std::memcpy(next_, kBytes == kTexelAlpha ? static_cast<void*>(&texel.a) : &texel, kBytes);
    next_ += kBytes;
  }

 private:
  const GlTextureObject* const texture_;
  GLubyte* next_;
};

// The channels of a texel that the fetch keeps, from the first up to the last.
template <GlFRTexelBytes kBytes>
constexpr int kFirstKept = kBytes == kTexelAlpha ? int(kAlphaChannel) : int(kRedChannel);
template <GlFRTexelBytes kBytes>
constexpr int kLastKept = kBytes == kTexelAlpha ? int(kChannelCount) : int(kBytes);

// Calls run(filter) with the filter that the slot holds, or with the same filter in place when it is the
// bilinear one on level 0. That saves a call for each pixel, and the channels that the fetch does not keep.
template <GlFRTexelBytes kBytes, class Run>
[[gnu::always_inline]] inline void withFilter(const GlTextureObject* texture, GlFRFilter filter,
                                              const Run& run) {
  if (filter != fastFilterFor(GL_LINEAR)) return run(filter);
  const GlTextureLevel* const level = texture->levels[0];
  withReader(level, [&]<class Reader>(Reader) {
    run([level](const GlTextureObject* sampled, int32_t, int32_t s, int32_t t, GlTexel* texel) {
      linearTexel<Reader, kFirstKept<kBytes>, kLastKept<kBytes>>(sampled, level, s, t, texel);
    });
  });
}

// Rounded, and wrapping like the texture. It needs no change of rounding mode.
[[gnu::always_inline]] inline uint32_t toFixed(double value) {
  return wrapToUint(value * kFixedOne + (value < 0 ? -0.5 : 0.5));
}

// A float's exponent and mantissa are a fixed-point log2, if a coarse one; half of it is the level of detail.
int32_t lambdaOf(float rhoSquared) {
  return ((floatBits(rhoSquared) & ~kFloatSignBit) >> 8) - (floatBits(1.0f) >> 8);
}

template <GlFRTexelBytes kBytes>
[[gnu::flatten]] void ZEL_FASTCALL __glGenericExtractTexels(uint32_t mask, GlFRSpan* span) {
  TexelWriter<kBytes> texels(span);
  withFilter<kBytes>(span->gc->texture.current, span->gc->procs.spanlets.minFilter, [&](const auto& filter) {
    for (uint32_t s = span->s.chunkValue, t = span->t.chunkValue; mask != 0; mask <<= 1) {
      if (static_cast<int32_t>(mask) < 0) texels.sample(filter, 0, s, t);
      s += span->s.dx;
      t += span->t.dx;
    }
  });
}

struct Projected {
  float s, t;
};

// At the start of a run: the chunk's first, its second, or the one after it.
[[gnu::always_inline]] inline float runStart(const GlFRLodInterp& block, int run) {
  return roundToFloat(block.chunkValue + run * block.dx16);
}

// The texture coordinates there.
template <bool kRho>
[[gnu::always_inline]] inline Projected projectedAt(const GlFRSpan& span, int run) {
  const float q = runStart(span.qw, run);
  if (q == 0 || (kRho && run > 0 && static_cast<int32_t>(floatBits(q)) < kSmallestUsableQ)) return {};
  const float w = 1 / q;
  return {runStart(span.sw, run) * w, runStart(span.tw, run) * w};
}

// The square of the number of level-0 texels that a pixel spans, from the pixel's own s / w, t / w and q / w
// and the triangle's gradients of them: in perspective it changes as 1 / q^4, far too fast for a line
// through a run's ends to follow. The derivative of s / q is (ds * q - s * dq) / q^2. Along a span the
// numerators of the derivatives across it stay the same, and those of the derivatives down it change by a
// constant, so a pixel costs a division, a few products and three additions.
class Footprint {
 public:
  explicit Footprint(const GlFRSpan& span) {
    const GlTextureObject& texture = *span.gc->texture.current;
    const double texelsAlongS = texture.levels[0]->innerWidthF, texelsAlongT = texture.texelsAlongT();
    const double s = span.sw.chunkValue, t = span.tw.chunkValue, q = span.qw.chunkValue;
    const double sx = span.sw.dx, tx = span.tw.dx, qx = span.qw.dx;
    const double sy = span.sw.dvdy, ty = span.tw.dvdy, qy = span.qw.dvdy;
    const double acrossS = texelsAlongS * (sx * q - s * qx);
    const double acrossT = texelsAlongT * (tx * q - t * qx);
    across_ = float(acrossS * acrossS + acrossT * acrossT);
    downS_ = float(texelsAlongS * (sy * q - s * qy));
    downT_ = float(texelsAlongT * (ty * q - t * qy));
    downSStep_ = float(texelsAlongS * (sy * qx - sx * qy));
    downTStep_ = float(texelsAlongT * (ty * qx - tx * qy));
    q_ = span.qw.chunkValue;
    qStep_ = span.qw.dx;
  }

  // At the current position of the chunk. Where q / w is 0, the footprint is taken as 0, as for the
  // coordinates.
  [[gnu::always_inline]] float squared() const {
    const float w = inverseOrZero(q_), perQSquared = w * w;
    return std::max(across_, downS_ * downS_ + downT_ * downT_) * (perQSquared * perQSquared);
  }

  // To the next position, in the direction of travel like the gradients.
  [[gnu::always_inline]] void advance() {
    q_ += qStep_;
    downS_ += downSStep_;
    downT_ += downTStep_;
  }

 private:
  float across_;                 // The squared numerator across the span.
  float downS_, downT_;          // The numerators down it, at the current position...
  float downSStep_, downTStep_;  // ...and their change from pixel to pixel.
  float q_, qStep_;
};

// For the fetch with one filter, which needs no footprint.
struct Unscaled {
  explicit Unscaled(const GlFRSpan&) {}
  float squared() const { return 0; }
  void advance() {}
};

template <GlFRFetchKind kKind, GlFRTexelBytes kBytes, class Filter>
[[gnu::always_inline]] inline void fetchRuns(uint32_t mask, GlFRSpan* span, const Filter& minFilter) {
  constexpr bool kRho = kKind != kFetchPerspective;
  TexelWriter<kBytes> texels(span);
  const GlFRSpanletSlots& slots = span->gc->procs.spanlets;
  const float crossOver = span->gc->texture.current->crossOver;
  std::conditional_t<kRho, Footprint, Unscaled> footprint(*span);

  Projected end = projectedAt<kRho>(*span, 0);
  for (int run = 1; mask != 0; ++run) {
    const Projected start = end;
    end = projectedAt<kRho>(*span, run);
    uint32_t s = toFixed(start.s), t = toFixed(start.t);
    const uint32_t ds = toFixed((end.s - start.s) / kRunLength), dt = toFixed((end.t - start.t) / kRunLength);

    for (int i = 0; i < kRunLength && mask != 0; ++i, mask <<= 1, s += ds, t += dt, footprint.advance()) {
      if (static_cast<int32_t>(mask) >= 0) continue;
      if constexpr (!kRho) {
        texels.sample(minFilter, 0, s, t);
        continue;
      }
      const float rhoSquared = footprint.squared();
      if (!(rhoSquared > crossOver)) {
        texels.sample(slots.magFilter, 0, s, t);
      } else {
        texels.sample(minFilter, kKind == kFetchPerspectiveMipmap ? lambdaOf(rhoSquared) : 0, s, t);
      }
    }
  }
}

template <GlFRFetchKind kKind, GlFRTexelBytes kBytes>
[[gnu::flatten]] void ZEL_FASTCALL __glGenericExtractTexelsPC(uint32_t mask, GlFRSpan* span) {
  const GlFRFilter minFilter = span->gc->procs.spanlets.minFilter;
  // With two filters the slots serve, since the choice between them is made for each pixel.
  if constexpr (kKind != kFetchPerspective) {
    fetchRuns<kKind, kBytes>(mask, span, minFilter);
  } else {
    withFilter<kBytes>(span->gc->texture.current, minFilter,
                       [&](const auto& filter) { fetchRuns<kKind, kBytes>(mask, span, filter); });
  }
}

// Indexed by GlFRFetchKind.
template <GlFRTexelBytes kBytes>
constexpr GlSpanlet kFetches[] = {__glGenericExtractTexels<kBytes>,
                                  __glGenericExtractTexelsPC<kFetchPerspective, kBytes>,
                                  __glGenericExtractTexelsPC<kFetchPerspectiveRho, kBytes>,
                                  __glGenericExtractTexelsPC<kFetchPerspectiveMipmap, kBytes>};

}  // namespace

GlSpanlet texelFetchFor(GlFRFetchKind kind, GlFRTexelBytes bytes) {
  if (bytes == kTexelAlpha) return kFetches<kTexelAlpha>[kind];
  return bytes == kTexelRgb ? kFetches<kTexelRgb>[kind] : kFetches<kTexelRgba>[kind];
}
