// Fills by way of memset and memcpy, which know the processor's widest stores. A short pattern is first
// repeated through a block that stays in the cache.

#include "raster/memory_fill.h"

#include <cstring>

namespace {

// A multiple of every pattern's size, and less than a page of stack.
constexpr size_t kBlockBytes = 3072;

constexpr size_t smaller(size_t a, size_t b) { return a < b ? a : b; }

bool allBytesEqual(const GLubyte* bytes, size_t count) {
  return std::memcmp(bytes, bytes + 1, count - 1) == 0;
}

void repeatPattern(GLubyte* block, size_t blockBytes, const GLubyte* pattern, size_t patternBytes) {
  std::memcpy(block, pattern, patternBytes);
  for (size_t filled = patternBytes; filled < blockBytes; filled *= 2) {
    std::memcpy(block + filled, block, smaller(filled, blockBytes - filled));
  }
}

}  // namespace

void fillRows(GLubyte* first, size_t rowBytes, GLint rows, ptrdiff_t stride, const void* pattern,
              size_t patternBytes) {
  if (stride == ptrdiff_t(rowBytes) && rowBytes % patternBytes == 0) {
    rowBytes *= rows;
    rows = 1;
  }

  const auto* bytes = static_cast<const GLubyte*>(pattern);
  if (allBytesEqual(bytes, patternBytes)) {
    for (GLint row = 0; row < rows; ++row) std::memset(first + row * stride, bytes[0], rowBytes);
    return;
  }

  alignas(4) GLubyte block[kBlockBytes];
  repeatPattern(block, smaller(rowBytes, kBlockBytes), bytes, patternBytes);
  for (GLint row = 0; row < rows; ++row) {
    for (size_t done = 0; done < rowBytes; done += kBlockBytes) {
      std::memcpy(first + row * stride + done, block, smaller(rowBytes - done, kBlockBytes));
    }
  }
}

void fillElements(const GlBufferHeader& buffer, const GlRect& rect, const void* value) {
  if (rect.empty()) return;
  const GLint size = buffer.drawableBuffer->elementSize;
  fillRows(buffer.element(rect.x0, rect.y0), (rect.x1 - rect.x0) * size, rect.y1 - rect.y0,
           buffer.drawableBuffer->pitch, value, size);
}
