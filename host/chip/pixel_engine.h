// The back end of the chip: clips, stipples, tests, blends, dithers and stores one fragment at a time,
// as the registers stood when it was made.
#pragma once

#include <cstdint>

#include "chip/color.h"
#include "chip/register_file.h"
#include "chip/surface.h"

namespace zelhost::chip {

// The last column and row lie inside.
struct ClipBox {
  int left, top, right, bottom;
};

class PixelEngine {
 public:
  explicit PixelEngine(const RegisterFile& registers);

  const ClipBox& clipBox() const { return clip_; }

  // What a z of 1.0 becomes.
  uint32_t depthRange() const { return depthRange_; }

  // The fragment lies inside the clip box, and its z within the depth range.
  void draw(int x, int y, uint32_t z, Color color) const;

 private:
  void decodeDepth(const RegisterFile& registers);
  void decodeAlpha(uint32_t control);
  bool passesDepth(uint32_t index, uint32_t z) const;
  Color blend(const Color& source, const Color& dest) const;
  uint32_t applyRasterOp(uint32_t source, uint32_t dest) const;

  uint32_t pitch_, planeMask_, rasterOp_;
  ClipBox clip_;
  Surface color_, depth_;
  ColorLayout layout_;
  const uint32_t* stipple_;
  bool dither_, depthWrite_ = false;
  uint32_t depthCompare_ = 0, depthRange_ = 0, depthShift_ = 0;
  uint32_t alphaCompare_ = 0, alphaReference_ = 0, sourceFactor_ = 0, destFactor_ = 0;
};

}  // namespace zelhost::chip
