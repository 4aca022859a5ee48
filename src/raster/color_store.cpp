// The end of every fragment's road: pixel ownership, blending, dithering, the logic op and the write
// masks, for single fragments and for spans.

#include "core/framebuffer.h"
#include "raster/color_buffer.h"
#include "raster/color_pixel.h"
#include "raster/fragment.h"
#include "raster/fragment_store.h"
#include "raster/logic_op.h"
#include "raster/stage.h"

namespace {

// Puts the threshold in the middle of its level.
GLfloat ditherBias(const GlContext* gc, GLint x, GLint y) {
  return __glFloatDitherTable[windowDitherIndex(gc, x, y)] + 0.5f;
}

// A change of display mode inside a primitive gives the front buffer elements of another size, and the
// stores are picked again only after the primitive. Until then a store made for the old size would step
// past the rows, so it draws nothing.
template <int kBytes>
bool fitsElements(const GlColorBuffer& buffer) {
  return buffer.drawableBuffer->elementSize == kBytes;
}

template <int kBytes, Channels kChannels>
[[gnu::always_inline]] inline void writeFragment(GlColorBuffer* buffer, const GlFragment& fragment,
                                                 GLuint modes) {
  GlContext* gc = buffer->gc;
  if (!fitsElements<kBytes>(*buffer)) return;
  if ((modes & kModeDrawsFront) && !__glTestOwnership(gc, fragment.x, fragment.y)) return;

  GlColor color = fragment.color;
  if (modes & kModeBlend) gc->procs.blendFetch(gc, buffer, &fragment, &color);
  const GLfloat bias = modes & kModeDither ? ditherBias(gc, fragment.x, fragment.y) : 0.5f;
  GLuint pixel = truncatedPixel<kChannels>(*buffer, color, bias);

  GLubyte* address = buffer->element(fragment.x, fragment.y);
  const GLuint old = (modes & kModeLogicOp) || buffer->preservedMask != 0 ? loadPixel<kBytes>(address) : 0;
  if (modes & kModeLogicOp) pixel = applyLogicOp(gc->state.colorBuffer.logicOp, pixel, old);
  storePixel<kBytes>(address, (pixel & buffer->sourceMask) | (old & buffer->preservedMask));
}

template <int kBytes, Channels kChannels>
void Store(GlColorBuffer* buffer, const GlFragment* fragment) {
  writeFragment<kBytes, kChannels>(buffer, *fragment, buffer->gc->modeFlags);
}

// Indexed by the element size - 1.
template <Channels kChannels>
constexpr GlStoreProc kStores[4] = {Store<1, kChannels>, Store<2, kChannels>, Store<3, kChannels>,
                                    Store<4, kChannels>};

template <bool kStippled>
bool StoreSpan(GlContext* gc) {
  const GlSpanState& span = gc->polygon.span;
  GlColorBuffer* buffer = span.colorBuffer;
  visitFragments<kStippled>(
      span,
      [&](GLint i) {
        const GlFragment fragment = {span.x + i, span.y, 0, span.colors[i]};
        buffer->store(buffer, &fragment);
      },
      [] {});
  return false;
}

bool StoreSpan_16_General(GlContext* gc) {
  const GlSpanState& span = gc->polygon.span;
  const GLuint modes = gc->modeFlags;
  for (GLint i = 0; i < span.length; ++i) {
    writeFragment<2, Channels::kRgb>(span.colorBuffer, {span.x + i, span.y, 0, span.colors[i]}, modes);
  }
  return false;
}

// For 16- and 24-bit pixels that simply replace the old ones.
template <int kBytes, bool kDither, bool kTestOwnership>
bool StoreSpanDirect(GlContext* gc) {
  const GlSpanState& span = gc->polygon.span;
  const GlColorBuffer& buffer = *span.colorBuffer;
  if (!fitsElements<kBytes>(buffer)) return false;
  uintptr_t address = buffer.address(span.x, span.y);
  for (GLint i = 0; i < span.length; ++i, address += kBytes) {
    const GLint x = span.x + i;
    if (kTestOwnership && !__glTestOwnership(gc, x, span.y)) continue;
    const GLuint pixel = kDither ? ditheredPixel(buffer, span.colors[i],
                                                 __glFloatDitherTable[windowDitherIndex(gc, x, span.y)])
                                 : roundedPixel(buffer, span.colors[i]);
    storePixel<kBytes>(reinterpret_cast<GLubyte*>(address), pixel);
  }
  return false;
}

// Indexed by whether ownership must be tested.
template <int kBytes, bool kDither>
constexpr GlSpanProc kDirectStores[2] = {StoreSpanDirect<kBytes, kDither, false>,
                                         StoreSpanDirect<kBytes, kDither, true>};

GlStoreProc chooseStore(const GlContext* gc, GLint size) {
  if (!gc->modes.rgbMode) return kStores<Channels::kIndex>[size - 1];
  if (size == 4 && gc->modes.alphaBits > 0) return Store<4, Channels::kRgba>;
  return kStores<Channels::kRgb>[size - 1];
}

GlSpanProc chooseSpanStore(const GlContext* gc, const GlColorBuffer* buffer, GLint size) {
  const bool replaces = buffer->preservedMask == 0 && !gc->inMode(kModeBlend | kModeLogicOp);
  const bool front = gc->inMode(kModeDrawsFront);
  if (!gc->modes.rgbMode) return StoreSpan<false>;
  if (size == 2 && !replaces) return StoreSpan_16_General;
  if (size == 2)
    return gc->inMode(kModeDither) ? kDirectStores<2, true>[front] : kDirectStores<2, false>[front];
  if (size == 3 && replaces) return kDirectStores<3, false>[front];
  return StoreSpan<false>;
}

}  // namespace

void pickColorStores(const GlContext* gc, GlColorBuffer* buffer) {
  // Under GL_NONE the buffer is not locked, so not even its own pixels may be written back to it.
  const bool discards = buffer->sourceMask == 0;
  const GLint size = clampTo(buffer->drawableBuffer->elementSize, 1, 4);
  buffer->store = discards ? __glDoNullStore : chooseStore(gc, size);
  buffer->storeSpan = discards ? StoreSpan<false> : chooseSpanStore(gc, buffer, size);
  buffer->storeStippledSpan = StoreSpan<true>;
}
