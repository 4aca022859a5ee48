// Runs a span through its stages, and supplies the stages that need no buffer: the clip in x, polygon
// stipple, shading, texturing and the alpha test.

#include <bit>

#include "raster/fragment_operations.h"
#include "raster/pipeline.h"

// Runs the stages from first to end - 1 twice, with span.colorBuffer as the only intended
// difference. Stages may overwrite span.colors and clear mask bits as they go, so both are copied
// beforehand and put back in between. The copies are sized by span.length, so these stages must
// leave the length alone.
void StageList::runForBothBuffers(GLint first, GLint end, Survivors survivors) const {
  GlSpanState& span = gc_->polygon.span;
  const size_t colorBytes = span.length * sizeof(GlColor);
  const SavedMask mask(span);
  __builtin_memcpy(span.savedColors, span.colors, colorBytes);
  span.colorBuffer = &gc_->frontBuffer;
  run(first, end, survivors);

  // Without this, a fragment removed in the front buffer's run would also be missing from the back
  // buffer.
  mask.restore();
  __builtin_memcpy(span.colors, span.savedColors, colorBytes);
  span.colorBuffer = &gc_->backBuffer;
  run(first, end, survivors);
}

void __glProcessSpan(GlContext* gc) {
  // StageList::run reads done when a plain stage answers true, to tell an empty span from a masked
  // one. A value left over from the last span would end this one early.
  gc->polygon.span.done = false;
  StageList::forSpans(gc).run(0, gc->procs.spanProcCount, Survivors::kAll);
}

void __glProcessReplicateSpan(GlContext* gc) {
  const StageList stages = StageList::forSpans(gc);
  const GLint split = gc->procs.spanReplicateSplit;
  gc->polygon.span.done = false;
  const Survivors survivors = stages.run(0, split, Survivors::kAll);
  // The survivors are handed on, so that the second part starts with the stippled forms if the
  // first part has already made a mask.
  if (survivors != Survivors::kNone) stages.runForBothBuffers(split, gc->procs.spanProcCount, survivors);
}

// The span keeps its x, so that the start values stay good: fragments left of the box are merely dead.
bool __glClipSpan(GlContext* gc) {
  GlSpanState& span = gc->polygon.span;
  const GlRect& box = gc->transform.clipBox;
  if (span.x + span.length <= box.x0 || span.x >= box.x1 || box.empty()) {
    span.done = true;
    return true;
  }
  // The right end needs no mask, since a shorter length drops its fragments. Only the left end has
  // to be masked.
  if (span.x + span.length > box.x1) span.length = box.x1 - span.x;
  if (span.x >= box.x0) return false;

  // Fragment 0 has a word's highest bit, so dead fragments on the left take the high bits. With 32
  // fragments to a word and a span starting 40 pixels left of the box, word 0 has 40 dead, clamped
  // to 32, and keeps nothing. Word 1 has 8 and keeps its low 24 bits. Words are overwritten, not
  // combined, so an earlier mask would be lost.
  for (GLint word = 0; word < maskWordCount(span.length); ++word) {
    const GLint dead = box.x0 - span.x - word * kFragmentsPerMaskWord;
    span.mask[word] = lowBitsMask(kFragmentsPerMaskWord - clampTo(dead, 0, kFragmentsPerMaskWord));
  }
  return true;
}

namespace {

template <bool kStippled>
bool __glStippleSpan(GlContext* gc) {
  GlSpanState& span = gc->polygon.span;
  // Turns the row until the bit for pixel span.x is the highest, where fragment 0 has its mask
  // bit. For span.x = 35 and a 32-pixel pattern that is a turn by 3. A negative remainder turns it
  // the other way, which keeps the phase for spans starting left of 0.
  const GLuint pattern = std::rotl(polygonStippleRow(gc, span.y), span.x % kPolygonStippleSize);
  if (pattern == 0) {
    span.done = true;
    return true;
  }
  for (GLint word = 0; word < maskWordCount(span.length); ++word) {
    // The plain form must write the whole word, because nothing has set the mask yet.
    span.mask[word] = kStippled ? span.mask[word] & pattern : pattern;
  }
  // In plain form true announces the new mask. In stippled form it would mean that nothing is
  // left, so false lets the span go on.
  return !kStippled;
}

// Shading fills in dead fragments too, which is cheaper than looking at the mask.
bool __glShadeRGBASpan(GlContext* gc) {
  GlSpanState& span = gc->polygon.span;
  const GlColor step = span.dx.color;
  GlColor color = span.start.color;
  for (GLint i = 0; i < span.length; ++i) {
    span.colors[i] = color;
    color = {color.r + step.r, color.g + step.g, color.b + step.b, color.a + step.a};
  }
  return false;
}

bool __glShadeCISpan(GlContext* gc) {
  GlSpanState& span = gc->polygon.span;
  const GLfloat step = span.dx.color.r;
  GLfloat index = span.start.color.r;
  // A colour index travels in r alone, and the other components are left as they were.
  for (GLint i = 0; i < span.length; ++i, index += step) span.colors[i].r = index;
  return false;
}

bool __glFlatRGBASpan(GlContext* gc) {
  GlSpanState& span = gc->polygon.span;
  const GlColor color = span.start.color;
  for (GLint i = 0; i < span.length; ++i) span.colors[i] = color;
  return false;
}

bool __glFlatCISpan(GlContext* gc) {
  GlSpanState& span = gc->polygon.span;
  const GLfloat index = span.start.color.r;
  for (GLint i = 0; i < span.length; ++i) span.colors[i].r = index;
  return false;
}

template <bool kStippled, bool kPolygon>
bool __glTextureSpan(GlContext* gc) {
  GlSpanState& span = gc->polygon.span;
  const GlInterpolants& step = span.dx;
  GlInterpolants at = span.start;
  visitFragments<kStippled>(
      span, [&](GLint i) { (kPolygon ? applyPolygonTexture : applyLineTexture)(gc, &span.colors[i], at); },
      [&] {
        // Stepped after dead fragments too, so that the coordinates still belong to fragment i
        // after a gap in the mask.
        at.s += step.s;
        at.t += step.t;
        at.q += step.q;
      });
  return false;
}

// Reads the alpha stored in span.colors, so it has to follow the stages that write the colours.
// Nothing is interpolated here, hence the empty step.
template <bool kStippled>
bool __glAlphaTestSpan(GlContext* gc) {
  GlSpanState& span = gc->polygon.span;
  return siftSpan<kStippled>(
      span, [&](GLint i) { return passesAlphaTest(gc, span.colors[i].a); }, [] {});
}

}  // namespace

constinit const GlStage kStippleSpanStage = {__glStippleSpan<false>, __glStippleSpan<true>};
constinit const GlStage kTextureSpanStage = {__glTextureSpan<false, true>, __glTextureSpan<true, true>};
constinit const GlStage kTextureLineStage = {__glTextureSpan<false, false>, __glTextureSpan<true, false>};
constinit const GlStage kAlphaTestStage = {__glAlphaTestSpan<false>, __glAlphaTestSpan<true>};

GlStage shadeStage(const GlContext* gc) {
  // Indexed by RGB mode, then by interpolation.
  static constexpr GlSpanProc kShaders[2][2] = {{__glFlatCISpan, __glShadeCISpan},
                                                {__glFlatRGBASpan, __glShadeRGBASpan}};
  const GlSpanProc shade = kShaders[gc->inMode(kModeRgb)][gc->inMode(kModeSmoothColor)];
  // The shaders neither read nor change the mask, so one procedure serves as both forms.
  return {shade, shade};
}
