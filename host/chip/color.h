// Colours inside the chip: four channels of 8.8 fixed point, and their way into and out of packed words.
#pragma once

#include <array>
#include <bit>
#include <cstdint>

namespace zelhost::chip {

enum Channel { kRed, kGreen, kBlue, kAlpha, kChannelCount };

using Color = std::array<uint32_t, kChannelCount>;

inline constexpr uint32_t kColorFractionBits = 8;
inline constexpr uint32_t kFull = 255 << kColorFractionBits;

constexpr uint32_t scale(uint32_t value, uint32_t factor) { return (value * factor + kFull / 2) / kFull; }

constexpr uint32_t mix(uint32_t from, uint32_t to, uint32_t weight) {
  return (from * (kFull - weight) + to * weight + kFull / 2) / kFull;
}

struct ChannelMasks {
  uint32_t red, green, blue, alpha;
};

// Where the channels lie in a pixel or a texel.
class ColorLayout {
 public:
  constexpr ColorLayout(ChannelMasks masks)
      : fields_{Field(masks.red), Field(masks.green), Field(masks.blue), Field(masks.alpha)} {}

  // A channel without bits reads as full.
  Color unpack(uint32_t word) const {
    Color color;
    for (int c = 0; c < kChannelCount; ++c) {
      const auto [shift, max] = fields_[c];
      color[c] = max ? (word >> shift & max) * kFull / max : kFull;
    }
    return color;
  }

  // `bias`, below kFull, is added to each channel's fraction before that is dropped.
  uint32_t pack(const Color& color, uint32_t bias) const {
    uint32_t word = 0;
    for (int c = 0; c < kChannelCount; ++c)
      word |= (color[c] * fields_[c].max + bias) / kFull << fields_[c].shift;
    return word;
  }

 private:
  struct Field {
    constexpr explicit Field(uint32_t mask) : shift(mask ? std::countr_zero(mask) : 0), max(mask >> shift) {}
    uint32_t shift, max;
  };

  Field fields_[kChannelCount];
};

inline constexpr ChannelMasks kA8R8G8B8 = {0xFF0000, 0xFF00, 0xFF, 0xFF000000};
inline constexpr ChannelMasks kA4R4G4B4 = {0x0F00, 0x00F0, 0x000F, 0xF000};
inline constexpr ChannelMasks kA1R5G5B5 = {0x7C00, 0x03E0, 0x001F, 0x8000};
inline constexpr ChannelMasks kR5G6B5 = {0xF800, 0x07E0, 0x001F, 0};
inline constexpr ChannelMasks kR3G3B2 = {0xE0, 0x1C, 0x03, 0};

// The colour of a vertex or of the texture border.
inline Color unpackColorWord(uint32_t word) { return ColorLayout(kA8R8G8B8).unpack(word); }

}  // namespace zelhost::chip
