// The last stage of the line pipeline. Where pixels of an 8-bit index or 16-bit RGB buffer simply replace
// the old ones they are written directly; all others go through the buffer's fragment store.

#include "raster/color_pixel.h"
#include "raster/fraction.h"
#include "raster/fragment.h"
#include "raster/pipeline.h"

namespace {

// Surviving pixels of a line are written by walking the span and the line walker together.
// storeLineStage picks the writer from the buffer and the modes: __glStoreLine builds a fragment
// for each pixel and calls the buffer's store, while __glStoreLineDirect packs pixels itself and
// keeps a running address. Both work on a copy of the walker, so that the line can be walked again
// for another run or buffer.
template <bool kStippled>
bool __glStoreLine(GlContext* gc) {
  const GlSpanState& span = gc->polygon.span;
  GlColorBuffer* buffer = span.colorBuffer;
  GlLineWalker walker = gc->line.walker;
  visitFragments<kStippled>(
      span,
      [&](GLint i) {
        const GlFragment fragment = {walker.x, walker.y, 0, span.colors[i]};
        buffer->store(buffer, &fragment);
      },
      [&] { stepWalker(walker); });
  return false;
}

struct CI_8 {
  static constexpr int kBytes = 1;
  // The index is in r. Dither is added before rounding, so 5.3 with a dither of 0.4 gives 6 where
  // 5.3 alone gives 5.
  static GLuint pack(const GlColorBuffer&, const GlColor& color, GLfloat dither) {
    return roundToLowBits(color.r + dither);
  }
};

struct RGB_16 {
  static constexpr int kBytes = 2;
  static GLuint pack(const GlColorBuffer& buffer, const GlColor& color, GLfloat dither) {
    return ditheredPixel(buffer, color, dither);
  }
};

template <class Format, bool kSmooth, bool kDither, bool kStippled>
bool __glStoreLineDirect(GlContext* gc) {
  const GlSpanState& span = gc->polygon.span;
  const GlColorBuffer& buffer = *span.colorBuffer;
  GlLineWalker walker = gc->line.walker;
  // Byte distances of the two steps. One that leads to lower addresses is held as a large unsigned
  // value, and adding it wraps round to the right place.
  const uintptr_t little = buffer.distance(walker.xLittle, walker.yLittle);
  const uintptr_t big = buffer.distance(walker.xBig, walker.yBig);
  uintptr_t address = buffer.address(walker.x, walker.y);

  // With one colour and no dither this is the pixel for the whole line. Otherwise it is replaced
  // before each write.
  GLuint pixel = Format::pack(buffer, span.colors[0], 0);
  visitFragments<kStippled>(
      span,
      [&](GLint i) {
        if constexpr (kSmooth || kDither) {
          const GLfloat dither =
              kDither ? __glFloatDitherTable[windowDitherIndex(gc, walker.x, walker.y)] : 0;
          // A colour that does not vary is read from entry 0, though dithering still packs it anew
          // for each position.
          pixel = Format::pack(buffer, span.colors[kSmooth ? i : 0], dither);
        }
        storePixel<Format::kBytes>(reinterpret_cast<GLubyte*>(address), pixel);
      },
      [&] { address += stepWalker(walker) ? big : little; });
  return false;
}

template <class Format, bool kSmooth, bool kDither>
constexpr GlStage kDirectStore = {__glStoreLineDirect<Format, kSmooth, kDither, false>,
                                  __glStoreLineDirect<Format, kSmooth, kDither, true>};

// Indexed by whether the colour varies along the line, then by dithering.
template <class Format>
constexpr GlStage kDirectStores[2][2] = {
    {kDirectStore<Format, false, false>, kDirectStore<Format, false, true>},
    {kDirectStore<Format, true, false>, kDirectStore<Format, true, true>}};

}  // namespace

GlStage storeLineStage(const GlContext* gc) {
  const GlColorBuffer& buffer = *gc->buffers.draw;
  const GLint size = buffer.drawableBuffer->elementSize;
  const bool rgb = gc->inMode(kModeRgb), dither = gc->inMode(kModeDither);
  // A direct write overwrites the whole element, so it is ruled out when some bits must be
  // preserved or the result depends on the old pixel.
  const bool replaces = buffer.preservedMask == 0 && !gc->inMode(kModeDrawsFront | kModeBlend | kModeLogicOp);
  // Line smoothing counts as varying, since coverage alters the colour from pixel to pixel.
  const bool varies =
      gc->inMode(kModeSmoothColor | kModeTexture | kModeSlowFog) || gc->enabled(kEnableLineSmooth);

  if (replaces && !rgb && size == CI_8::kBytes) return kDirectStores<CI_8>[varies][dither];
  // The size alone is not enough: an index buffer with two-byte elements takes the general store
  // below.
  if (replaces && rgb && size == RGB_16::kBytes) return kDirectStores<RGB_16>[varies][dither];
  return {__glStoreLine<false>, __glStoreLine<true>};
}
