// Fills at the speed of memset. A pattern that repeats within a word is stored with the string instruction;
// any other is first repeated through a block that stays in the cache, and copied from there.

#include "raster/memory_fill.h"

#include <cstring>

namespace {

// A multiple of every pattern's size.
constexpr size_t kBlockBytes = 12 * 1024;

// Describes the target as equal rows; fillRows may pass adjacent rows as one long row.
struct Rows {
  GLubyte* first;
  size_t bytes;
  GLint count;
  ptrdiff_t stride;

  GLubyte* operator[](GLint row) const { return first + row * stride; }
};

constexpr size_t smaller(size_t a, size_t b) { return a < b ? a : b; }

// Doubles the filled part until the block is full. For 3 bytes in a block of 8 it copies 3, 3 and
// then 2. Source and target never overlap, and the block must hold at least one whole pattern.
void repeatPattern(void* block, size_t blockBytes, const void* pattern, size_t patternBytes) {
  std::memcpy(block, pattern, patternBytes);
  for (size_t filled = patternBytes; filled < blockBytes; filled *= 2) {
    std::memcpy(static_cast<GLubyte*>(block) + filled, block, smaller(filled, blockBytes - filled));
  }
}

void fillWithByte(const Rows& rows, GLubyte byte) {
  for (GLint row = 0; row < rows.count; ++row) std::memset(rows[row], byte, rows.bytes);
}

void fillWithWord(const Rows& rows, const void* pattern, size_t patternBytes) {
  GLuint word;
  repeatPattern(&word, sizeof word, pattern, patternBytes);
  for (GLint row = 0; row < rows.count; ++row) {
    GLubyte* next = rows[row];
    size_t words = rows.bytes / sizeof word;
    // The instruction advances `next` past the words it stores, which is where the tail belongs. A
    // row of 10 bytes takes two words and a tail of 2 bytes.
    asm volatile("rep stosl" : "+D"(next), "+c"(words) : "a"(word) : "memory");
    std::memcpy(next, &word, rows.bytes % sizeof word);
  }
}

void fillFromBlock(const Rows& rows, const void* pattern, size_t patternBytes) {
  alignas(64) GLubyte block[kBlockBytes];
  // A short row needs only part of the block; the rest stays unset and is not read.
  repeatPattern(block, smaller(rows.bytes, kBlockBytes), pattern, patternBytes);
  for (GLint row = 0; row < rows.count; ++row) {
    // The block holds whole patterns, so each copy starts in step with the pattern. A row of 30000
    // bytes takes two copies of 12288 and one of 5424.
    for (size_t done = 0; done < rows.bytes; done += kBlockBytes) {
      std::memcpy(rows[row] + done, block, smaller(rows.bytes - done, kBlockBytes));
    }
  }
}

}  // namespace

void fillRows(GLubyte* first, size_t rowBytes, GLint rowCount, ptrdiff_t stride, const void* pattern,
              size_t patternBytes) {
  // Every row starts with the pattern's first byte. Adjacent rows of 8 bytes with a 3-byte pattern
  // cannot be joined, because the second would start at the pattern's third byte.
  const bool oneRun = stride == ptrdiff_t(rowBytes) && rowBytes % patternBytes == 0;
  const Rows rows = oneRun ? Rows{first, rowBytes * rowCount, 1, 0} : Rows{first, rowBytes, rowCount, stride};

  const auto* bytes = static_cast<const GLubyte*>(pattern);
  // Comparing the pattern with itself one byte on shows whether all its bytes are equal. A single
  // byte compares nothing and always qualifies.
  if (std::memcmp(bytes, bytes + 1, patternBytes - 1) == 0) return fillWithByte(rows, bytes[0]);
  // True for 2 and 4 bytes. Patterns of 3 and 8 do not fit evenly into a word and go through the
  // block.
  if (sizeof(GLuint) % patternBytes == 0) return fillWithWord(rows, pattern, patternBytes);
  fillFromBlock(rows, pattern, patternBytes);
}

void fillElements(const GlBufferHeader& buffer, const GlRect& rect, const void* value) {
  if (rect.empty()) return;
  const GLint size = buffer.drawableBuffer->elementSize;
  // The right and bottom limits are exclusive, and `value` must point to at least one element's
  // bytes.
  fillRows(buffer.element(rect.x0, rect.y0), (rect.x1 - rect.x0) * size, rect.y1 - rect.y0,
           buffer.drawableBuffer->pitch, value, size);
}
