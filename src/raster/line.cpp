// Aliased lines, by GL's diamond-exit rule: a pixel is drawn when the line leaves the diamond around its
// centre. So the pixel in which a line ends is left to the line that continues it.

#include "raster/line.h"

#include <cmath>

#include "base/convert.h"
#include "raster/line_setup.h"

namespace {

// Ties go to the even neighbour, whatever the FPU's rounding mode.
GLint nearestCentre(GLdouble coordinate) {
  const GLint above = floorToInt(coordinate + 0.5);
  return above - coordinate == 0.5 ? above & ~1 : above;
}

// The major coordinate of the first pixel whose diamond the line has yet to leave at `point`.
GLint nextColumn(const AxisPoint& point, GLint direction) {
  const GLint centre = nearestCentre(point.major);
  const GLdouble ahead = direction * (point.major - centre);
  const GLdouble aside = std::fabs(point.minor - nearestCentre(point.minor));
  return centre - 1 + (ahead + aside > 0.5 ? direction : 0);
}

// A wide line is the one-pixel line of the segment moved (width - 1) / 2 down its minor axis, with each
// pixel stretched into a column (or row) of `width`. Its lowest pixels are that line's, ends and all: for
// an even width the segment lies half-way between pixel centres, and its diamonds end elsewhere.
void __glInitLineData(GlContext* gc, const LineSegment& segment) {
  GlLineMachine& line = gc->line;
  line.width = gc->state.line.width.aliased;
  const GLdouble shift = 0.5 * (line.width - 1);
  const GLint direction = segment.direction();
  const auto lowest = [&](const RasterVertex& vertex) {
    const AxisPoint point = segment.onAxes(vertex);
    return AxisPoint{point.major, point.minor - shift};
  };
  const AxisPoint start = lowest(segment.start());
  const GLint first = nextColumn(start, direction);

  line.pixelCount = direction * (nextColumn(lowest(segment.end()), direction) - first);
  segment.startWalker(first, direction * (first + 1 - start.major), 0.5 + shift);
}

}  // namespace

void __glRenderAliasLine(GlContext* gc, GlVertex* start, GlVertex* end) {
  LineSegment segment(gc, start, end, false);
  if (!segment.isDrawable()) return;
  __glInitLineData(gc, segment);
  if (gc->line.pixelCount <= 0) return;
  segment.startSpan();
  processLineRun(gc);
}

void __glRenderFlatFogLine(GlContext* gc, GlVertex* start, GlVertex* end) {
  GlColor fogged[] = {foggedAt(gc, *start, *end->color), foggedAt(gc, *end, *end->color)};
  const ColorOverride atStart(start, &fogged[0]), atEnd(end, &fogged[1]);
  gc->procs.renderLineInner(gc, start, end);
}
