// The combine kernels: each stores a chunk's colours through one logic operation or one blend pair, and
// reads no state at all.
#include "base/unaligned.h"
#include "fastraster/spanlets/kernel_family.h"
#include "raster/logic_op.h"

namespace {

// These buffers have no alpha, which counts as 1 and makes the saturating factor 0.
template <unsigned kPair>
int blended(int source, int dest, int alpha) {
  if constexpr (kPair == kSourceAlpha + kDestZero) return byteProduct(source, alpha);
  if constexpr (kPair == kSourceAlpha + kDestOne)
    return std::min(byteProduct(source, alpha) + dest, kByteOne);
  if constexpr (kPair == kSourceAlpha + kDestOneMinusAlpha) return byteMix(dest, source, alpha);
  if constexpr (kPair == kSourceOneMinusAlpha + kDestAlpha) return byteMix(source, dest, alpha);
  return dest;
}

template <class Format, unsigned kIndex>
[[gnu::flatten]] void ZEL_FASTCALL __glCombinePixels(uint32_t mask, GlFRSpan* span) {
  constexpr unsigned kOperation = kIndex & kCombineOperationBits;
  constexpr bool kBlend = kIndex & kCombineBlend, kDither = kIndex & kCombineDither;

  const auto combine = [span](int position, uintptr_t address, uint32_t dither) {
    const GLubyte* color = span->colors[position];
    const uint32_t dest = Format::load(address);
    uint32_t pixel;
    if constexpr (Format::kIsIndex) {
      pixel = (loadUnaligned<uint32_t>(color) + dither) >> kFixedShift;
    } else {
      pixel = Format::combineChannels([&]<class Channel>(Channel, int i) {
        const int byte =
            kBlend ? blended<kOperation>(color[i], Channel::byteOfPixel(dest), color[3]) : color[i];
        return Channel::placedByte(kDither ? Channel::dithered(byte, dither) : byte);
      });
    }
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
