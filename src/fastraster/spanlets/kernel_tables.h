// The spanlets that compute and store colours, in tables by framebuffer type and by two small indices that
// the pick forms from the state. A slot for which there is no kernel is null.
#pragma once

#include <array>

#include "fastraster/framebuffer_type.h"
#include "fastraster/machine.h"

// The low four bits are a logic operation less GL_CLEAR, or with kCombineBlend a pair of factors.
enum GlFRCombineIndex : unsigned {
  kCombineOperationBits = 0x0F,
  kCombineCopy = GL_COPY - GL_CLEAR,
  kCombineDither = 0x10,
  kCombineBlend = 0x20,
  kCombineAlpha = 0x40,  // The alpha test or blending is on.
  kCombineIndexCount = 0x80,

  // A pair is the sum of a source and a destination code.
  kSourceAlpha = 0,
  kSourceOneMinusAlpha = 4,
  kSourceAlphaSaturate = 8,
  kDestZero = 0,
  kDestOne = 1,
  kDestAlpha = 2,
  kDestOneMinusAlpha = 3,
};

constexpr bool hasBlendKernel(unsigned pair) {
  return pair == kSourceAlpha + kDestZero || pair == kSourceAlpha + kDestOne ||
         pair == kSourceAlpha + kDestOneMinusAlpha || pair == kSourceOneMinusAlpha + kDestAlpha ||
         pair == kSourceAlphaSaturate + kDestOne;
}

enum GlFRGenIndex : unsigned {
  kGenAlpha = 0x01,   // To a colour generator: produce alpha too.
  kGenDither = 0x01,  // To a pixel generator.
  kGenSmooth = 0x02,

  kGenReplace = 0x04,
  kGenDecal = 0x08,  // Of four-byte texels. In colour-index mode, the sum of the two indices.
  kGenModulate = 0x0C,
  kGenBlend = 0x10,
  kGenBlendIntensity = 0x14,
  kGenEnvironmentBits = 0x1C,
  kGenFourByteTexels = 0x20,

  // Alpha textures, whose texels are one byte.
  kGenReplaceAlpha = 0x38,
  kGenModulateAlpha = 0x3C,
  kGenIndexCount = 0x40,
};

inline constexpr int kFBTypeCount = 16;
template <class Entry>
using GlFRTypeTable = std::array<Entry, kFBTypeCount>;

extern const GlFRTypeTable<const GlSpanlet*> __glGenColorTab;  // Fill `colors`, then call afterColors.
extern const GlFRTypeTable<const GlSpanlet*> __glGenPixTab;    // Write finished pixels.
extern const GlFRTypeTable<const GlSpanlet*> __glCombineTab;   // Store `colors` in one fixed way...
extern const GlFRTypeTable<GlSpanlet> __glStoreTab;            // ...or in whatever way the state asks.
