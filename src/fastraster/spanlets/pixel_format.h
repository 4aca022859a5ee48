// The framebuffer layouts that kernels are compiled for, and the ways from a colour to a pixel.
// A channel's byte has its n bits on top and fraction bits below, so a full 5-bit channel is 248.
#pragma once

#include <algorithm>
#include <cstring>

#include "base/unaligned.h"
#include "fastraster/span.h"
#include "fastraster/spanlets/byte_product.h"

inline constexpr int kFixedShift = 16;
inline constexpr uint32_t kFixedOne = 1 << kFixedShift;

template <int kBits, int kShift>
struct ChannelFormat {
  static constexpr int kBitCount = kBits;
  static constexpr int kMaximum = (1 << kBits) - 1;
  static constexpr int kFullByte = kMaximum << (8 - kBits);

  // Slivers overshoot, and alpha dips below 0 along a transparent edge. The set-up's bias stays on top.
  static constexpr uint32_t limited(uint32_t value, uint32_t bias) {
    const uint32_t limit = kMaximum * kFixedOne + bias;
    if (value <= limit) [[likely]]
      return value;
    return static_cast<int32_t>(value) < 0 ? 0 : limit;
  }

  static constexpr int byteOfFixed(uint32_t value) { return value >> (8 + kBits); }
  static constexpr int byteOfPixel(uint32_t pixel) { return (pixel >> kShift & kMaximum) << (8 - kBits); }
  static constexpr uint32_t placed(int level) { return level << kShift; }
  static constexpr uint32_t placedByte(int byte) { return placed(byte >> (8 - kBits)); }
  static constexpr int dithered(int byte, uint32_t dither) {
    return kBits == 8 ? byte : std::min(byte + byteOfFixed(dither), kByteOne);
  }
};

using AlphaChannel = ChannelFormat<8, 0>;

template <int kPixelBytes>
struct PixelAccess {
  static constexpr int kBytes = kPixelBytes;

  static uint32_t load(uintptr_t address) {
    uint32_t pixel = 0;
    std::memcpy(&pixel, reinterpret_cast<const void*>(address), kBytes);
    return pixel;
  }
  static void store(uintptr_t address, uint32_t pixel) {
    std::memcpy(reinterpret_cast<void*>(address), &pixel, kBytes);
  }
};

template <int kPixelBytes, int kRed, int kGreen, int kBlue>
struct RgbFormat : PixelAccess<kPixelBytes> {
  static constexpr bool kIsIndex = false;
  static constexpr bool kDithers = kBlue < 8;

  // ORs together what each(channel format, channel number) gives.
  [[gnu::always_inline]] static uint32_t combineChannels(const auto& each) {
    return each(ChannelFormat<kRed, kGreen + kBlue>{}, 0) | each(ChannelFormat<kGreen, kBlue>{}, 1) |
           each(ChannelFormat<kBlue, 0>{}, 2);
  }
};

using Rgb332 = RgbFormat<1, 3, 3, 2>;
using Xrgb1555 = RgbFormat<2, 5, 5, 5>;
using Rgb565 = RgbFormat<2, 5, 6, 5>;
using Rgb888 = RgbFormat<3, 8, 8, 8>;
using Xrgb8888 = RgbFormat<4, 8, 8, 8>;

struct Index8 : PixelAccess<1> {
  static constexpr bool kIsIndex = true;
  static constexpr bool kDithers = true;
};

// Calls each(position, address, dither entry) for the chunk's covered pixels, and next() after every
// position up to the last of them. The dither entry is 0 without kDither.
template <class Format, bool kDither>
[[gnu::always_inline]] inline void walkChunk(uint32_t mask, const GlFRSpan* span, const auto& each,
                                             const auto& next) {
  const uint32_t* const dither = span->ditherPtr;
  const uint32_t step = span->step * Format::kBytes;
  uintptr_t address = span->colorAddr.chunkValue;
  for (int position = 0; mask != 0; ++position, mask <<= 1, address += step) {
    if (static_cast<int32_t>(mask) < 0) each(position, address, kDither ? dither[position] : 0);
    next();
  }
}

// A fragment's colour from the span record as a pixel of the buffer. An index fragment keeps its index as
// 16.16 in the colour's four bytes, and the dither entry is added before the fraction goes; an RGB pixel is
// what combineChannels makes of each(channel format, channel number).
template <class Format>
[[gnu::always_inline]] inline uint32_t fragmentPixel(const GLubyte* color, uint32_t dither,
                                                     const auto& each) {
  if constexpr (Format::kIsIndex) {
    return (loadUnaligned<uint32_t>(color) + dither) >> kFixedShift;
  } else {
    return Format::combineChannels(each);
  }
}
