// Updates and frees the buffers of a drawable, of whatever kind they are.

#include "icd/buffer_set.h"

#include <bit>

#include "icd/context_list.h"
#include "icd/drawable.h"

namespace {

// Window coordinates have 16 bits. With the limit, no size derived from one can overflow an int.
constexpr int kMaxBufferExtent = 1 << 15;

// Never read for its contents. Drawing starts in the middle: while the screen is in another mode, the front
// buffer's elements are the screen's, and spans that step by the visual's pixels run either way from their
// start, by up to a row of 4-byte elements and a little.
alignas(16) uint32_t discardedRow[2 * kMaxBufferExtent + 64];

struct BufferSlot {
  GlDrawableBuffer GlDrawablePrivate::*buffer;
  GlBufferBits bit;
};

// A buffer that the visual lacks has no procedures.
constexpr BufferSlot kSlots[] = {
    {&GlDrawablePrivate::front, kFrontBufferBit},     {&GlDrawablePrivate::back, kBackBufferBit},
    {&GlDrawablePrivate::accum, kAccumBufferBit},     {&GlDrawablePrivate::depth, kDepthBufferBit},
    {&GlDrawablePrivate::stencil, kStencilBufferBit},
};

bool updateSlot(const BufferSlot& slot, GlDrawablePrivate* view, int x, int y, int width, int height) {
  GlDrawableBuffer* buffer = &(view->*slot.buffer);
  if (!buffer->update) return true;

  const GlBufferUpdate result = buffer->update(buffer, x, y, width, height, view, slot.bit);
  view->changedBuffers &= ~slot.bit;
  if (result == kBufferUpdated) view->changedBuffers |= slot.bit;
  return result != kBufferUpdateFailed;
}

}  // namespace

bool __wglUpdateBuffers(GlDrawablePrivate* view, int x, int y, int width, int height) {
  if (width < 0 || width > kMaxBufferExtent || height < 0 || height > kMaxBufferExtent) return false;

  const DrawableGuard guard(view->mutex);
  for (const BufferSlot& slot : kSlots) {
    if (!updateSlot(slot, view, x, y, width, height)) return false;
  }
  return true;
}

void recreateBuffer(GlDrawableBuffer* buffer, GlDrawablePrivate* view) {
  WglDrawablePrivate* drawable = view->owner;
  // The surface stays lost then. A context that was told of it would lock it, and be told again without end.
  if (!drawable->buffersValid) return;

  for (const BufferSlot& slot : kSlots) {
    if (&(view->*slot.buffer) != buffer) continue;
    drawable->buffersValid =
        updateSlot(slot, view, view->bufferX, view->bufferY, view->bufferWidth, view->bufferHeight);
  }
  markContexts(drawable, kMarkSizeChanged);
}

void __wglFreeBuffers(WglDrawablePrivate* drawable) {
  GlDrawablePrivate* view = &drawable->view;
  const DrawableGuard guard(view->mutex);
  for (const BufferSlot& slot : kSlots) {
    GlDrawableBuffer* buffer = &(view->*slot.buffer);
    if (buffer->free) buffer->free(buffer, view);
  }
}

void resetBuffer(GlDrawableBuffer* buffer, GlDrawablePrivate* view, int elementBits) {
  GlDrawableBuffer fresh = {};
  fresh.coreFree = buffer->coreFree;
  fresh.coreData = buffer->coreData;
  fresh.init = buffer->init;
  fresh.fallbackInit = buffer->fallbackInit;
  *buffer = fresh;
  setElementFormat(buffer, view, elementBits);
  discardDrawing(buffer);
}

void setElementFormat(GlDrawableBuffer* buffer, const GlDrawablePrivate* view, int elementBits) {
  const int depthSize = elementBits <= 16 ? sizeof(GLushort) : sizeof(GLuint);
  buffer->elementBits = elementBits;
  buffer->elementSize = buffer == &view->depth ? depthSize : bytesFor(elementBits);
  buffer->elementShift = std::bit_width(static_cast<unsigned>(buffer->elementSize)) - 1;
}

void setRows(GlDrawableBuffer* buffer, uintptr_t base, int pitch) {
  buffer->base = base;
  buffer->pitch = pitch;
  buffer->outerWidth = pitch / buffer->elementSize;
}

void discardDrawing(GlDrawableBuffer* buffer) {
  buffer->base = reinterpret_cast<uintptr_t>(discardedRow + kMaxBufferExtent);
  buffer->pitch = buffer->outerWidth = 0;
}
