// The pixel generators: for fragments that need nothing once their colour is known, they compute it and
// write it straight into the colour buffer.
#include "fastraster/spanlets/fragment_source.h"
#include "fastraster/spanlets/kernel_family.h"

namespace {

// The channel's value, from 0 to its maximum.
template <class State, bool kDither, class Channel>
int channelLevel(const auto& source, Channel channel, int i, uint32_t dither) {
  constexpr uint32_t kBias = kDither ? kDitherBias : kRoundingBias;
  if constexpr (!State::kTextured) return (Channel::limited(source.value(i), kBias) + dither) >> kFixedShift;

  const int byte = source.textured(channel, i, kBias);
  return (kDither ? Channel::dithered(byte, dither) : byte) >> (8 - Channel::kBitCount);
}

template <class Format, unsigned kIndex>
[[gnu::flatten]] void ZEL_FASTCALL __glGenPixels(uint32_t mask, GlFRSpan* span) {
  using State = GenState<Format, kIndex>;
  constexpr bool kDither = kIndex & kGenDither;
  FragmentSource<State, Format::kIsIndex ? 1 : 3> source(mask, span);
  const uint32_t flatPixel = span->r.edgeValue;

  const auto draw = [&](int, uintptr_t address, uint32_t dither) {
    if constexpr (kIndex == 0) {
      Format::store(address, flatPixel);
    } else if constexpr (Format::kIsIndex) {
      Format::store(address, (source.index() + dither) >> kFixedShift);
    } else {
      Format::store(address, Format::combineChannels([&]<class Channel>(Channel channel, int i) {
                      return Channel::placed(channelLevel<State, kDither>(source, channel, i, dither));
                    }));
    }
    source.takeTexel();
  };
  walkChunk<Format, kDither>(mask, span, draw, [&] { source.step(); });
}

// The lowest index whose kernel computes the same.
constexpr unsigned simplest(unsigned index) {
  const unsigned environment = index & kGenEnvironmentBits;
  if (environment == 0) return index & ~kGenFourByteTexels;
  if (environment == kGenReplace) return index & ~kGenSmooth;
  return environment == kGenBlendIntensity ? index - environment + kGenBlend : index;
}

template <class Format>
struct PixelGenerators {
  template <unsigned kIndex>
  static constexpr GlSpanlet member() {
    using State = GenState<Format, kIndex>;
    // An alpha texture is drawn only where alpha is tested or blended, which goes through a combine kernel.
    if constexpr (!State::kExists || State::kAlphaTexture) {
      return nullptr;
    } else {
      return __glGenPixels<Format, simplest(kIndex)>;
    }
  }
};

}  // namespace

constinit const GlFRTypeTable<const GlSpanlet*> __glGenPixTab =
    kernelsByType<PixelGenerators, kGenIndexCount, kIndexGenCount>();
