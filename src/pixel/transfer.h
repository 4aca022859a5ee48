// The arithmetic of the pixel transfer on one value, which the span modifiers and the 256-entry tables
// share, and the builders of those tables.
#pragma once

#include <array>

#include "base/convert.h"
#include "core/context.h"

using ChannelFactors = std::array<GLfloat, kChannelCount>;

// From [0, 1] to colour-buffer units, and back.
inline ChannelFactors colorScales(const GlContext* gc) {
  const GlColor& scale = gc->frontBuffer.scale;
  return {scale.r, scale.g, scale.b, scale.a};
}

inline ChannelFactors inverseColorScales(const GlContext* gc) {
  const GlColor& inverse = gc->frontBuffer.inverseScale;
  return {inverse.r, inverse.g, inverse.b, inverse.a};
}

inline GLuint indexMask(const GlContext* gc) { return gc->frontBuffer.redMax; }

// By the bits, so that it holds for a NaN with its sign set but not for -0.0.
constexpr bool isBelowZero(GLfloat value) { return floatBits(value) > kFloatSignBit; }

constexpr GLfloat clampComponent(GLfloat value, GLfloat maximum) {
  if (value > maximum) return maximum;
  return isBelowZero(value) ? 0 : value;
}

constexpr double towardNearest(double value) { return value >= 0 ? value + 0.5 : value - 0.5; }

// An index wraps around its map.
inline GlPixelMapEntry lookUpIndex(const GlPixelMap& map, GLuint index) {
  return map.entries[index & (map.size - 1)];
}

// Takes a component in [0, 1] through one channel's scale, bias and map into colour-buffer units.
class ChannelTransfer {
 public:
  ChannelTransfer(const GlContext* gc, GLint channel)
      : map_(gc->state.pixel.map(GL_PIXEL_MAP_R_TO_R + channel)),
        scale_(gc->state.pixel.transfer.scale[channel]),
        bias_(gc->state.pixel.transfer.bias[channel]),
        unit_(colorScales(gc)[channel]),
        scaleInUnits_(double{scale_} * unit_),
        biasInUnits_(double{bias_} * unit_) {}

  GLfloat mapped(double component) const {
    const GLint last = map_.size - 1;
    const GLint entry = saturateToInt(last * double{scaledAndBiased(component)} + 0.5);
    return map_.entries[clampTo(entry, 0, last)].component * unit_;
  }

  GLfloat clamped(double component) const { return clampComponent(scaledAndBiased(component), 1) * unit_; }

  // The same but for rounding, and one multiplication shorter.
  GLfloat clampedInUnits(double component) const {
    return clampComponent(static_cast<GLfloat>(biasInUnits_ + scaleInUnits_ * component), unit_);
  }

 private:
  GLfloat scaledAndBiased(double component) const {
    return roundToFloat(static_cast<GLfloat>(component * scale_ + bias_));
  }

  GlPixelMap map_;
  GLfloat scale_, bias_, unit_;
  double scaleInUnits_, biasInUnits_;
};

// The whole transfer of one component, with or without GL_MAP_COLOR.
GLfloat transferComponent(const GlContext* gc, GLint channel, double component);

// Each fills its tables in gc->pixel and marks them valid.
void __glBuildRGBAModifyTables(GlContext* gc);
void __glBuildItoIModifyTables(GlContext* gc);
void __glBuildItoRGBAModifyTables(GlContext* gc);
