// The 31-bit fractions with which edges and lines are walked. A step that leaves [0, 1) at either end
// sets the top bit, so one test finds the carry in both directions.
#pragma once

#include <GL/gl.h>

#include "base/convert.h"
#include "raster/line_machine.h"

inline constexpr int kFractionBits = 31;
inline constexpr GLuint kFractionMask = lowBitsMask(kFractionBits);

// The walker's increment is truncated, so an edge that passes exactly through a pixel centre could land on
// either side of it, and edges that meet there could disagree. Nudged right by this, which is more than
// that error can grow to and less than a window coordinate can express, such an edge leaves the centre
// outside when it is a left edge and inside when it is a right one.
inline constexpr GLdouble kEdgeNudge = 0x1p-16;

// For values from -1 to 1. Both ends wrap to the same increment, which carries at every step.
constexpr GLint toFraction(double value) { return wrapToInt(value * (GLuint{1} << kFractionBits)); }

// True when the step carries.
inline bool stepFraction(GLuint& fraction, GLuint increment) {
  const GLuint sum = fraction + increment;
  fraction = sum & kFractionMask;
  return sum > kFractionMask;
}

// True when it was the big step.
inline bool stepWalker(GlLineWalker& walker) {
  const bool big = stepFraction(walker.fraction, walker.increment);
  walker.x += big ? walker.xBig : walker.xLittle;
  walker.y += big ? walker.yBig : walker.yLittle;
  return big;
}

inline bool stepWalkerBack(GlLineWalker& walker) {
  const bool big = stepFraction(walker.fraction, 0u - walker.increment);
  walker.x -= big ? walker.xBig : walker.xLittle;
  walker.y -= big ? walker.yBig : walker.yLittle;
  return big;
}

// Where `steps` calls of stepWalker would lead.
inline GlLineWalker walkerAfter(GlLineWalker walker, GLint steps) {
  const int64_t sum = walker.fraction + int64_t{steps} * walker.increment;
  const auto carries = static_cast<GLint>(sum >> kFractionBits);
  const GLint big = carries < 0 ? -carries : carries;
  walker.fraction = static_cast<GLuint>(sum) & kFractionMask;
  walker.x += big * walker.xBig + (steps - big) * walker.xLittle;
  walker.y += big * walker.yBig + (steps - big) * walker.yLittle;
  return walker;
}
