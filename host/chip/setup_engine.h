// The front end of the chip: turns triangles and smooth lines into fragments, as the registers stood
// when it was made.
#pragma once

#include <optional>

#include "chip/pixel_engine.h"
#include "chip/register_file.h"
#include "chip/texture_unit.h"
#include "zel64/dma.h"

namespace zelhost::chip {

class SetupEngine {
 public:
  SetupEngine(const RegisterFile& registers, zel64::Pipe pipe);

  void drawTriangle(const zel64::TriangleVertex& a, const zel64::TriangleVertex& b,
                    const zel64::TriangleVertex& c) const;
  void drawLine(const zel64::LineVertex& a, const zel64::LineVertex& b) const;

 private:
  struct Planes;

  void drawSpan(const Planes& planes, int y, int left, int right) const;

  PixelEngine pixels_;
  std::optional<TextureUnit> texture_;
  uint32_t cullControl_;
  bool opaque_;  // the plain triangle pipe does not interpolate alpha
};

}  // namespace zelhost::chip
