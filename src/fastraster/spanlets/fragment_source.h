// Where the colour and pixel generators get a chunk's fragments from: the interpolated colours, the texels,
// and the texture environment that combines the two.
#pragma once

#include "core/context.h"
#include "fastraster/spanlets/kernel_tables.h"
#include "fastraster/spanlets/pixel_format.h"

inline constexpr int kAlphaByte = 3;
inline constexpr unsigned kIndexGenCount = 0x10;
inline constexpr uint32_t kRoundingBias = kFixedOne / 2, kDitherBias = kFixedOne / 32;

// A GlFRGenIndex, taken apart.
template <class Format, unsigned kIndex>
struct GenState {
  static constexpr bool kSmooth = kIndex & kGenSmooth;
  static constexpr bool kAlphaTexture = kIndex >= kGenReplaceAlpha;
  static constexpr unsigned kEnvironment = kIndex & (kAlphaTexture ? kGenModulateAlpha : kGenEnvironmentBits);
  static constexpr bool kTextured = kEnvironment != 0;
  // The texel stands for the colour itself, rather than weighing it.
  static constexpr bool kTexelIsColor =
      !Format::kIsIndex && (kEnvironment == kGenReplace || kEnvironment == kGenDecal);
  // An intensity texture is blended only for the sake of alpha. To a colour generator that makes none, the
  // texel is fetched and left unused; pixel generators never see this code.
  static constexpr bool kTexelUnused = kEnvironment == kGenBlendIntensity && !(kIndex & kGenAlpha);
  static constexpr int kTexelBytes = Format::kIsIndex || kAlphaTexture ? 1
                                     : kIndex & kGenFourByteTexels     ? 4
                                                                       : 3;
  static constexpr bool kExists = Format::kIsIndex ? kEnvironment <= kGenDecal
                                  : kEnvironment == kGenDecal
                                      ? kTexelBytes == 4
                                      : kAlphaTexture || kEnvironment <= kGenBlendIntensity;
};

// Steps copies of the span's values, so the record stays as it is.
template <class State, int kChannels>
class FragmentSource {
 public:
  [[gnu::always_inline]] FragmentSource(uint32_t mask, GlFRSpan* span) : texel_(span->texelBuf) {
    if constexpr (State::kTextured) span->gc->procs.spanlets.texelFetch(mask, span);
    const GlFRInterp* const blocks[] = {&span->r, &span->g, &span->b, &span->a};
#pragma GCC unroll 4
    for (int i = 0; i < kChannels; ++i) {
      value_[i] = blocks[i]->chunkValue;
      dx_[i] = State::kSmooth ? blocks[i]->dx : 0;
      env_[i] = span->gc->fastRaster.envColor[i];
      if (State::kTexelIsColor && i < 3) scales_[i] = span->gc->fastRaster.byteScales[i];
    }
  }

  // After every position.
  [[gnu::always_inline]] void step() {
#pragma GCC unroll 4
    for (int i = 0; i < kChannels; ++i) value_[i] += dx_[i];
  }

  // After every covered pixel.
  void takeTexel() { texel_ += State::kTexelBytes; }

  uint32_t value(int i) const { return value_[i]; }
  int texel(int i) const { return texel_[i]; }

  // One of red, green and blue as a byte. Undithered, REPLACE and DECAL can exceed the channel's full byte.
  template <class Channel>
  [[gnu::always_inline]] int textured(Channel channel, int i, uint32_t bias) const {
    if constexpr (State::kEnvironment == kGenReplace) return colorTexel(channel, i);
    const int fragment = Channel::byteOfFixed(Channel::limited(value(i), bias));
    if constexpr (State::kEnvironment == kGenDecal)
      return byteMix(fragment, colorTexel(channel, i), texel(kAlphaByte));
    if constexpr (State::kEnvironment == kGenModulate) return byteProduct(texel(i), fragment);
    if constexpr (!State::kTextured || State::kAlphaTexture || State::kTexelUnused) return fragment;
    return byteMix(fragment, env_[i], texel(i));
  }

  [[gnu::always_inline]] int alpha() const {
    const int fragment = AlphaChannel::byteOfFixed(AlphaChannel::limited(value(kAlphaByte), kRoundingBias));
    if constexpr (State::kTexelBytes == 3 || State::kEnvironment == kGenDecal) return fragment;

    const int texelAlpha = texel(State::kTexelBytes - 1);
    if constexpr (State::kEnvironment == kGenReplace || State::kEnvironment == kGenReplaceAlpha)
      return texelAlpha;
    if constexpr (State::kEnvironment == kGenBlendIntensity)
      return byteMix(fragment, env_[kAlphaByte], texelAlpha);
    return byteProduct(texelAlpha, fragment);
  }

  // In colour-index mode; 16.16.
  uint32_t index() const {
    if constexpr (!State::kTextured) return value(0);
    return (texel(0) << kFixedShift) + (State::kEnvironment == kGenDecal ? value(0) : 0);
  }

 private:
  // A texel byte from 0 to 255 that stands for the colour, on the kernels' scale. Eight bits are that scale.
  template <class Channel>
  [[gnu::always_inline]] int colorTexel(Channel, int i) const {
    if constexpr (Channel::kBitCount == 8) return texel(i);
    return toKernelScale(texel(i), scales_[i]);
  }

  uint32_t value_[4] = {}, dx_[4] = {};
  int env_[4] = {};
  uint32_t scales_[3] = {};
  const GLubyte* texel_;
};
