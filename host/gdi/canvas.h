// A view of pixels in memory, be they the screen's, a surface's or a bitmap's, and what their values mean.
#pragma once

#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <span>

namespace zelhost {

struct PixelLayout {
  int bytes;
  uint32_t redMask, greenMask, blueMask;

  // The bits above the colours, where a pixel format may keep alpha.
  uint32_t spareMask() const { return (UINT32_MAX >> (32 - 8 * bytes)) & ~(redMask | greenMask | blueMask); }

  bool operator==(const PixelLayout&) const = default;
};

// For a depth of 8, 15, 16, 24 or 32.
PixelLayout layoutOfDepth(int depth);

// Widens each channel to 8 bits.
COLORREF unpackColor(const PixelLayout& layout, uint32_t value);

// Coordinates run down from the top-left corner, and must lie inside.
struct Canvas {
  std::byte* topRow;
  ptrdiff_t pitch;  // In bytes; negative when the rows are stored bottom first.
  RECT bounds;
  PixelLayout layout;
  std::span<const COLORREF> palette = {};  // If there is one, values are indices into it.

  std::byte* address(LONG x, LONG y) const { return topRow + y * pitch + x * layout.bytes; }
  uint32_t read(LONG x, LONG y) const;
  void fill(const RECT& rect, uint32_t value) const;

  COLORREF colorOf(uint32_t value) const;
  uint32_t valueOf(COLORREF color) const;
};

}  // namespace zelhost
