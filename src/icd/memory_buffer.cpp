// Plain memory buffers. They need no lock and offer no fill.

#include "icd/memory_buffer.h"

#include "base/checked_size.h"
#include "icd/buffer_set.h"
#include "icd/log.h"

namespace {

// Backs a drawable buffer with one heap block whose rows start on a cache line. __wglInitMem
// installs the two hooks; Update then allocates or resizes the block, and Free returns it. The
// handle keeps the block's own address, since the aligned row address may differ from it.
constexpr int kCacheLine = 32;

// Whole cache lines, with at least one element to spare. Three-byte elements make do with whole words.
int rowElements(int width, int elementSize) {
  // Four-byte elements go 8 to a line, so a width of 10 gives 8 + 8 = 16, and 16 gives 24.
  // Three-byte ones take steps of 10: a width of 100 gives 110, rounded up to 112, or 336 bytes.
  const int perLine = kCacheLine / elementSize;
  const int elements = (width & -perLine) + perLine;
  return elementSize == 3 ? roundUp(elements, 4) : elements;
}

GlBufferUpdate Update(GlDrawableBuffer* buffer, GLint, GLint, GLint width, GLint height,
                      GlDrawablePrivate* view, GLuint) {
  const int pitch = rowElements(width, buffer->elementSize) * buffer->elementSize;
  const CheckedSize size = CheckedSize(pitch) * height;
  // The 31 extra bytes leave room to align the first row. They also keep the request above zero
  // when the height is 0.
  const size_t blockSize = (size + (kCacheLine - 1)).value();

  void* block = buffer->handle ? view->realloc(buffer->handle, blockSize) : view->malloc(blockSize);
  if (!block) {
    __wglError(buffer->handle ? "Mem: Update: Realloc failed" : "Mem: Update: Malloc failed");
    return kBufferUpdateFailed;
  }

  // Set only after the allocation succeeded, so a failure leaves the record describing the old
  // block.
  buffer->handle = block;
  buffer->size = size.value();
  buffer->width = width;
  buffer->height = height;
  setRows(buffer, (reinterpret_cast<uintptr_t>(block) + kCacheLine - 1) & -kCacheLine, pitch);
  return kBufferUpdated;
}

void Free(GlDrawableBuffer* buffer, GlDrawablePrivate* view) {
  view->free(buffer->handle);
  // Null makes a later Update allocate afresh.
  buffer->handle = nullptr;
}

}  // namespace

void __wglInitMem(GlDrawableBuffer* buffer, GlDrawablePrivate* view, GLint elementBits) {
  resetBuffer(buffer, view, elementBits);
  buffer->update = Update;
  buffer->free = Free;
}
