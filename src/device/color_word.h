// Colours as the chip takes them: one word, with a byte for each channel.
#pragma once

#include "base/convert.h"
#include "geometry/vertex.h"
#include "zel64/dma.h"

inline uint32_t chipByte(GLfloat value) { return static_cast<uint8_t>(roundToLowBits(value)); }

// From the pipeline's 0 to 255.
inline uint32_t chipColorWord(const GlColor& color) {
  return chipByte(color.b) << zel64::kBlueShift | chipByte(color.g) << zel64::kGreenShift |
         chipByte(color.r) << zel64::kRedShift | chipByte(color.a) << zel64::kAlphaShift;
}
