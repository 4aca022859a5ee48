// Fills rectangles of a buffer with the processor. Rows may have any alignment, and nothing is read from
// them, since reading video memory is slow.
#pragma once

#include <cstddef>

#include "raster/buffers.h"

// Repeats a pattern of 1, 2, 3, 4 or 8 bytes along each of `rowCount` rows that start `stride` bytes apart.
void fillRows(GLubyte* first, size_t rowBytes, GLint rowCount, ptrdiff_t stride, const void* pattern,
              size_t patternBytes);

// Gives every element of a rectangle the same value, of the buffer's element size.
void fillElements(const GlBufferHeader& buffer, const GlRect& rect, const void* value);

// For elements of up to four bytes, which take the low bytes of the value.
inline void __glI386MemClear(const GlBufferHeader& buffer, const GlRect& rect, GLuint value) {
  fillElements(buffer, rect, &value);
}
