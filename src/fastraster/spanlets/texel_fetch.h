// Texturing for the fast rasterizer: the filters, and the spanlets that run them over a chunk.
#pragma once

#include <GL/gl.h>

#include "fastraster/machine.h"

// What is kept of each texel in texelBuf. The value is the number of bytes.
enum GlFRTexelBytes { kTexelAlpha = 1, kTexelRgb = 3, kTexelRgba = 4 };

enum GlFRFetchKind {
  kFetchAffine,
  kFetchPerspective,
  kFetchPerspectiveRho,     // The two filters differ, so the scale factor must choose between them...
  kFetchPerspectiveMipmap,  // ...and choose the level too.
};

GlSpanlet texelFetchFor(GlFRFetchKind kind, GlFRTexelBytes bytes);

// For any of the six GL filters.
GlFRFilter fastFilterFor(GLenum filter);
