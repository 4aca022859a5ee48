// Coverage, stipple, the alpha test, fog, the stencil test and its operations, and the double store.
#include "fastraster/spanlets/control_spanlets.h"

#include <bit>

#include "base/bit_order.h"
#include "base/unaligned.h"
#include "core/context.h"
#include "fastraster/spanlets/pixel_format.h"
#include "raster/fragment_operations.h"
#include "raster/stencil_buffer.h"

namespace {

// Position 0 is the top bit of a mask.
constexpr uint32_t kFirstPosition = 1u << (kChunkLength - 1);

// Ends once no covered position remains, so a zero mask makes no call.
void forEachCovered(uint32_t mask, const auto& each) {
  for (int position = 0; mask != 0; ++position, mask <<= 1) {
    if (mask & kFirstPosition) each(position);
  }
}

// The walk shifts its own copy of the mask, so bits can be cleared here meanwhile. A failure at
// position 2 clears 0x20000000.
uint32_t passing(uint32_t mask, const auto& passes) {
  forEachCovered(mask, [&](int position) {
    if (!passes(position)) mask ^= kFirstPosition >> position;
  });
  return mask;
}

void continueWith(GlSpanlet next, uint32_t mask, GlFRSpan* span) {
  if (mask != 0) next(mask, span);
}

// The biased x of the leftmost of the chunk's 32 positions.
GLint leftmost(const GlFRSpan* span) {
  // A span that runs leftwards holds its x negated. With x at -100 the chunk covers 100 down to
  // 69, and 100 - 31 gives 69 before the bias.
  return kWindowBias + (span->step > 0 ? span->x : -span->x - (kChunkLength - 1));
}

// For a mask whose top bit is the leftmost position.
uint32_t inTravelOrder(uint32_t mask, const GlFRSpan* span) {
  // Going left, the top bit of a chunk's mask is its rightmost pixel, so a mask built from the
  // left has to be turned round.
  return span->step > 0 ? mask : reversedBits(mask);
}

// One byte per pixel, walked in the span's direction.
GLubyte& stencilAt(const GlFRSpan* span, int position) {
  return *reinterpret_cast<GLubyte*>(span->stencilAddr.chunkValue + position * span->step);
}

template <GLenum kOperation>
void ZEL_FASTCALL __glFRStencilOp(uint32_t mask, GlFRSpan* span) {
  // A copy, because a store through a GLubyte reference may alias the context and would force the
  // state to be read again for each pixel.
  const GlStencilState state = span->gc->state.stencil;
  forEachCovered(mask, [&](int position) {
    GLubyte& stored = stencilAt(span, position);
    const GLuint value = stencilOperation(kOperation, stored, state.reference, UINT8_MAX);
    stored = underStencilWriteMask(value, stored, state.writeMask);
  });
}

// Calls blend(colour entry, factor from 0 to 255).
void fogByFactor(uint32_t mask, GlFRSpan* span, const auto& blend) {
  // Unsigned, so that a factor running past the range wraps instead of overflowing. The cast back
  // to signed makes 0xFFFF0000 a factor of -1, which is clamped to 0.
  const uint32_t first = span->fog.chunkValue, dx = span->fog.dx;
  forEachCovered(mask, [&](int position) {
    const int32_t factor = static_cast<int32_t>(first + position * dx) >> kFixedShift;
    blend(span->colors[position], clampTo(factor, 0, kByteOne));
  });
  // Fog removes no pixel, so the mask goes on unchanged and is not tested again.
  span->gc->procs.spanlets.afterFog(mask, span);
}

// Calls blend(colour entry, factor from 0 to 1).
void fogByDistance(uint32_t mask, GlFRSpan* span, const auto& blend) {
  forEachCovered(mask, [&](int position) {
    // Multiplied out from the chunk's start rather than accumulated, so rounding errors do not
    // build up along the chunk.
    const GLfloat eyeZ = span->eyeZ.chunkValue + position * span->eyeZ.dx;
    blend(span->colors[position], fogFactorAtEyeZ(span->gc->state.fog, eyeZ));
  });
  span->gc->procs.spanlets.afterFog(mask, span);
}

// On the kernels' scale, which the colours that it is mixed with are on.
std::array<int, 3> fogBytes(const GlFRSpan* span) {
  const GlFogState& fog = span->gc->state.fog;
  const uint32_t* scales = span->gc->fastRaster.byteScales;
  return {toKernelScale(fog.redByte, scales[0]), toKernelScale(fog.greenByte, scales[1]),
          toKernelScale(fog.blueByte, scales[2])};
}

// Works on the whole 16.16 value, so the fraction carries into the index.
void addToIndex(GLubyte* entry, uint32_t fixed) {
  storeUnaligned(entry, loadUnaligned<uint32_t>(entry) + fixed);
}

}  // namespace

// Fills a slot that has nothing to do, so that callers need no test for it.
void ZEL_FASTCALL __glNullSpanlet(uint32_t, GlFRSpan*) {}

void ZEL_FASTCALL __glGenMask(uint32_t mask, GlFRSpan* span) {
  const GlRect& box = span->gc->transform.clipBox;
  const GLint x = leftmost(span), y = span->y + kWindowBias;
  if (y < box.y0 || y >= box.y1) return;

  // Clamping keeps the table index valid wherever the box lies. With x at 100 and a box from 110
  // to 120, the entries are 20 and 10, which leaves positions 10 to 19.
  const auto before = [x](GLint limit) { return __glFRMaskTable[clampTo(limit - x, 0, kChunkLength)]; };
  const uint32_t inside = before(box.x1) & ~before(box.x0);
  continueWith(span->gc->procs.spanlets.afterMask, mask & inTravelOrder(inside, span), span);
}

