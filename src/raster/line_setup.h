// What aliased and antialiased lines share: the choice of a major axis, the values interpolated along it,
// and the hand-over of a run of pixels to the line pipeline.
#pragma once

#include "raster/raster_vertex.h"

inline constexpr GLint kLineStippleBits = 16;

// A point with the line's major coordinate first.
struct AxisPoint {
  GLdouble major, minor;
};

class LineSegment {
 public:
  // Records the vertices, the major axis and the major length in gc->line. As GL has it, a diagonal is
  // x-major, which decides how a wide line widens. A smooth line's y are measuredY.
  LineSegment(GlContext* gc, const GlVertex* start, const GlVertex* end, bool smooth);

  // False for a line without length, or with coordinates that are out of all bounds.
  bool isDrawable() const { return drawable_; }

  const RasterVertex& start() const { return start_; }
  const RasterVertex& end() const { return end_; }
  AxisPoint onAxes(const RasterVertex& vertex) const;
  GLint direction() const { return direction_; }  // Of travel along the major axis: 1 or -1.

  // Starts gc->line's walker in major column `column`, `startOffset` along from the start vertex, and
  // `below` under the line.
  void startWalker(GLint column, GLdouble startOffset, GLdouble below) const;

  // Gives the span its start values and gradients, and restarts the stipple if that is due.
  void startSpan();

 private:
  GlContext* gc_;
  RasterVertex start_, end_;
  GLint direction_ = 1;
  bool drawable_ = false;
};

// Sends the run that starts at gc->line's walker through the pipeline, and leaves everything as it was.
void processLineRun(GlContext* gc);

// Moves a walker across the line, towards greater coordinates.
inline void moveAcross(GlLineMachine& line, GLint pixels) {
  (line.axis == GlMajorAxis::kX ? line.walker.y : line.walker.x) += pixels;
}

// The change in an antialiased line's distances for a move by whole pixels.
inline GlLineDistance lineDistance(const GlSmoothLine& line, GLfloat dx, GLfloat dy) {
  return {line.ux * dx + line.uy * dy, line.ux * dy - line.uy * dx};
}

inline void operator+=(GlLineDistance& distance, const GlLineDistance& change) {
  distance.along += change.along;
  distance.across += change.across;
}
