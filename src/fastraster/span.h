// The fast rasterizer cuts each span into chunks of up to 32 pixels, and hands each chunk to a chain of
// small procedures, the spanlets. This is the record that they all work from.
#pragma once

#include <GL/gl.h>

#include <array>
#include <cstddef>
#include <cstdint>

#include "fastraster/machine.h"

struct GlContext;

// One interpolated quantity: an address, a depth or a 16.16 value. Unsigned, since these run out of range
// and wrap for pixels that a mask then removes.
struct GlFRInterp {
  uint32_t chunkValue;     // At the chunk's first pixel.
  uint32_t edgeValue;      // At the span's first pixel.
  uint32_t dx;             // From pixel to pixel, in the direction of travel.
  uint32_t dx32;           // From chunk to chunk.
  uint32_t edgeStep;       // From scanline to scanline, when the start edge takes its plain step...
  uint32_t edgeStepCarry;  // ...and when it carries. Generated code indexes the pair with the carry.
};

struct GlFRLodInterp {
  float chunkValue, edgeValue;
  float dx, dx32, dx16;
  float edgeStep, edgeStepCarry;
};

struct GlFRPerspInterp : GlFRLodInterp {
  float dvdy;  // Per scanline, at a fixed x.
};

// Coordinates carry no bias. Spans start at the triangle's long edge; when that lies on the right they run
// leftwards, and then every x and every step of x is negated. Generated set-up code fills only the fields
// that the state uses, so the others hold anything at all.
struct GlFRSpan {
  float area;
  int32_t x, y;  // Of the chunk's first pixel.

  // The part being walked is the one above the middle vertex, and then the one below. Ends are exclusive.
  int32_t partStartY, bottomY, partEndY;
  int32_t xStart, xEnd, xLower;  // On the long edge, this part's short edge, and the lower short edge.
  int32_t startStep, startStepCarry;
  int32_t endStep, endStepCarry;
  int32_t lowerStep, lowerStepCarry;
  uint32_t startFrac, endFrac, lowerFrac;  // 31 bits; a step that sets bit 31 is a carry.
  uint32_t startFracStep, endFracStep, lowerFracStep;
  int32_t step;  // The direction of travel: 1 or -1.

  GlFRInterp colorAddr, depthAddr, stencilAddr;
  uint32_t stencilPass;  // The chunk's pixels that passed the stencil test.

  GlFRInterp fog;  // The factor times 255.
  GlFRInterp z;

  // Colour-buffer units, or the index in `r`. A flat colour is in chunkValue; and without dithering,
  // r.edgeValue is then the finished pixel.
  GlFRInterp r, g, b, a;

  GlFRInterp s, t;             // Without perspective correction...
  GlFRPerspInterp sw, tw, qw;  // ...and with it.
  const GLubyte* texels;       // Of level 0, like the sizes.
  int32_t texWidth, texLog2Width;
  int32_t texHeight, texLog2Height;

  GLubyte colors[kChunkLength][4];     // One for each position: R, G, B, A, or a 16.16 index.
  GLubyte texelBuf[kChunkLength * 4];  // One for each covered pixel, of 1, 3 or 4 bytes.

  const uint32_t* ditherTable;
  const uint32_t* ditherPtr;  // The entry of the chunk's first pixel.
  GlFRInterp colorAddr2;      // In the front buffer, when both are drawn.
  int32_t offsetBias;         // Polygon offset, in depth-buffer units: of 2 for a 16-bit buffer.
  GlContext* gc;
  GlFRLodInterp eyeZ;  // In place of `fog`, under the hint GL_NICEST.
};

static_assert(offsetof(GlFRSpan, colorAddr) == 88 && offsetof(GlFRSpan, r) == 212);
static_assert(offsetof(GlFRSpan, colors) == 472 && sizeof(GlFRSpan) == 796);

// Entry n has the top n bits set.
inline constexpr std::array<uint32_t, kChunkLength + 1> __glFRMaskTable = [] {
  std::array<uint32_t, kChunkLength + 1> table{};
  for (int n = 1; n <= kChunkLength; ++n) table[n] = UINT32_MAX << (kChunkLength - n);
  return table;
}();
