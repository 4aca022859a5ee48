// Clears a colour buffer: with the drawable's hardware fill where it has one, with memory fills where
// whole pixels are replaced, and otherwise through the fragment store.

#include "core/locks.h"
#include "raster/color_buffer.h"
#include "raster/color_pixel.h"
#include "raster/fragment.h"
#include "raster/memory_fill.h"

namespace {

// In colour-buffer units.
GlColor clearColor(const GlColorBuffer& buffer) {
  const GlColorBufferState& state = buffer.gc->state.colorBuffer;
  if (!buffer.gc->modes.rgbMode) return {GLfloat(wrapToUint(state.clearIndex) & buffer.redMax), 0, 0, 0};
  const GlColor& color = state.clearColor;
  return {color.r * buffer.scale.r, color.g * buffer.scale.g, color.b * buffer.scale.b,
          color.a * buffer.scale.a};
}

GLuint clearPixel(const GlColorBuffer& buffer) {
  const GlContextModes& modes = buffer.gc->modes;
  const GlColor color = clearColor(buffer);
  if (!modes.rgbMode) return wrapToUint(color.r);
  // The bias of 0.5 turns truncation into rounding: red 0.5 at 5 bits is 15.5, plus 0.5 is 16.
  return modes.alphaBits > 0 ? truncatedPixel<Channels::kRgba>(buffer, color, 0.5f)
                             : truncatedPixel<Channels::kRgb>(buffer, color, 0.5f);
}

void ClearRect(GlColorBuffer* buffer, GLint x0, GLint y0, GLint x1, GLint y1) {
  // Clearing ignores blending and the logic op but keeps the write masks, the dither and the
  // ownership test, which the store applies. The modes come back when `plain` goes out of scope.
  const SuspendedModes plain(buffer->gc, kModeBlend | kModeLogicOp);
  GlFragment fragment = {x0, y0, 0, clearColor(*buffer)};
  for (; fragment.y < y1; ++fragment.y) {
    for (fragment.x = x0; fragment.x < x1; ++fragment.x) buffer->store(buffer, &fragment);
  }
}

void __glI386ClearRectRGB(GlColorBuffer* buffer, GLint x0, GLint y0, GLint x1, GLint y1) {
  __glI386MemClear(*buffer, {x0, y0, x1, y1}, clearPixel(*buffer));
}

// Each row of the dither matrix fills every fourth row of the rectangle.
template <class Pixel>
void __glI386ClearRectRGB_Dither(GlColorBuffer* buffer, GLint x0, GLint y0, GLint x1, GLint y1) {
  const GlColor color = clearColor(*buffer);
  for (GLint y = y0; y < y1 && y < y0 + kDitherSize; ++y) {
    Pixel pattern[kDitherSize];
    for (GLint i = 0; i < kDitherSize; ++i) {
      // The pattern begins at x0, which need not be a multiple of four, so the matrix column is
      // taken from x0 + i.
      pattern[i] = Pixel(
          ditheredPixel(*buffer, color, __glFloatDitherTable[windowDitherIndex(buffer->gc, x0 + i, y)]));
    }
    // The row count rounds up, so that the first rows take any remainder. For a height of 10 the
    // four starting rows fill 3, 3, 2 and 2 rows; a height below 4 ends the loop early.
    fillRows(buffer->element(x0, y), (x1 - x0) * sizeof(Pixel), (y1 - y + kDitherSize - 1) / kDitherSize,
             kDitherSize * buffer->drawableBuffer->pitch, pattern, sizeof pattern);
  }
}

// Locks the one buffer, whatever the device makes of the surfaces.
class ClearLock {
 public:
  explicit ClearLock(const GlColorBuffer& buffer)
      : gc_(buffer.gc), drawableLock_(gc_), memory_(buffer.drawableBuffer) {
    if (memory_->lock) memory_->lock(memory_, gc_->drawable);
    if (gc_->procs.deviceLock) gc_->procs.deviceLock(gc_);
  }
  // Releases in the reverse order: device, memory, and then, as members are destroyed after this
  // body, the drawable lock.
  ~ClearLock() {
    if (gc_->procs.deviceUnlock) gc_->procs.deviceUnlock(gc_);
    if (memory_->unlock) memory_->unlock(memory_, gc_->drawable);
  }

 private:
  // Has to be declared before drawableLock_, whose initialiser reads it, since members are
  // initialised in declaration order.
  GlContext* gc_;
  DrawableLock drawableLock_;
  GlDrawableBuffer* memory_;
};

void Clear(GlColorBuffer* buffer) {
  GlContext* gc = buffer->gc;
  gc->procs.waitIdle(gc);
  const ClearLock lock(*buffer);
  const auto clear = [&](const GlRect& rect) {
    const GlRect r = rect.intersection(gc->transform.clipBox);
    if (!r.empty()) buffer->clearRect(buffer, r.x0, r.y0, r.x1, r.y1);
  };

  if (!gc->inMode(kModeDrawsFront)) return clear(gc->transform.clipBox);
  // The window's clip rectangles are moved to biased coordinates because clipBox, which cuts them,
  // is in those. With no rectangles, nothing is cleared.
  for (GLint i = 0; i < gc->drawable->clipCount; ++i) {
    clear(gc->drawable->clipRects[i].movedBy(gc->window.biasedX, gc->window.biasedY));
  }
}

void ClearFill(GlColorBuffer* buffer) {
  GlContext* gc = buffer->gc;
  const DrawableLock lock(gc);
  GlDrawableBuffer* memory = buffer->drawableBuffer;
  // Clear takes the drawable lock again while this one is held, so the lock has to nest.
  if (!memory->fill) return Clear(buffer);  // It has fallen back to plain memory since the pick.
  if (gc->transform.clipBox.empty()) return;

  // The front buffer's fill counts from the client area's corner, the back buffer's from its own.
  const bool front = buffer == &gc->frontBuffer;
  const GlRect box = gc->transform.clipBox.movedBy(front ? -gc->window.biasedX : -kWindowBias,
                                                   front ? -gc->window.biasedY : -kWindowBias);
  memory->fill(memory, gc->drawable, clearPixel(*buffer), box.x0, box.y0, box.x1 - box.x0, box.y1 - box.y0);
}

}  // namespace

void pickColorClear(const GlContext* gc, GlColorBuffer* buffer) {
  const GlDrawableBuffer& memory = *buffer->drawableBuffer;
  const bool wholePixels = buffer->preservedMask == 0;
  // A fill writes one value over whole pixels, so any preserved bit rules it out. clearRect is
  // picked as well, since ClearFill may fall back to Clear.
  buffer->clear = wholePixels && memory.fill ? ClearFill : Clear;

  // GL_NONE arrives here too, with all bits preserved, and the null store then writes nothing.
  if (!wholePixels) {
    buffer->clearRect = ClearRect;
  } else if (!gc->modes.rgbMode || !gc->inMode(kModeDither)) {
    buffer->clearRect = __glI386ClearRectRGB;
  } else {
    buffer->clearRect = memory.elementSize == 1 ? __glI386ClearRectRGB_Dither<GLubyte>
                                                : __glI386ClearRectRGB_Dither<GLushort>;
  }
}
