// Sampling one level of a texture on 16.16 coordinates, for the fast filters and for the texel fetches that
// take a filter in place.
#pragma once

#include <algorithm>
#include <cstring>
#include <tuple>

#include "fastraster/spanlets/pixel_format.h"
#include "texture/texel_layout.h"

inline constexpr int32_t kTexelOne = kFixedOne, kTexelCentre = kTexelOne / 2;

// One direction of a level.
struct Axis {
  GLenum wrap;
  int sizeLog2;

  [[gnu::always_inline]] int32_t last() const { return (1 << sizeLog2) - 1; }

  // Clamps before it scales, since a far coordinate would overflow. A repeating one may.
  [[gnu::always_inline]] int32_t inTexels(int32_t coordinate) const {
    if (wrap != GL_REPEAT) coordinate = std::clamp(coordinate, 0, kTexelOne);
    return static_cast<uint32_t>(coordinate) << sizeLog2;
  }

  [[gnu::always_inline]] int32_t nearest(int32_t coordinate) const {
    const int32_t index = inTexels(coordinate) >> kFixedShift;
    return wrap == GL_REPEAT ? index & last() : std::min(index, last());
  }
};

// The two texels around a coordinate. Under GL_CLAMP either may be the border.
struct Neighbours {
  int32_t low = 0, high = 0;
  uint32_t weight = 0;  // Of the high one, in 16 bits.

  Neighbours() = default;
  [[gnu::always_inline]] Neighbours(const Axis& axis, int32_t coordinate) {
    const uint32_t position = static_cast<uint32_t>(axis.inTexels(coordinate)) - kTexelCentre;
    weight = position % kTexelOne;
    low = static_cast<int32_t>(position) >> kFixedShift;
    high = low + 1;
    if (axis.wrap == GL_REPEAT) {
      low &= axis.last();
      high &= axis.last();
    } else if (axis.wrap == GL_CLAMP_TO_EDGE_EXT) {
      low = std::max(low, 0);
      high = std::min(high, axis.last());
    }
  }
};

// Gains 16 fraction bits. The difference may wrap, but the sum does not.
[[gnu::always_inline]] inline constexpr uint32_t between(uint32_t low, uint32_t high, uint32_t weight) {
  return low * kTexelOne + (high - low) * weight;
}

// Reads texels through the level's own procedure...
struct AnyLayout {
  static void extract(const GlTextureLevel* level, const GlTextureObject* texture, GLint row, GLint column,
                      GlTexel* texel) {
    level->extract(level, texture, row, column, texel);
  }
};

// ...or, when that procedure is the one for a layout that the texture managers store colours in, in place.
// A bilinear texel takes four reads, and the calls cost more than the reads.
template <class Layout>
struct KnownLayout {
  [[gnu::always_inline]] static void extract(const GlTextureLevel* level, const GlTextureObject* texture,
                                             GLint row, GLint column, GlTexel* texel) {
    __glExtractTexel<Layout>(level, texture, row, column, texel);
  }
};

using KnownLayouts = std::tuple<ColorLayout<GL_BGRA_EXT>, LayoutRGB8, LayoutRGBA8, LayoutL8, LayoutLA8>;

// Calls sample(reader) with the reader that suits the level.
template <class Sample>
[[gnu::always_inline]] inline void withReader(const GlTextureLevel* level, const Sample& sample) {
  [&]<class... Layout>(std::tuple<Layout...>*) {
    const bool known =
        ((level->extract == __glExtractTexel<Layout> && (sample(KnownLayout<Layout>{}), true)) || ...);
    if (!known) sample(AnyLayout{});
  }(static_cast<KnownLayouts*>(nullptr));
}

template <class Reader>
[[gnu::always_inline]] inline void nearestTexel(const GlTextureObject* texture, const GlTextureLevel* level,
                                                int32_t s, int32_t t, GlTexel* texel) {
  const int32_t column = Axis{texture->params.wrapS, level->widthLog2}.nearest(s);
  const int32_t row = Axis{texture->params.wrapT, level->heightLog2}.nearest(t);
  Reader::extract(level, texture, row, column, texel);
}

// Filters the channels from kFirst to kLast only; the others are left 0.
template <class Reader, int kFirst = 0, int kLast = kChannelCount>
[[gnu::always_inline]] inline void linearTexel(const GlTextureObject* texture, const GlTextureLevel* level,
                                               int32_t s, int32_t t, GlTexel* texel) {
  const Neighbours columns({texture->params.wrapS, level->widthLog2}, s);
  const Neighbours rows =
      texture->dimension == 1 ? Neighbours() : Neighbours({texture->params.wrapT, level->heightLog2}, t);
  GlTexel corners[4];
  Reader::extract(level, texture, rows.low, columns.low, &corners[0]);
  Reader::extract(level, texture, rows.low, columns.high, &corners[1]);
  Reader::extract(level, texture, rows.high, columns.low, &corners[2]);
  Reader::extract(level, texture, rows.high, columns.high, &corners[3]);

  // Packed in a register, red in the low byte as GlTexel lies in memory, and stored as one word, so that the
  // fetch that this is inlined into takes the bytes it keeps from the register.
  uint32_t word = 0;
#pragma GCC unroll 4
  for (int i = kFirst; i < kLast; ++i) {
    const uint32_t low = between(corners[0].data()[i], corners[1].data()[i], columns.weight) >> 8;
    const uint32_t high = between(corners[2].data()[i], corners[3].data()[i], columns.weight) >> 8;
    word |= (between(low, high, rows.weight) >> 24) << (i * kByteBits);
  }
  std::memcpy(texel, &word, sizeof word);
}
