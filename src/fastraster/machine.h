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

struct GlFastRasterMachine {
  GlFRCoordinateRange ranges[2];  // For x and y. A triangle that leaves them is not drawn.
  // Red, green and blue bytes that come from 0 to 255 rather than from the channel's units (texels that stand
  // for the colour, the fog colour) are taken onto the kernels' scale as c - (c >> shift).
  // A dithered store adds up to one step and truncates, so there the shift is the channel's bits, which makes
  // 255 the full byte; otherwise it is 8, which leaves the byte to the store's truncation, close to rounding.
  GLubyte byteScaleShifts[3];
  GLubyte envColor[4];  // For GL_BLEND, from 0 to 255; reduced by the pick when dithering.

  // How the generated span loop finds its way back out through the set-up.
  uint32_t setupStackSave;
  uint32_t setupReturnAddress;

  // For rightward spans, and for leftward ones, whose x are negated. Spans count from the buffers' origin,
  // and the tables are turned so that entry (y & 3, x & 3) is the one of the window's own pixel.
  GlFRDitherTable ditherTables[2];
};
