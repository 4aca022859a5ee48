// Guarded client memory, and the sizes of images worked out from the GL rules rather than by the driver.
#include "client.h"

#include <algorithm>
#include <cstring>

#include "support/guarded_buffer.h"

namespace {

constexpr int kMostPointers = 2;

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
    default: return format >= GL_COLOR_INDEX && format <= GL_LUMINANCE ? 1 : 0;
  }
}

template <class T>
void store(std::byte* place, T value) {
  std::memcpy(place, &value, sizeof value);
}

}  // namespace

// Mapping pages for every call would cost more than the calls do.
void* Client::lend(size_t bytes) {
  static GuardedBuffer<std::byte> areas[kMostPointers] = {GuardedBuffer<std::byte>(kLargestBuffer),
                                                          GuardedBuffer<std::byte>(kLargestBuffer)};
  const std::span<std::byte> area = areas[lent_++];
  return (bytes > 0 && input.oneIn(8) ? area.first(bytes) : area.last(bytes)).data();
}

void* Client::keep(size_t bytes) {
  return kept_.emplace_back(allocateGuarded(bytes, input.oneIn(8) ? Guard::kBefore : Guard::kAfter)).get();
}

void Client::fill(void* memory, size_t bytes, GLenum type) {
  Input values = input.expand();
  const bool smallIntegers = values.oneIn(2);
  const size_t size = std::max<size_t>(typeBytes(type), 1);
  for (size_t offset = 0; offset + size <= bytes; offset += size) {
    std::byte* place = static_cast<std::byte*>(memory) + offset;
    if (type == GL_FLOAT) {
      store(place, values.number<GLfloat>());
    } else if (type == GL_DOUBLE) {
      store(place, values.real());
    } else {
      const uint32_t value = smallIntegers ? values.integer() : values.word();
      std::memcpy(place, &value, size);
    }
  }
}

void Client::refresh() {
  glGetIntegerv(GL_PACK_ROW_LENGTH, &pack.rowLength);
  glGetIntegerv(GL_PACK_SKIP_ROWS, &pack.skipRows);
  glGetIntegerv(GL_PACK_SKIP_PIXELS, &pack.skipPixels);
  glGetIntegerv(GL_PACK_ALIGNMENT, &pack.alignment);
  glGetIntegerv(GL_UNPACK_ROW_LENGTH, &unpack.rowLength);
  glGetIntegerv(GL_UNPACK_SKIP_ROWS, &unpack.skipRows);
  glGetIntegerv(GL_UNPACK_SKIP_PIXELS, &unpack.skipPixels);
  glGetIntegerv(GL_UNPACK_ALIGNMENT, &unpack.alignment);
  glGetIntegerv(GL_LIST_INDEX, &openList);
}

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
  const uint64_t pixelBits =
      type == GL_BITMAP ? 1 : 8 * typeBytes(type) * (isPacked(type) ? 1 : componentsOf(format));
  const auto bytesOf = [&](uint64_t pixels) { return (pixels * pixelBits + 7) / 8; };

  const uint64_t row = bytesOf(modes.rowLength > 0 ? modes.rowLength : width);
  const uint64_t pitch = (row + modes.alignment - 1) / modes.alignment * modes.alignment;
  const uint64_t rowsBefore = uint64_t(modes.skipRows) + height - 1;
  return rowsBefore * std::min(pitch, kLargestBuffer + 1) + bytesOf(uint64_t(modes.skipPixels) + width);
}
