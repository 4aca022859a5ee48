// The store spans, for states that no combine kernel serves. Each applies whichever of blending, dithering,
// the logic operation and the write mask are in force, in that order.
#include "core/context.h"
#include "fastraster/spanlets/kernel_tables.h"
#include "fastraster/spanlets/pixel_format.h"
#include "raster/logic_op.h"

namespace {

// `other` is the same channel of the other colour. These buffers have no alpha, which counts as 1.
int weighted(int byte, GLenum factor, int other, int alpha) {
  // For a source factor `other` is the destination's channel, and for a destination factor it is
  // the source's. That is why the two colour factors can share a case.
  switch (factor) {
    case GL_ONE:
    case GL_DST_ALPHA: return byte;
    case GL_SRC_ALPHA: return byteProduct(byte, alpha);
    case GL_ONE_MINUS_SRC_ALPHA: return byteProduct(byte, kByteOne - alpha);
    case GL_SRC_COLOR:
    case GL_DST_COLOR: return byteProduct(byte, other);
    case GL_ONE_MINUS_SRC_COLOR:
    case GL_ONE_MINUS_DST_COLOR: return byteProduct(byte, kByteOne - other);
    // GL_ZERO, and also GL_ONE_MINUS_DST_ALPHA and GL_SRC_ALPHA_SATURATE, which come to 0 when the
    // destination's alpha is 1.
    default: return 0;
  }
}

template <class Format>
void ZEL_FASTCALL __glStoreSpan(uint32_t mask, GlFRSpan* span) {
  const GlContext* gc = span->gc;
  const GlColorBufferState& state = gc->state.colorBuffer;
  const GLuint modes = gc->modeFlags;
  const GLenum sourceFactor = state.blendSource, destFactor = state.blendDest, logicOp = state.logicOp;
  const GLuint written = gc->buffers.draw->sourceMask, kept = gc->buffers.draw->preservedMask;

  const auto store = [&](int position, uintptr_t address, uint32_t dither) {
    const GLubyte* color = span->colors[position];
    const uint32_t dest = Format::load(address);
    // An index fragment never enters the lambda: it is not blended, and fragmentPixel adds its
    // dither.
    uint32_t pixel = fragmentPixel<Format>(color, dither, [&]<class Channel>(Channel, int i) {
      int byte = color[i];
      if (modes & kModeBlend) {
        const int old = Channel::byteOfPixel(dest);
        const int sum =
            weighted(byte, sourceFactor, old, color[3]) + weighted(old, destFactor, byte, color[3]);
        // Two full 5-bit channels add up to 496, which is held at 248. Dithering then caps at 255,
        // which is still level 31.
        byte = std::min(sum, Channel::kFullByte);
      }
      return Channel::placedByte(Channel::dithered(byte, dither));
    });
    // Works on packed pixels, so it has to follow the packing and come before the mask, which
    // protects bits from its result too.
    if (modes & kModeLogicOp) pixel = applyLogicOp(logicOp, pixel, dest);
    if (modes & kModeWriteMask) pixel = (pixel & written) | (dest & kept);
    Format::store(address, pixel);
  };
  // Without dithering the entry is 0 and the dither step adds nothing, so one lambda serves both
  // walks.
  if (Format::kDithers && (modes & kModeDither)) return walkChunk<Format, true>(mask, span, store, [] {});
  walkChunk<Format, false>(mask, span, store, [] {});
}

}  // namespace

constinit const GlFRTypeTable<GlSpanlet> __glStoreTab = [] {
  GlFRTypeTable<GlSpanlet> table{};
  table[kFBColorIndex] = __glStoreSpan<Index8>;
  table[kFBRGB332] = __glStoreSpan<Rgb332>;
  table[kFBXRGB1555] = __glStoreSpan<Xrgb1555>;
  table[kFBRGB565] = __glStoreSpan<Rgb565>;
  // Three-byte pixels need their own kernel here, because the store does load and write the
  // framebuffer. Types not listed stay null.
  table[kFBRGB888] = __glStoreSpan<Rgb888>;
  table[kFBXRGB8888] = __glStoreSpan<Xrgb8888>;
  return table;
}();
