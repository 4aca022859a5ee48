// The fast rasterizer's share of a context: the links of the spanlet chain, and a few words of state.
#pragma once

#include <GL/gl.h>

#include <cstdint>

#include "base/abi.h"

struct GlFRSpan;

// Bit 31 of the mask is the first pixel of a chunk.
using GlSpanlet = void(ZEL_FASTCALL*)(uint32_t mask, GlFRSpan* span);

// Each spanlet finds its successor in a slot of its own. Slots that the chain does not use are stale.
struct GlFRSpanletSlots {
  const void* spanLoop;  // Jumped to, not called, by the generated set-up.
  GlSpanlet spanletHead;
  GlSpanlet afterDepthTest;
};

struct GlFastRasterMachine {
  // How the generated span loop finds its way back out through the set-up.
  uint32_t setupStackSave;
  uint32_t setupReturnAddress;
};
