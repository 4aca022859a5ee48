// Guarded client memory, and the pixel-store state that the sizes of images depend on.
#include "client.h"

#include <algorithm>
#include <cstring>

#include "sizes.h"
#include "support/guarded_buffer.h"

namespace {

// Lends short-lived buffers for one command, keeps longer-lived ones for vertex arrays, fills
// either with numbers, and mirrors the GL state that image sizes depend on. Loans come from two
// fixed areas counted by lent_, so a command may borrow at most twice before reclaim().
constexpr int kMostPointers = 2;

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
  // Ending at the end of the area makes an overrun fault; one loan in eight starts at its
  // beginning instead, to catch underruns. An empty loan points just past the end.
  return (bytes > 0 && input.oneIn(8) ? area.first(bytes) : area.last(bytes)).data();
}

void* Client::keep(size_t bytes) {
  return kept_.emplace_back(allocateGuarded(bytes, input.oneIn(8) ? Guard::kBefore : Guard::kAfter)).get();
}

void Client::fill(void* memory, size_t bytes, GLenum type) {
  Input values = input.expand();
  const bool smallIntegers = values.oneIn(2);
  // A type of unknown size counts as one byte, or the loop would never advance. A tail shorter
  // than one element stays untouched.
  const size_t size = std::max<size_t>(typeBytes(type), 1);
  for (size_t offset = 0; offset + size <= bytes; offset += size) {
    std::byte* place = static_cast<std::byte*>(memory) + offset;
    if (type == GL_FLOAT) {
      store(place, values.number<GLfloat>());
    } else if (type == GL_DOUBLE) {
      store(place, values.real());
    } else {
      // The copy takes the low bytes of the value, as x86 is little-endian.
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
