// Sets a line up along its major axis, and feeds its runs to the pipeline in pieces that fit a span.

#include "raster/line_setup.h"

#include <cmath>
#include <initializer_list>
#include <utility>

#include "raster/fraction.h"

// A segment is set up in a fixed order: the constructor picks the major axis, startWalker places
// the first pixel, and startSpan derives the interpolated values there. The later steps read the
// axis, majorLength and startOffset that the earlier ones left in gc->line, so only one segment
// can be in preparation per context. processLineRun then sends the pixels to the processLine slot,
// in several pieces if they exceed a span.
LineSegment::LineSegment(GlContext* gc, const GlVertex* start, const GlVertex* end, bool smooth)
    : gc_(gc), start_(rasterVertex(gc, *start)), end_(rasterVertex(gc, *end)) {
  if (!isRasterizable(*start) || !isRasterizable(*end)) return;
  if (smooth) {
    start_.y = measuredY(gc, start_.y);
    end_.y = measuredY(gc, end_.y);
  }
  GlLineMachine& line = gc->line;
  line.startVertex = start;
  line.endVertex = end;
  line.axis =
      std::fabs(end_.x - start_.x) >= std::fabs(end_.y - start_.y) ? GlMajorAxis::kX : GlMajorAxis::kY;

  // onAxes reads line.axis, so the axis must be set by now.
  const GLdouble travel = onAxes(end_).major - onAxes(start_).major;
  line.majorLength = GLfloat(std::fabs(travel));
  direction_ = travel > 0 ? 1 : -1;
  // The major extent is the larger one, so zero means that both ends coincide. The methods below
  // divide by it and must not be called then.
  drawable_ = travel != 0;
}

AxisPoint LineSegment::onAxes(const RasterVertex& vertex) const {
  return gc_->line.axis == GlMajorAxis::kX ? AxisPoint{vertex.x, vertex.y} : AxisPoint{vertex.y, vertex.x};
}

void LineSegment::startWalker(GLint column, GLdouble startOffset, GLdouble below) const {
  GlLineMachine& line = gc_->line;
  // Minor change per pixel of travel, between -1 and 1. The length is unsigned, so the sign is
  // that of the minor movement from start to end.
  const GLdouble slope = (onAxes(end_).minor - onAxes(start_).minor) / line.majorLength;
  const GLdouble minor = onAxes(start_).minor + slope * startOffset - below;
  const GLint row = floorToInt(minor);

  line.startOffset = GLfloat(startOffset);
  // Built as if x were the major axis. A minor of 10.25 gives row 10 and fraction 0.25; with slope
  // 0.5 the next pixel has 0.75 and stays in row 10, and the one after carries into row 11 with
  // 0.25 again.
  line.walker = {.x = column,
                 .y = row,
                 .fraction = toFraction(minor - row) & kFractionMask,
                 .increment = toFraction(slope),
                 .xLittle = direction_,
                 .yLittle = 0,
                 .xBig = direction_,
                 .yBig = slope > 0 ? 1 : -1};
  if (line.axis == GlMajorAxis::kX) return;
  // For a y-major line every x and y changes places, steps included.
  std::swap(line.walker.x, line.walker.y);
  std::swap(line.walker.xLittle, line.walker.yLittle);
  std::swap(line.walker.xBig, line.walker.yBig);
}

void LineSegment::startSpan() {
  GlLineMachine& line = gc_->line;
  GlSpanState& span = gc_->polygon.span;
  const GLfloat inverseLength = 1 / line.majorLength;

  forEachInterpolant(
      gc_,
      [&](GLfloat& first, GLfloat& step, GLfloat from, GLfloat to) {
        step = (to - from) * inverseLength;
        // The first sample point is seldom at the vertex. From 10 to 30 over 20 pixels the step is
        // 1, and an offset of 0.5 starts the value at 10.5.
        first = from + step * line.startOffset;
      },
      span.start, span.dx, start_.values, end_.values);

  // Unlike the other values, a smooth colour starts as the vertex has it.
  span.start.color =
      gc_->inMode(kModeSmoothColor) ? start_.values.color : bufferColor(gc_, *line.endVertex->color);

  if (gc_->inMode(kModeDepthIterate)) {
    setDepthGradient(span, (end_.z - start_.z) / line.majorLength);
    span.z = fixedDepth(start_.z + span.dzdx * line.startOffset);
  }
  // Later segments of a strip find the flag set and continue the pattern.
  if (gc_->inMode(kModeLineStipple) && !line.stippleStarted) {
    line.stippleBit = 0;
    line.stippleCount = 0;
    line.stippleStarted = true;
  }
}

void processLineRun(GlContext* gc) {
  GlLineMachine& line = gc->line;
  GlSpanState& span = gc->polygon.span;
  if (line.pixelCount <= kMaxSpanLength) {
    span.length = line.pixelCount;
    return gc->procs.processLine(gc);
  }

  const GlLineWalker walker = line.walker;
  const GlLineDistance distance = line.smooth.start;
  SpanMover mover(gc);
  // A run of two full spans and 5 pixels goes out as three pieces, the last of length 5. Each is
  // placed from the saved start of the run, not from the piece before.
  for (GLint first = 0; first < line.pixelCount; first += kMaxSpanLength) {
    mover.moveTo(first);
    line.walker = walkerAfter(walker, first);
    line.smooth.start +=
        lineDistance(line.smooth, GLfloat(line.walker.x - walker.x), GLfloat(line.walker.y - walker.y));
    span.length = clampTo(line.pixelCount - first, 0, kMaxSpanLength);
    gc->procs.processLine(gc);
    // The next piece adds its whole distance from the run's start, so the sum must not build up.
    line.smooth.start = distance;
  }
  line.walker = walker;
}
