// The depth stages of the span and line pipelines, with the stencil operations that follow from their
// outcome and the clamping that polygon offset needs.

#include "raster/buffer_cursor.h"
#include "raster/depth_buffer.h"
#include "raster/depth_test.h"
#include "raster/pipeline.h"

namespace {

// Truncated steps can carry a depth a little past either end of its range, where it would wrap or spill
// into the epoch. Gives the end that is nearer modulo 2^32.
constexpr GLuint limitDepth(GLuint z, GLuint maximum) {
  if (z <= maximum) return z;
  return z - maximum < 0u - z ? maximum : 0;
}

// Tests consecutive ranges of a span's fragments.
template <class Cursor, bool kStippled, bool kStencil>
class DepthTester {
 public:
  explicit DepthTester(GlContext* gc) : gc_(gc), span_(gc->polygon.span), depth_(Cursor::inDepth(gc)) {
    if constexpr (kStencil) stencil_ = Cursor::inStencil(gc);
  }

  void testInterpolated(GLint first, GLint end) {
    test(first, end, span_.z, span_.zStep, gc_->procs.depthTestPixel);
  }

  // Nothing is beyond the far end, and so a clamp there need not look at the buffer.
  void testClamped(GLint first, GLint end, GLuint z) {
    const bool hopeless = gc_->depthBuffer.effectiveFunc == (z == 0 ? GL_GREATER : GL_LESS);
    test(first, end, z, 0, hopeless ? __glCDTPixel[0] : gc_->procs.depthTestPixel);
  }

  bool finish() { return finishStage<kStippled>(span_, survivors_); }

 private:
  // The step loses its low bits to the format's shift, so z starts afresh with every mask word.
  void test(GLint first, GLint end, GLuint z0, int64_t zStep, GlDepthTestProc testPixel) {
    const GlDepthPrivate format = depthPrivate(gc_->depthBuffer);
    const GLuint maximum = gc_->depthBuffer.maximum;
    const auto valueStep = static_cast<GLuint>(zStep >> format.shift);

    for (GLint i = first; i < end; i = maskWordEnd(i, end)) {
      GLuint value = limitDepth(z0 + i * static_cast<GLuint>(zStep), maximum) >> format.shift;
      survivors_ += siftFragments<kStippled>(
          span_, i, maskWordEnd(i, end),
          [&](GLint) {
            const GLuint word = format.epochBase + limitDepth(value, maximum >> format.shift);
            return updateStencil(testPixel(word, depth_.get()));
          },
          [&] {
            value += valueStep;
            depth_.step();
            if constexpr (kStencil) stencil_.step();
          });
    }
  }

  bool updateStencil(bool passed) {
    if constexpr (kStencil) {
      const GlStencilBuffer& tables = gc_->stencilBuffer;
      GLubyte& stored = *stencil_.get();
      stored = (passed ? tables.depthPassTable : tables.depthFailTable)[stored];
    }
    return passed;
  }

  GlContext* gc_;
  GlSpanState& span_;
  Cursor depth_, stencil_;
  GLint survivors_ = 0;
};

template <class Cursor, bool kStippled, bool kStencil>
bool __glDepthTest(GlContext* gc) {
  DepthTester<Cursor, kStippled, kStencil> tester(gc);
  tester.testInterpolated(0, gc->polygon.span.length);
  return tester.finish();
}

// The span falls into the fragments before z enters the depth range, those within, and those after.
template <bool kStippled, bool kStencil>
bool __glDepthTestOffsetSpan(GlContext* gc) {
  const GlSpanOffset& offset = gc->polygon.span.offset;
  const GLint length = gc->polygon.span.length;
  const auto count = [](GLdouble fragments, GLint limit) {
    return clampTo(saturateToInt(fragments), 0, limit);
  };
  const GLint exit = offset.remainingCount > 0 ? length - count(length - offset.remainingCount, length) : 0;
  const GLint entry = count(offset.remainingCount - offset.fullRangeCount + 1, exit);

  DepthTester<SpanCursor, kStippled, kStencil> tester(gc);
  tester.testClamped(0, entry, offset.firstClamp);
  tester.testInterpolated(entry, exit);
  tester.testClamped(exit, length, offset.secondClamp);
  return tester.finish();
}

// Stenciling without a depth test: every fragment counts as having passed it.
template <class Cursor, bool kStippled>
bool __glDepthPass(GlContext* gc) {
  const GLubyte* table = gc->stencilBuffer.depthPassTable;
  Cursor stencil = Cursor::inStencil(gc);
  visitFragments<kStippled>(
      gc->polygon.span, [&](GLint) { *stencil.get() = table[*stencil.get()]; }, [&] { stencil.step(); });
  return false;
}

// Both indexed by whether the stencil test is on.
template <class Cursor>
constexpr GlStage kDepthStages[2] = {
    {__glDepthTest<Cursor, false, false>, __glDepthTest<Cursor, true, false>},
    {__glDepthTest<Cursor, false, true>, __glDepthTest<Cursor, true, true>}};

constexpr GlStage kOffsetStages[2] = {
    {__glDepthTestOffsetSpan<false, false>, __glDepthTestOffsetSpan<true, false>},
    {__glDepthTestOffsetSpan<false, true>, __glDepthTestOffsetSpan<true, true>}};

template <class Cursor>
GlStage depthStage(const GlContext* gc) {
  if (!gc->inMode(kModeDepthTest)) return {__glDepthPass<Cursor, false>, __glDepthPass<Cursor, true>};
  return kDepthStages<Cursor>[gc->inMode(kModeStencilTest)];
}

}  // namespace

GlStage depthSpanStage(const GlContext* gc) {
  if (gc->inMode(kModePolygonOffset)) return kOffsetStages[gc->inMode(kModeStencilTest)];
  return depthStage<SpanCursor>(gc);
}

GlStage depthLineStage(const GlContext* gc) { return depthStage<LineCursor>(gc); }
