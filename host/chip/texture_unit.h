// The chip's texture unit: samples up to five levels and combines the texel with the fragment's colour.
#pragma once

#include <cstdint>

#include "chip/color.h"
#include "chip/register_file.h"
#include "chip/surface.h"

namespace zelhost::chip {

// A fragment's texture coordinates, and how fast they change from pixel to pixel.
struct TexturePoint {
  float s, t;
  float dsdx, dtdx, dsdy, dtdy;
};

class TextureUnit {
 public:
  explicit TextureUnit(const RegisterFile& registers);

  Color apply(const Color& fragment, const TexturePoint& point) const;

 private:
  struct Level {
    Surface texels;
    int width, height;
  };

  // Two neighbouring texels along one axis, and the weight of the second.
  struct Taps {
    int first, second;
    uint32_t weight;
  };

  Color filter(const TexturePoint& point) const;
  Color sample(int level, bool linear, const TexturePoint& point) const;
  Taps linearTaps(float coordinate, int size, bool clamp) const;
  Color fetch(const Level& level, int column, int row) const;

  const RegisterFile& registers_;
  uint32_t control_, filter_, combine_, alphaSource_;
  ColorLayout layout_;
  Color border_;
  int levelCount_;
  Level levels_[zel64::kMaxTextureLevels] = {};
};

}  // namespace zelhost::chip