void ZEL_FASTCALL __glGenStipple(uint32_t mask, GlFRSpan* span) {
  // The pattern repeats every 32 pixels and rotl takes its count modulo 32, so a leftmost x of 35
  // rotates by 3 and brings that pixel's bit to the top.
  const uint32_t row = std::rotl(polygonStippleRow(span->gc, span->y + kWindowBias), leftmost(span));
  continueWith(span->gc->procs.spanlets.afterStipple, mask & inTravelOrder(row, span), span);
}

// Reads the alpha byte of each colour entry, so the colours and their alpha must have been
// generated before this runs.
void ZEL_FASTCALL __glFRAlphaTest(uint32_t mask, GlFRSpan* span) {
  const bool* table = span->gc->frontBuffer.alphaTestTable;
  mask = passing(mask, [&](int position) { return table[span->colors[position][3]]; });
  continueWith(span->gc->procs.spanlets.afterAlphaTest, mask, span);
}

void ZEL_FASTCALL __glFRStencilTest(uint32_t mask, GlFRSpan* span) {
  const GlFRSpanletSlots& slots = span->gc->procs.spanlets;
  const bool* table = span->gc->stencilBuffer.testTable;
  // Kept in the span record because the cleanup after the depth test needs to know which pixels
  // got this far.
  span->stencilPass = passing(mask, [&](int position) { return table[stencilAt(span, position)]; });
  // The passing pixels are a subset of the mask, so the exclusive or leaves just the failures.
  continueWith(slots.stencilFailOp, mask ^ span->stencilPass, span);
  continueWith(slots.afterStencilTest, span->stencilPass, span);
}

// Here the mask holds the pixels that also passed the depth test. It must be a subset of
// stencilPass, and the call is needed even when it is zero, or the depth-fail operation would be
// missed.
void ZEL_FASTCALL __glFRStencilPostDepthCleanup(uint32_t mask, GlFRSpan* span) {
  const GlFRSpanletSlots& slots = span->gc->procs.spanlets;
  // With stencilPass at 0xF0000000 and a mask of 0xC0000000, the failures are 0x30000000.
  continueWith(slots.depthFailOp, span->stencilPass ^ mask, span);
  continueWith(slots.depthPassOp, mask, span);
  continueWith(slots.afterStencilCleanup, mask, span);
}

GlSpanlet __glFRPickStencilOpProc(GLenum operation) {
  switch (operation) {
    case GL_ZERO: return __glFRStencilOp<GL_ZERO>;
    case GL_REPLACE: return __glFRStencilOp<GL_REPLACE>;
    case GL_INCR: return __glFRStencilOp<GL_INCR>;
    case GL_DECR: return __glFRStencilOp<GL_DECR>;
    case GL_INVERT: return __glFRStencilOp<GL_INVERT>;
    // GL_KEEP ends up here, as it leaves the stored value alone.
    default: return __glNullSpanlet;
  }
}

// A factor of 255 keeps the colour and 0 gives pure fog. Alpha is left alone.
void ZEL_FASTCALL __glFRFogRGB(uint32_t mask, GlFRSpan* span) {
  fogByFactor(mask, span, [fog = fogBytes(span)](GLubyte* color, int factor) {
    for (int i = 0; i < 3; ++i) color[i] = byteMix(fog[i], color[i], factor);
  });
}

void ZEL_FASTCALL __glFRFogCI(uint32_t mask, GlFRSpan* span) {
  fogByFactor(mask, span, [index = span->gc->state.fog.indexByte](GLubyte* entry, int factor) {
    // Fog adds to an index instead of mixing with it. At a factor of 0 an index byte of 10 adds 10
    // << 16, and at 255 nothing is added.
    addToIndex(entry, byteProduct(index, kByteOne - factor) << kFixedShift);
  });
}

void ZEL_FASTCALL __glFRFogSlowRGB(uint32_t mask, GlFRSpan* span) {
  fogByDistance(mask, span, [fog = fogBytes(span)](GLubyte* color, GLfloat factor) {
    for (int i = 0; i < 3; ++i) color[i] = roundToLowBits(fog[i] + (color[i] - fog[i]) * factor);
  });
}

void ZEL_FASTCALL __glFRFogSlowCI(uint32_t mask, GlFRSpan* span) {
  fogByDistance(mask, span, [index = span->gc->state.fog.index](GLubyte* entry, GLfloat factor) {
    // The literal 1.0 makes this double arithmetic. A factor of 0.75 with a fog index of 8 adds 2
    // to the index.
    addToIndex(entry, wrapToUint((1.0 - factor) * index * kFixedOne + 0.5));
  });
}

// The store span takes its write masks from the draw buffer.
void ZEL_FASTCALL __glFRDoubleStore(uint32_t mask, GlFRSpan* span) {
  GlContext* gc = span->gc;
  GlColorBuffer* const draw = gc->buffers.draw;
  // On entry colorAddr must point into the back buffer and colorAddr2 into the front one.
  const uint32_t backAddress = span->colorAddr.chunkValue;

  // The buffer and the address have to change together, since the store takes its masks from one
  // and its pixels from the other. Both passes read the same colour entries, so the store must
  // leave those unchanged.
  gc->buffers.draw = &gc->backBuffer;
  gc->procs.spanlets.storeSpan(mask, span);
  gc->buffers.draw = &gc->frontBuffer;
  span->colorAddr.chunkValue = span->colorAddr2.chunkValue;
  gc->procs.spanlets.storeSpan(mask, span);

  // Both records are shared beyond this call, so the address and the draw buffer are put back as
  // they were found.
  span->colorAddr.chunkValue = backAddress;
  gc->buffers.draw = draw;
}
