// The fast rasterizer's share of a context: the links of the spanlet chain, and a few words of state.
#pragma once

#include <GL/gl.h>

#include <array>
#include <cstdint>

#include "base/abi.h"
#include "raster/dither.h"

struct GlFRSpan;
struct GlTexel;
struct GlTextureObject;

inline constexpr int kChunkLength = 32;

// Dither entries as 16-bit fractions, a row for each row of the matrix. A row is long enough for a whole
// chunk from any of its first four entries.
inline constexpr int kDitherRowLength = kChunkLength + kDitherSize - 1;
using GlFRDitherTable = std::array<uint32_t, kDitherSize * kDitherRowLength>;

// Bit 31 of the mask is the first pixel of a chunk.
using GlSpanlet = void(ZEL_FASTCALL*)(uint32_t mask, GlFRSpan* span);

// All three numbers are 16.16: s and t as fractions of the texture, and the level of detail.
using GlFRFilter = void (*)(const GlTextureObject* texture, int32_t lambda, int32_t s, int32_t t,
                            GlTexel* texel);

// Each spanlet finds its successor in a slot of its own. Slots that the chain does not use are stale.
struct GlFRSpanletSlots {
  const void* spanLoop;  // Jumped to, not called, by the generated set-up.
  GlSpanlet spanletHead;
  GlSpanlet afterMask, afterStipple, afterColors, afterFog, afterAlphaTest;
  GlSpanlet afterStencilTest, afterDepthTest, afterStencilCleanup;
  GlSpanlet stencilFailOp, depthFailOp, depthPassOp;
  GlSpanlet storeSpan;   // Called once for each of two colour buffers.
  GlSpanlet texelFetch;  // Called by the colour and pixel generators.
  GlFRFilter minFilter, magFilter;
};

// Where a vertex may lie along one axis, with half a pixel added. Between 4096 and 8192 a float's bits are a
// fixed-point number, and these are such bits.
struct GlFRCoordinateRange {
  uint32_t lowest, extent;
  // Where rows run downwards, GL's y = 0 lies one float step short of a whole pixel, and so does every vertex
  // on a sixteenth. Snapping adds this back first and takes it off after, so that such a vertex stays where
  // the generic fill has it, short of the pixel centres that it may lie on.
  uint32_t shortfall;
};

// A channel of n bits keeps its steps at the top of the kernels' bytes, so that its full intensity is
// (2^n - 1) * 2^(8 - n). A byte from 0 to 255 goes onto that scale, rounded to the nearest unit, as
// (byte * factor + 2^15) >> 16; the factor of 8 bits leaves every byte as it is.
constexpr uint32_t kernelScaleFactor(int bits) {
  const uint32_t full = ((1u << bits) - 1) << (8 - bits);
  return (full * 65536 + 127) / 255;
}
constexpr int toKernelScale(int value, uint32_t factor) { return (value * factor + 0x8000) >> 16; }

struct GlFastRasterMachine {
  GlFRCoordinateRange ranges[2];  // For x and y. A triangle that leaves them is not drawn.
  // Red, green and blue bytes that come from 0 to 255 rather than from the channel's units (texels that stand
  // for the colour, the fog colour) are taken onto the kernels' scale by these factors (toKernelScale).
  // A dithered store adds up to one step and truncates, so there 255 must become the channel's full
  // intensity; otherwise the byte is left to the store's truncation, close to rounding.
  uint32_t byteScales[3];
  GLubyte envColor[4];  // For GL_BLEND, from 0 to 255; reduced by the pick when dithering.

  // How the generated span loop finds its way back out through the set-up.
  uint32_t setupStackSave;
  uint32_t setupReturnAddress;

  // For rightward spans, and for leftward ones, whose x are negated. Spans count from the buffers' origin,
  // and the tables are turned so that entry (y & 3, x & 3) is the one of the window's own pixel.
  GlFRDitherTable ditherTables[2];
};
