// The depth stages of the span and line pipelines, with the stencil operations that follow from their
// outcome and the clamping that polygon offset needs.

#include "raster/buffer_cursor.h"
#include "raster/depth_buffer.h"
#include "raster/depth_test.h"
#include "raster/pipeline.h"

namespace {

// Whether every fragment's z lies in [0, maximum]: both ends do, and the step is too short for a span to
// wrap round the whole part in between.
constexpr bool staysInRange(GlFixedDepth first, GlFixedDepth last, GlFixedDepth step, GLuint maximum) {
  constexpr int kSpanLengthBits = 11;
  static_assert(kMaxSpanLength <= 1 << kSpanLengthBits);
  constexpr int64_t kLongestStep = int64_t{1}
                                   << (kFixedDepthWholeBits - 1 - kSpanLengthBits + kFixedDepthFractionBits);
  const auto signedStep = static_cast<int64_t>(step);
  return (first >> kFixedDepthFractionBits) <= maximum && (last >> kFixedDepthFractionBits) <= maximum &&
         signedStep < kLongestStep && signedStep > -kLongestStep;
}

// z in the buffer's words, 32.32 with the epoch added, for fragments that keep to the depth range: a word
// is the high half, and the next costs one addition. The bits that a format shifts away and the fraction
// of a unit fit in the low half together, so the words are exactly those that the whole part gives.
class WordWalk {
 public:
  WordWalk(GlFixedDepth z, GlFixedDepth step, const GlDepthPrivate& format)
      : word_((z << widening(format)) + (GlFixedDepth{format.epochBase} << 32)),
        step_(step << widening(format)) {}

  GLuint word() const { return static_cast<GLuint>(word_ >> 32); }
  void step() { word_ += step_; }

 private:
  static_assert(kFixedDepthFractionBits + 16 <= 32, "The 16-bit format shifts 16 bits away.");
  static constexpr GLint widening(const GlDepthPrivate& format) {
    return 32 - kFixedDepthFractionBits - format.shift;
  }

  GlFixedDepth word_, step_;
};

// z in depth-buffer units, limited to the range at each fragment.
class LimitedWalk {
 public:
  LimitedWalk(GlFixedDepth z, GlFixedDepth step, const GlDepthPrivate& format, GLuint maximum)
      : z_(z), step_(step), format_(format), maximum_(maximum) {}

  GLuint word() const { return format_.word(wholeDepth(z_, maximum_)); }
  void step() { z_ += step_; }

 private:
  GlFixedDepth z_;
  const GlFixedDepth step_;
  const GlDepthPrivate format_;
  const GLuint maximum_;
};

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
    test(first, end, GlFixedDepth{z} << kFixedDepthFractionBits, 0,
         hopeless ? __glCDTPixel[0] : gc_->procs.depthTestPixel);
  }

  bool finish() { return finishStage<kStippled>(span_, survivors_); }

 private:
  // z steps with its fraction, and each fragment takes its word from it: a step shifted or truncated once
  // would lose its fraction of a stored step at every fragment, and fall off the plane.
  void test(GLint first, GLint end, GlFixedDepth z0, GlFixedDepth step, GlDepthTestProc testPixel) {
    if (first >= end) return;
    const GlDepthPrivate format = depthPrivate(gc_->depthBuffer);
    const GLuint maximum = gc_->depthBuffer.maximum;
    const GlFixedDepth z = depthAfter(z0, step, first);
    const GlFixedDepth last = depthAfter(z, step, end - 1 - first);
    if (staysInRange(z, last, step, maximum)) {
      sift(first, end, testPixel, WordWalk(z, step, format));
    } else {
      sift(first, end, testPixel, LimitedWalk(z, step, format, maximum));
    }
  }

  template <class Walk>
  void sift(GLint first, GLint end, GlDepthTestProc testPixel, Walk walk) {
    survivors_ += siftFragments<kStippled>(
        span_, first, end, [&](GLint) { return updateStencil(testPixel(walk.word(), depth_.get())); },
        [&] {
          walk.step();
          depth_.step();
          if constexpr (kStencil) stencil_.step();
        });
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
