// Pixels of a colour buffer: how they lie in memory, and how fragment colours become them. Lines and
// smooth edges extrapolate their colours, so every RGB conversion limits each channel first.
#pragma once

#include <cstring>

#include "core/context.h"
#include "raster/dither.h"

enum class Channels { kIndex, kRgb, kRgba };

template <int kBytes>
inline GLuint loadPixel(const GLubyte* address) {
  GLuint pixel = 0;
  std::memcpy(&pixel, address, kBytes);
  return pixel;
}

template <int kBytes>
inline void storePixel(GLubyte* address, GLuint pixel) {
  std::memcpy(address, &pixel, kBytes);
}

// Adds a bias below 1 to each channel and truncates.
template <Channels kChannels>
inline GLuint truncatedPixel(const GlColorBuffer& buffer, const GlColor& color, GLfloat bias) {
  if constexpr (kChannels == Channels::kIndex) return wrapToUint(color.r + bias);

  const auto channel = [bias](GLfloat value, GLfloat maximum, GLint shift) {
    return GLuint(GLint(clampTo(value, 0.0f, maximum) + bias)) << shift;
  };
  const GLuint rgb = channel(color.r, buffer.scale.r, buffer.redShift) |
                     channel(color.g, buffer.scale.g, buffer.greenShift) |
                     channel(color.b, buffer.scale.b, buffer.blueShift);
  return kChannels == Channels::kRgba ? rgb | channel(color.a, buffer.scale.a, buffer.alphaShift) : rgb;
}

inline GLuint roundedPixel(const GlColorBuffer& buffer, const GlColor& color) {
  const auto channel = [](GLfloat value, GLfloat maximum, GLint shift) {
    return roundToLowBits(clampTo(value, 0.0f, maximum)) << shift;
  };
  return channel(color.r, buffer.scale.r, buffer.redShift) |
         channel(color.g, buffer.scale.g, buffer.greenShift) |
         channel(color.b, buffer.scale.b, buffer.blueShift);
}

// The matrix hangs from the window's corner. Biased coordinates count from the buffers' origin, which lies at
// an aligned screen x left of the window, and a dither taken from them would change as the window moves.
inline GLint windowDitherIndex(const GlContext* gc, GLint x, GLint y) {
  return ditherIndex(x - gc->window.biasedX, y - gc->window.biasedY);
}

// `dither` comes from __glFloatDitherTable.
inline GLuint ditheredPixel(const GlColorBuffer& buffer, const GlColor& color, GLfloat dither) {
  return roundedPixel(buffer, {color.r + dither, color.g + dither, color.b + dither, color.a});
}

// Makes the colour stores skip blending or the logic op for a while.
class SuspendedModes {
 public:
  SuspendedModes(GlContext* gc, GLuint flags) : gc_(gc), flags_(gc->modeFlags & flags) {
    gc->modeFlags &= ~flags;
  }
  SuspendedModes(const SuspendedModes&) = delete;
  ~SuspendedModes() { gc_->modeFlags |= flags_; }

 private:
  GlContext* gc_;
  GLuint flags_;
};
