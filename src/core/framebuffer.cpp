// Binding a context's buffer records to a drawable, and following that drawable's size. Window
// coordinates start at the client area's corner within the buffers, so moving a window changes none.
#include "core/framebuffer.h"

#include "core/command.h"
#include "core/locks.h"
#include "fastraster/dither_tables.h"
#include "geometry/viewport.h"

namespace {

// Calls visit(record, the drawable's buffer, its GlBufferBits) for each buffer that the visual has.
template <class Visitor>
void forEachBuffer(GlContext* gc, Visitor visit) {
  GlDrawablePrivate& drawable = *gc->drawable;
  // The front buffer is visited unconditionally; the others depend on the modes, so visitors never
  // see a record that the visual lacks.
  visit(gc->frontBuffer, drawable.front, kFrontBufferBit);
  if (gc->modes.doubleBuffer) visit(gc->backBuffer, drawable.back, kBackBufferBit);
  if (gc->modes.haveAccum) visit(gc->accumBuffer, drawable.accum, kAccumBufferBit);
  if (gc->modes.haveDepth) visit(gc->depthBuffer, drawable.depth, kDepthBufferBit);
  if (gc->modes.haveStencil) visit(gc->stencilBuffer, drawable.stencil, kStencilBufferBit);
}

// The caller holds the drawable's lock.
void followDrawable(GlContext* gc) {
  GlDrawablePrivate* drawable = gc->drawable;
  GlWindow& window = gc->window;
  // Copied before drawableGetSize overwrites the size, because the raster position and the
  // orientation check below need the old geometry.
  const GlWindow before = window;

  GLint screenX, screenY;
  drawable->drawableGetSize(drawable, &screenX, &screenY, &window.width, &window.height);
  window.biasedX = kWindowBias + drawable->offsetX;
  window.biasedY = kWindowBias + drawable->offsetY;
  window.yInverted = drawable->topDown;
  window.yDirection = drawable->topDown ? -1 : 1;
  gc->buffers.chipFlags = drawable->changedBuffers;
  // The fast rasterizer's dither tables hang from the window's corner.
  __glFRTurnDitherTables(&gc->fastRaster, drawable->offsetX, drawable->offsetY);

  // Turning the y axis over affects more than the size does, so the whole state is validated
  // again.
  if (window.yInverted != before.yInverted) requestValidation(gc, kDirtyAll);
  // Has to follow the updates above, since it takes gc->window as the new geometry.
  __glRebaseRasterPos(gc, before);
}

// The window y of GL's y = 0.
double bottomEdge(const GlWindow& window) {
  // In a top-down window y = 0 lies at the far end of the height, less a small epsilon. The
  // subtraction is done in double so that the epsilon is not lost beside a large height.
  return window.biasedY + (window.yInverted ? window.height - double{kWindowEpsilon} : 0);
}

bool viewportInsideClipBox(const GlContext* gc) {
  const GlViewportState& viewport = gc->state.viewport;
  const GlWindow& window = gc->window;
  const GlRect& box = gc->transform.clipBox;
  // Widened to 64 bits so that extreme viewport origins plus a size do not overflow in the sums
  // below.
  const int64_t x = viewport.x, y = viewport.y;
  const int64_t x0 = window.biasedX + x;
  // A top-down window needs the viewport's upper edge: height 100, y 10 and viewport height 30
  // give 60.
  const int64_t y0 = window.biasedY + (window.yInverted ? window.height - y - viewport.height : y);
  return x0 >= box.x0 && x0 + viewport.width <= box.x1 && y0 >= box.y0 && y0 + viewport.height <= box.y1;
}

struct Extent {
  GLint start, length;
};

// Clips both ends separately. Start -5, length 20 and limit 10 give start 0 and length 10. A
// negative length, or a start beyond the limit, gives length 0, because the end is not allowed
// below `first`.
Extent clampExtent(GLint start, GLsizei length, GLint limit) {
  const GLint first = clampTo(start, 0, limit);
  return {first, clampTo(narrowToInt(int64_t{start} + length), first, limit) - first};
}

}  // namespace

void __glInitBuffer(GlBufferHeader* buffer, GlContext*) {
  *buffer = {};
  // Set after the record is cleared, which would otherwise wipe them. The optional free and resize
  // procedures are tested by their callers before use.
  buffer->makeCurrent = __glMakeCurrentBuffer;
  buffer->loseCurrent = __glLoseCurrentBuffer;
}

bool __glMakeCurrentBuffer(GlBufferHeader* buffer, GlDrawableBuffer* drawableBuffer, GlContext* gc) {
  buffer->gc = gc;
  buffer->drawableBuffer = drawableBuffer;
  return true;
}

void __glLoseCurrentBuffer(GlBufferHeader* buffer, GlContext*) {
  buffer->gc = nullptr;
  buffer->drawableBuffer = nullptr;
}

