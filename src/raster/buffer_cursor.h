// Cursors that follow a span's or a line's fragments through a buffer, so that one loop serves both.
// Addresses stay integers until a live fragment uses them: clipped fragments lie outside the buffer.
#pragma once

#include "core/context.h"
#include "raster/fraction.h"

class SpanCursor {
 public:
  static SpanCursor inDepth(const GlContext* gc) { return {gc->depthBuffer, gc->polygon.span.depthAddress}; }
  static SpanCursor inStencil(const GlContext* gc) {
    return {gc->stencilBuffer, gc->polygon.span.stencilAddress};
  }

  SpanCursor() = default;
  SpanCursor(const GlBufferHeader& buffer, uintptr_t address)
      : address_(address), size_(buffer.drawableBuffer->elementSize) {}

  GLubyte* get() const { return reinterpret_cast<GLubyte*>(address_); }
  void step() { address_ += size_; }

 private:
  uintptr_t address_ = 0;
  GLint size_ = 0;
};

class LineCursor {
 public:
  static LineCursor inDepth(const GlContext* gc) { return {gc->depthBuffer, gc->line.walker}; }
  static LineCursor inStencil(const GlContext* gc) { return {gc->stencilBuffer, gc->line.walker}; }

  LineCursor() = default;
  LineCursor(const GlBufferHeader& buffer, const GlLineWalker& walker)
      : address_(buffer.address(walker.x, walker.y)),
        little_(buffer.distance(walker.xLittle, walker.yLittle)),
        big_(buffer.distance(walker.xBig, walker.yBig)),
        fraction_(walker.fraction),
        increment_(walker.increment) {}

  GLubyte* get() const { return reinterpret_cast<GLubyte*>(address_); }
  void step() { address_ += stepFraction(fraction_, increment_) ? big_ : little_; }

 private:
  uintptr_t address_ = 0, little_ = 0, big_ = 0;
  GLuint fraction_ = 0, increment_ = 0;
};
