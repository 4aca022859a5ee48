// Packs an application's image for the commands that keep it, applying the unpack modes once.
#include "pixel/client_image.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "base/bit_order.h"
#include "core/context.h"
#include "pixel/span_layout.h"

namespace {

// Reads no byte that holds none of the row's bits, and clears the bits after the last.
void packBitmapRow(const GlPixelImage<const void>& image, const GLubyte* in, GLubyte* out, GLint width) {
  const auto msbFirst = [&image](GLubyte byte) -> GLuint {
    return image.modes.lsbFirst ? __glMsbToLsbTable[byte] : byte;
  };
  // With startBit 3 and a width of 10, the first output byte takes 5 bits from in[0] and 3 from
  // in[1]. The second has 2 bits left, all in in[1], so in[2] is not read and the mask clears the
  // low 6 bits.
  const GLint bitsInFirst = kByteBits - image.startBit;
  for (GLint left = width; left > 0; left -= kByteBits, ++in) {
    GLuint bits = msbFirst(in[0]) << image.startBit;
    if (image.startBit != 0 && left > bitsInFirst) bits |= msbFirst(in[1]) >> bitsInFirst;
    if (left < kByteBits) bits &= ~lowBitsMask(kByteBits - left);
    *out++ = static_cast<GLubyte>(bits);
  }
}

void packSwappedRow(const GLubyte* in, GLubyte* out, size_t bytes, size_t elementSize) {
  // Elements of 4 bytes turn 01 02 03 04 into 04 03 02 01. Working by bytes asks no alignment of
  // the source.
  for (size_t i = 0; i < bytes; i += elementSize) std::reverse_copy(in + i, in + i + elementSize, out + i);
}

}  // namespace

CheckedSize __glImageSize(GLsizei width, GLsizei height, GLenum format, GLenum type) {
  // Bitmap rows round up to whole bytes: 10 pixels take 2. A negative width goes to CheckedSize as
  // it is, since rounding would turn -3 into an empty 0. The 64-bit sum cannot overflow near the
  // largest width.
  if (type == GL_BITMAP)
    return CheckedSize(width < 0 ? width : (int64_t{width} + kByteBits - 1) / kByteBits) * height;
  // The texel codes mean nothing coming from an application.
  const GLint elementSize = isTexelType(type) ? 0 : __glBytesPerElement(type);
  return CheckedSize(elementSize) * __glElementsPerGroup(format, type) * height * width;
}

void __glFillImage(GlContext* gc, GLsizei width, GLsizei height, GLenum format, GLenum type,
                   const void* source, void* destination) {
  __glFillImage3D(gc, width, height, 1, format, type, source, destination);
}

void __glFillImage3D(GlContext* gc, GLsizei width, GLsizei height, GLsizei depth, GLenum format, GLenum type,
                     const void* source, void* destination) {
  const CheckedSize total = __glImageSize(width, height, format, type) * depth;
  // The destination stays untouched here. Past this point rows is not zero, so the division below
  // is sound.
  if (!total.valid() || total.value() == 0) return;

  GlPixelSpanInfo info;
  __glInitMemUnpack(gc, &info, width, height, format, type, source, false);
  __glInitUnpacker(gc, &info);
  const GlPixelImage<const void>& image = info.src;
  // Slices are treated as one run of rows: 3 slices of 4 rows make 12.
  const GLint rows = height * depth;
  const size_t rowBytes = total.value() / rows;
  const bool swaps = image.modes.swapBytes && image.elementSize > 1;
  // One copy will do only when the source rows have no padding and no bytes need swapping. Bitmaps
  // always go by row, because of their start bit and bit order.
  if (type != GL_BITMAP && !swaps && image.rowStride == rowBytes) {
    std::memcpy(destination, image.address(0, 0), total.value());
    return;
  }

  auto* out = static_cast<GLubyte*>(destination);
  for (GLint row = 0; row < rows; ++row, out += rowBytes) {
    const auto* in = static_cast<const GLubyte*>(image.address(0, row));
    if (type == GL_BITMAP) {
      packBitmapRow(image, in, out, width);
    } else if (swaps) {
      packSwappedRow(in, out, rowBytes, image.elementSize);
    } else {
      std::memcpy(out, in, rowBytes);
    }
  }
}

void __glConvertStipple(GlContext* gc) {
  RowReader<GLuint> rows(gc->state.polygonStipple.bytes);
  // Puts the first byte in memory on top: 12 34 56 78 loads as 0x78563412 and is kept as
  // 0x12345678.
  for (GLuint& word : gc->polygon.stipple) word = __builtin_bswap32(rows.take());
}
