// Reading, filling and converting pixels.
#include "gdi/canvas.h"

#include <bit>

#include "user/region.h"

namespace zelhost {
namespace {

// Turns pixel values into colours and back, and fills rectangles with a raw value. Each channel is
// scaled between its mask's range and 0 to 255 with rounding, so masks must be contiguous and not
// zero. A canvas with a palette bypasses the masks and looks values up instead.
uint32_t unpackChannel(uint32_t value, uint32_t mask) {
  const int shift = std::countr_zero(mask);
  const uint32_t largest = mask >> shift;
  return (((value & mask) >> shift) * 255 + largest / 2) / largest;
}

uint32_t packChannel(uint32_t channel, uint32_t mask) {
  const int shift = std::countr_zero(mask);
  // For mask 0x7C00, channel 128 gives (128 * 31 + 127) / 255 = 16, stored as 0x4000. Unpacking
  // that gives 132, so a round trip is not exact.
  return (channel * (mask >> shift) + 127) / 255 << shift;
}

int distance(COLORREF a, COLORREF b) {
  return std::abs(GetRValue(a) - GetRValue(b)) + std::abs(GetGValue(a) - GetGValue(b)) +
         std::abs(GetBValue(a) - GetBValue(b));
}

}  // namespace

PixelLayout layoutOfDepth(int depth) {
  switch (depth) {
    case 8: return {1, 0xE0, 0x1C, 0x03};
    case 15: return {2, 0x7C00, 0x03E0, 0x001F};
    case 16: return {2, 0xF800, 0x07E0, 0x001F};
    default: return {depth / 8, 0xFF0000, 0x00FF00, 0x0000FF};
  }
}

COLORREF unpackColor(const PixelLayout& layout, uint32_t value) {
  return RGB(unpackChannel(value, layout.redMask), unpackChannel(value, layout.greenMask),
             unpackChannel(value, layout.blueMask));
}

uint32_t Canvas::read(LONG x, LONG y) const {
  const std::byte* pixel = address(x, y);
  uint32_t value = 0;
  // Lowest byte first, one at a time, so 3-byte pixels never read beyond their end.
  for (int i = 0; i < layout.bytes; ++i) value |= std::to_integer<uint32_t>(pixel[i]) << 8 * i;
  return value;
}

void Canvas::fill(const RECT& rect, uint32_t value) const {
  if (isEmpty(rect)) return;
  std::byte* first = address(rect.left, rect.top);
  const size_t rowBytes = widthOf(rect) * layout.bytes;
  memcpy(first, &value, layout.bytes);
  // The filled stretch doubles: a row of 10 bytes with 2-byte pixels grows from 2 to 4 to 8, then
  // takes the last 2.
  for (size_t done = layout.bytes; done < rowBytes; done *= 2) {
    memcpy(first + done, first, std::min(done, rowBytes - done));
  }
  for (LONG y = rect.top + 1; y < rect.bottom; ++y) memcpy(address(rect.left, y), first, rowBytes);
}

COLORREF Canvas::colorOf(uint32_t value) const {
  // The value is not checked against the palette's size.
  return palette.empty() ? unpackColor(layout, value) : palette[value];
}

uint32_t Canvas::valueOf(COLORREF color) const {
  if (!palette.empty()) {
    // Between equally near entries, the lowest index wins.
    return std::ranges::min_element(palette, {}, [=](COLORREF entry) { return distance(entry, color); }) -
           palette.begin();
  }
  return packChannel(GetRValue(color), layout.redMask) | packChannel(GetGValue(color), layout.greenMask) |
         packChannel(GetBValue(color), layout.blueMask);
}

}  // namespace zelhost
