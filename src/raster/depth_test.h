// The depth test of one fragment, in a variant for each function, write mask and word size.
#pragma once

#include <GL/gl.h>

#include <array>

#include "raster/comparison.h"

struct GlDepthBuffer;

// Compares a word, already shifted and given its epoch, with the stored one. True when it passes.
using GlDepthTestProc = bool (*)(GLuint word, void* stored);

// The same for a z in depth-buffer units at a pixel.
using GlDepthStoreProc = bool (*)(GlDepthBuffer* buffer, GLint x, GLint y, GLuint z);

// A variant's index is func - GL_NEVER, plus these.
enum GlDepthTestIndex : GLint {
  kDepthTestReadOnly = kComparisonCount,
  kDepthTestWideWords = 2 * kComparisonCount,
  kDepthTestCount = 4 * kComparisonCount,
};

constexpr GLint depthTestIndex(GLenum func, bool write, bool wideWords) {
  return GLint(func - GL_NEVER) + (write ? 0 : kDepthTestReadOnly) + (wideWords ? kDepthTestWideWords : 0);
}

extern const std::array<GlDepthTestProc, kDepthTestCount> __glCDTPixel;
extern const std::array<GlDepthStoreProc, kDepthTestCount> __glStoreProcs;
