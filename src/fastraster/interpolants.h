// What the current state interpolates across a triangle. Both set-ups and both scan loops follow this.
#pragma once

#include "core/context.h"
#include "raster/fraction.h"
#include "texture/texture_object.h"

// Vertices are moved by half a pixel, which puts the centre of pixel i at i + 1, and snapped to sixteenths.
inline constexpr int kCoordinateFractionBits = 11;
inline constexpr uint32_t kHalfPixelBits = 1 << (kCoordinateFractionBits - 1);
inline constexpr uint32_t kBelowSixteenth = (1 << (kCoordinateFractionBits - 4)) - 1;
inline constexpr uint32_t kWindowEpsilonBits = 1;
static_assert(floatFromBits(floatBits(float{kWindowBias}) + kWindowEpsilonBits) ==
              kWindowBias + kWindowEpsilon);

// A 16-bit depth is the top half of a 32-bit one.
inline bool hasShortDepth(const GlContext* gc) { return gc->modes.depthBits <= 16; }

struct GlFRInterpolants {
  explicit GlFRInterpolants(const GlContext* gc)
      : stencil(gc->inMode(kModeStencilTest)),
        depth(gc->inMode(kModeDepthTest) && (gc->state.depth.writeMask || gc->state.depth.func != GL_ALWAYS)),
        smooth(gc->inMode(kModeSmoothColor)),
        channels(!gc->inMode(kModeRgb)          ? 1
                 : gc->inMode(kModeAlphaNeeded) ? 4
                                                : 3),
        dither(gc->inMode(kModeDither)),
        fog(gc->inMode(kModeSlowFog)),
        texture(gc->inMode(kModeTexture)),
        perspective(texture && gc->inMode(kModeTexturePerspective)) {}

  bool stencil;
  bool depth;    // Not for a test that always passes and writes nothing.
  bool smooth;   // Otherwise the colour is flat.
  int channels;  // The first so many of r, g, b and a.
  bool dither;
  bool fog;
  bool texture;
  bool perspective;  // sw, tw and qw rather than s and t. Their dvdy also give each pixel's level of detail.
};

// What turns a quantity's values at the three vertices into its start value and its steps:
//   dv/dx = bottomDy * (middle - top) - middleDy * (bottom - top)
//   dv/dy = middleDx * (bottom - top) - bottomDx * (middle - top)
struct GlFRPlaneBasis {
  const GlVertex* top;
  const GlVertex* bottom;
  const GlVertex* middle;
  float bottomDx, bottomDy, middleDx, middleDy;  // From the top vertex, divided by the area.
  float dx0, dy0;                                // From the top vertex to the first pixel's centre.
  float startStep;                               // The long edge's plain step in x, not negated...
  float carryStep;                               // ...and what a carry adds to it: 1 or -1.
};

// The fill for the states that no set-up is generated for. It always draws through the spanlet chain.
void __glFRRenderTriangle(GlContext* gc, GlVertex* a, GlVertex* b, GlVertex* c);
