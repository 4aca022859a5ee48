// The sizes by the GL rules, so that a driver that misjudges one is caught at a guard page.
#include "sizes.h"

#include <algorithm>

namespace {

// The five packed types have consecutive values, so a range test is enough.
bool isPacked(GLenum type) {
  return type >= GL_UNSIGNED_BYTE_3_3_2_EXT && type <= GL_UNSIGNED_INT_10_10_10_2_EXT;
}

int componentsOf(GLenum format) {
  switch (format) {
    case GL_RGBA:
    case GL_ABGR_EXT:
    case GL_BGRA_EXT: return 4;
    case GL_RGB:
    case GL_BGR_EXT: return 3;
    case GL_LUMINANCE_ALPHA: return 2;
    // GL_RGB and GL_RGBA lie inside this range too, but have been dealt with above. Zero marks an
    // unknown format.
    default: return format >= GL_COLOR_INDEX && format <= GL_LUMINANCE ? 1 : 0;
  }
}

}  // namespace

size_t typeBytes(GLenum type) {
  switch (type) {
    case GL_BYTE:
    case GL_UNSIGNED_BYTE:
    case GL_UNSIGNED_BYTE_3_3_2_EXT: return 1;
    case GL_SHORT:
    case GL_UNSIGNED_SHORT:
    case GL_2_BYTES:
    case GL_UNSIGNED_SHORT_4_4_4_4_EXT:
    case GL_UNSIGNED_SHORT_5_5_5_1_EXT: return 2;
    case GL_3_BYTES: return 3;
    case GL_INT:
    case GL_UNSIGNED_INT:
    case GL_FLOAT:
    case GL_4_BYTES:
    case GL_UNSIGNED_INT_8_8_8_8_EXT:
    case GL_UNSIGNED_INT_10_10_10_2_EXT: return 4;
    case GL_DOUBLE: return 8;
    default: return 0;
  }
}

uint64_t imageBytes(const StoreModes& modes, GLsizei width, GLsizei height, GLenum format, GLenum type) {
  if (width <= 0 || height <= 0 || componentsOf(format) == 0) return 0;
  // A packed type holds the whole pixel in one value: GL_RGBA takes 16 bits as 5_5_5_1 but 32 as
  // bytes. An unknown type makes the result zero.
  const uint64_t pixelBits =
      type == GL_BITMAP ? 1 : 8 * typeBytes(type) * (isPacked(type) ? 1 : componentsOf(format));
  const auto bytesOf = [&](uint64_t pixels) { return (pixels * pixelBits + 7) / 8; };

  const uint64_t row = bytesOf(modes.rowLength > 0 ? modes.rowLength : width);
  const uint64_t pitch = (row + modes.alignment - 1) / modes.alignment * modes.alignment;
  const uint64_t rowsBefore = uint64_t(modes.skipRows) + height - 1;
  // The last row counts only up to its last pixel. Two rows of three GL_RGB byte pixels at
  // alignment 4 take 12 + 9 = 21 bytes. Capping the pitch just past the limit holds the product
  // down, yet keeps it too large.
  return rowsBefore * std::min(pitch, kLargestBuffer + 1) + bytesOf(uint64_t(modes.skipPixels) + width);
}