bool __glMakeCurrentBuffers(GlContext* gc) {
  // Comes before the lock is taken and the buffers are visited, as forEachBuffer dereferences
  // gc->drawable.
  gc->drawable = gc->imports.getDrawablePrivate(gc);
  gc->drawable->freePrivate = __glFreePrivate;

  const DrawableLock lock(gc);
  followDrawable(gc);
  bool bound = true;
  forEachBuffer(gc, [&](GlBufferHeader& buffer, GlDrawableBuffer& storage, GLuint) {
    // The &= does not short-circuit, so the remaining buffers are still bound after one fails; the
    // cleanup below then releases them all alike.
    bound &= buffer.makeCurrent(&buffer, &storage, gc);
  });
  if (!bound) __glLoseCurrentBuffers(gc);
  return bound;
}

void __glLoseCurrentBuffers(GlContext* gc) {
  const DrawableLock lock(gc);
  forEachBuffer(gc,
                [gc](GlBufferHeader& buffer, GlDrawableBuffer&, GLuint) { buffer.loseCurrent(&buffer, gc); });
  gc->drawable = nullptr;
}

void __glFreeBufData(GlContext* gc) {
  GlBufferHeader* const buffers[] = {&gc->frontBuffer, &gc->backBuffer, &gc->stencilBuffer, &gc->depthBuffer,
                                     &gc->accumBuffer};
  for (GlBufferHeader* buffer : buffers) {
    if (buffer->free) buffer->free(buffer, gc);
  }
}

// Installed as the drawable's freePrivate hook when a context is bound. It takes no context and so
// goes through all five buffers without asking the visual's modes.
void __glFreePrivate(GlDrawablePrivate* drawable) {
  GlDrawableBuffer* const buffers[] = {&drawable->front, &drawable->back, &drawable->accum, &drawable->depth,
                                       &drawable->stencil};
  for (GlDrawableBuffer* buffer : buffers) {
    if (buffer->coreFree) buffer->coreFree(buffer, drawable);
  }
  drawable->corePrivate = nullptr;
}

bool __glUpdateWindowSize(GlContext* gc) {
  const DrawableLock lock(gc);
  followDrawable(gc);

  const GLint x = gc->drawable->offsetX, y = gc->drawable->offsetY;
  bool resized = true;
  forEachBuffer(gc, [&](GlBufferHeader& buffer, GlDrawableBuffer&, GLuint bit) {
    // Each buffer that can resize is asked, even after an earlier failure, so one refusal does not
    // leave the rest at the old size.
    if (buffer.resize) resized &= buffer.resize(&buffer, x, y, gc->window.width, gc->window.height, bit);
  });
  gc->procs.computeClipBox(gc);
  return resized;
}

void __glRebaseRasterPos(GlContext* gc, const GlWindow& from) {
  const GlWindow& to = gc->window;
  GlCoord& position = gc->state.current.rasterPos.window;
  // The distance from the old bottom edge is what survives. If a top-down window grows from 100 to
  // 120 rows with its corner in place, y moves by 20; if the orientation changed, the distance
  // changes sign.
  const double y = position.y - bottomEdge(from);
  position.x += to.biasedX - from.biasedX;
  position.y = bottomEdge(to) + (to.yInverted == from.yInverted ? y : -y);
}

void __glCheckViewportInsideClipBox(GlContext* gc) {
  const bool inside = viewportInsideClipBox(gc);
  if (inside != gc->transform.viewportInsideClipBox) requestValidation(gc, kDirtyGeneric);
  gc->transform.viewportInsideClipBox = inside;
}

bool __glGenericApplyViewport(GlContext* gc) {
  // The order matters: the drawable is refreshed first, then the size and clip box follow it, and
  // only then can the viewport be compared with that box.
  gc->drawable->drawableUpdate(gc->drawable);
  if (!__glUpdateWindowSize(gc)) return false;
  __glUpdateViewport(gc);
  __glCheckViewportInsideClipBox(gc);
  return true;
}

bool __glTestOwnership(const GlContext* gc, GLint x, GLint y) {
  const GlDrawablePrivate& drawable = *gc->drawable;
  for (GLint i = 0; i < drawable.clipCount; ++i) {
    // The rectangles are shifted by the window's bias and offset into the coordinates of x and y.
    // With no rectangles the answer is false.
    if (drawable.clipRects[i].movedBy(gc->window.biasedX, gc->window.biasedY).contains(x, y)) return true;
  }
  return false;
}

void APIENTRY __glim_AddSwapHintRectWIN(GLint x, GLint y, GLsizei width, GLsizei height) {
  GlContext* gc = contextOutsideBegin();
  // On a single-buffered visual the hint is ignored without an error.
  if (!gc || !gc->modes.doubleBuffer) return;

  const DrawableLock lock(gc);
  const Extent across = clampExtent(x, width, gc->window.width);
  const Extent up = clampExtent(y, height, gc->window.height);
  if (!gc->drawable->addSwapHintRect(gc->drawable, across.start, up.start, across.length, up.length)) {
    __glSetError(GL_OUT_OF_MEMORY);
  }
}
