// Colours as the chip takes them: one word, with a byte for each channel.
#pragma once

#include "base/convert.h"
#include "geometry/vertex.h"
#include "zel64/dma.h"

inline uint32_t __glZelRoundToByte(GLfloat value) { return static_cast<uint8_t>(roundToLowBits(value)); }

// From the pipeline's 0 to 255.
inline uint32_t __glZelColorWord(const GlColor& color) {
  return __glZelRoundToByte(color.b) << zel64::kBlueShift |
         __glZelRoundToByte(color.g) << zel64::kGreenShift | __glZelRoundToByte(color.r) << zel64::kRedShift |
         __glZelRoundToByte(color.a) << zel64::kAlphaShift;
}
