// The combine kernels: each stores a chunk's colours through one logic operation or one blend pair, and
// reads no state at all.
#include "fastraster/spanlets/kernel_family.h"
#include "raster/logic_op.h"

namespace {

// The products of one pixel's channels with its alpha and with the complement. The three channels share
// the two rows.
struct AlphaWeights {
  const uint8_t* alpha;
  const uint8_t* rest;

  explicit AlphaWeights(int a)
      : alpha(__glByteProducts[a].data()), rest(__glByteProducts[kByteOne - a].data()) {}
};

// These buffers have no alpha, which counts as 1 and makes the saturating factor 0.
template <unsigned kPair>
int blended(int source, int dest, const AlphaWeights& weights) {
  if constexpr (kPair == kSourceAlpha + kDestZero) return weights.alpha[source];
  if constexpr (kPair == kSourceAlpha + kDestOne) return std::min(weights.alpha[source] + dest, kByteOne);
  if constexpr (kPair == kSourceAlpha + kDestOneMinusAlpha) return weights.rest[dest] + weights.alpha[source];
  if constexpr (kPair == kSourceOneMinusAlpha + kDestAlpha) return weights.rest[source] + weights.alpha[dest];
  return dest;
}

template <class Format, unsigned kIndex>
[[gnu::flatten]] void ZEL_FASTCALL __glCombinePixels(uint32_t mask, GlFRSpan* span) {
  constexpr unsigned kOperation = kIndex & kCombineOperationBits;
  constexpr bool kBlend = kIndex & kCombineBlend, kDither = kIndex & kCombineDither;

  const auto combine = [span](int position, uintptr_t address, uint32_t dither) {
    const GLubyte* color = span->colors[position];
    const uint32_t dest = Format::load(address);
    const AlphaWeights weights(kBlend ? color[3] : 0);
    const uint32_t pixel = fragmentPixel<Format>(color, dither, [&]<class Channel>(Channel, int i) {
      const int byte = kBlend ? blended<kOperation>(color[i], Channel::byteOfPixel(dest), weights) : color[i];
      return Channel::placedByte(kDither ? Channel::dithered(byte, dither) : byte);
    });
    Format::store(address, kBlend ? pixel : applyLogicOp(GL_CLEAR + kOperation, pixel, dest));
  };
  walkChunk<Format, kDither>(mask, span, combine, [] {});
}

template <class Format>
struct CombineKernels {
  template <unsigned kIndex>
  static constexpr GlSpanlet member() {
    constexpr bool kBlend = kIndex & kCombineBlend;
    if constexpr (kBlend && !((kIndex & kCombineAlpha) && hasBlendKernel(kIndex & kCombineOperationBits))) {
      return nullptr;
    } else {
      // The alpha test has run by now, and eight bits gain nothing from dithering.
      constexpr unsigned kIgnored = kCombineAlpha + (Format::kDithers ? 0u : kCombineDither);
      return __glCombinePixels<Format, kIndex & ~kIgnored>;
    }
  }
};

}  // namespace

constinit const GlFRTypeTable<const GlSpanlet*> __glCombineTab =
    kernelsByType<CombineKernels, kCombineIndexCount, kCombineBlend>();
