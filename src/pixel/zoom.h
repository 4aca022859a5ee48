// The geometry of a zoomed rectangle: cutting it to the clip box, and finding the columns and rows
// that each source pixel lands on. A pixel is drawn when its centre lies in the source pixel's image.
#pragma once

#include "base/convert.h"
#include "core/limits.h"
#include "pixel/span_info.h"

// Truncating a position plus this gives the first pixel whose centre is not below the position.
inline constexpr double kAlmostHalf = 0.5 - kWindowEpsilon;

// Describes the framebuffer at the raster position, under the current zoom, as the destination.
void describeRasterDestination(GlContext* gc, GlPixelSpanInfo* info, GLenum format);

// Cuts the destination to the clip box, and adds what it cut to the source's skips. Returns whether
// anything is left. No later step tests the clip box again.
bool __glClipDrawPixels(GlContext* gc, GlPixelSpanInfo* info);

// The most pixels that a clipped rectangle's row has on its way through the chain.
inline GLint zoomedSpanWidth(const GlPixelSpanInfo& info) {
  return info.x.magnifies() ? info.width : info.x.count;
}

// Sets the span width, and fills the step array, which must have room for zoomedSpanWidth entries.
void __glComputeSpanPixelArray(GlPixelSpanInfo* info);

// Walks the source rows that reach a new destination row. Of several that fall on one row, that is the
// last.
class ZoomedRows {
 public:
  ZoomedRows(GlPixelAxis* y, GLint sourceRows) : y_(y), origin_(y->start), count_(sourceRows) {}

  // Moves to the next such row and sets the axis's start for it. False when there is none.
  bool advance() {
    while (next_ < count_) {
      y_->start = origin_ + next_++ * double{y_->zoom};
      if (saturateToInt(y_->start + y_->zoom) != saturateToInt(y_->start)) return true;
    }
    return false;
  }

  GLint sourceRow() const { return next_ - 1; }
  bool finished() const { return next_ >= count_; }

 private:
  GlPixelAxis* const y_;
  const double origin_;
  const GLint count_;
  GLint next_ = 0;
};
