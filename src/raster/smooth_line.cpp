// Antialiased lines. Parallel runs of pixels cover the line's rectangle, and a stage of the pipeline turns
// each pixel's distance along and across it into a coverage.

#include <cmath>

#include "raster/fraction.h"
#include "raster/fragment_operations.h"
#include "raster/line.h"
#include "raster/line_setup.h"
#include "raster/pipeline.h"

namespace {

// Coverage fades over one pixel, centred on each side of the rectangle.
constexpr GLfloat kFade = 0.5f;

GLint ceilToInt(GLdouble value) { return -floorToInt(-value); }

// Distances are measured from the start vertex to each pixel's centre. In the segment's coordinates,
// which are shifted by a half, pixel n's centre lies at n + 1.
void __glInitAALineData(GlContext* gc, const LineSegment& segment) {
  GlLineMachine& line = gc->line;
  GlSmoothLine& smooth = line.smooth;
  const RasterVertex& origin = segment.start();
  const GLdouble dx = segment.end().x - origin.x, dy = segment.end().y - origin.y;
  smooth.length = roundToFloat(GLfloat(std::sqrt(dx * dx + dy * dy)));
  smooth.ux = GLfloat(dx / smooth.length);
  smooth.uy = GLfloat(dy / smooth.length);

  // Across the minor axis, the pixel centres that can have coverage lie within this band around the
  // centre line: the width, and the fade on either side. In each major column the walker starts on the
  // lowest row (or column) whose centre the band can hold, and that many runs take in the rest.
  const GLdouble band =
      (gc->state.line.width.smooth + 2 * kFade) * GLdouble{smooth.length} / line.majorLength;
  const GLdouble major = segment.onAxes(origin).major;
  const GLint column = GLint(major);
  line.pixelCount = ceilToInt(line.majorLength) + 1;
  line.width = ceilToInt(band);
  segment.startWalker(column, segment.direction() * (column + 1 - major), 0.5 * band);

  const GlLineWalker& walker = line.walker;
  smooth.little = lineDistance(smooth, GLfloat(walker.xLittle), GLfloat(walker.yLittle));
  smooth.big = lineDistance(smooth, GLfloat(walker.xBig), GLfloat(walker.yBig));
  smooth.start = lineDistance(smooth, GLfloat(walker.x + 1 - origin.x), GLfloat(walker.y + 1 - origin.y));
}

// The rectangle's end is slanted against the pixel grid, so each run starts somewhere else.
void seekStartOfRun(GlLineMachine& line) {
  GlSmoothLine& smooth = line.smooth;
  while (smooth.start.along > -kFade) {
    const GlLineDistance& step = stepWalkerBack(line.walker) ? smooth.big : smooth.little;
    smooth.start += {-step.along, -step.across};
  }
  while (smooth.start.along <= -kFade) smooth.start += stepWalker(line.walker) ? smooth.big : smooth.little;
}

GLint stipplePosition(const GlContext* gc) {
  return gc->line.stippleBit * gc->state.line.stippleRepeat + gc->line.stippleCount;
}

void advanceStipple(GlContext* gc, GLint pixels) {
  const GLint position = stipplePosition(gc) + pixels, repeat = gc->state.line.stippleRepeat;
  gc->line.stippleCount = position % repeat;
  gc->line.stippleBit = position / repeat % kLineStippleBits;
}

// Mixes the two pattern bits that a pixel straddles.
GLfloat stippleCoverage(const GlContext* gc, GLfloat along) {
  const GlLineState& state = gc->state.line;
  const auto bit = [&](GLint pixel) {
    return GLfloat(state.stipplePattern >> (pixel / state.stippleRepeat % kLineStippleBits) & 1);
  };
  const GLfloat position = gc->line.smooth.stippleBase + (along > kFade ? along : kFade);
  const GLint pixel = GLint(position);
  const GLfloat fraction = position - GLfloat(pixel);
  return (1 - fraction) * bit(pixel) + fraction * bit(pixel + 1);
}

GLfloat rectangleCoverage(const GlLineDistance& at, GLfloat halfWidth, GLfloat length) {
  const GLfloat across = clampTo(halfWidth + kFade - std::fabs(at.across), 0.0f, 1.0f);
  const GLfloat along = at.along < kFade ? kFade + at.along : length + kFade - at.along;
  return across * clampTo(along, 0.0f, 1.0f);
}

template <bool kRgb, bool kLineStipple, bool kStippled>
bool __glAntiAliasLine(GlContext* gc) {
  GlSpanState& span = gc->polygon.span;
  const GlSmoothLine& smooth = gc->line.smooth;
  const GLfloat halfWidth = gc->state.line.width.smooth / 2;
  GlLineWalker walker = gc->line.walker;
  GlLineDistance at = smooth.start;
  return siftSpan<kStippled>(
      span,
      [&](GLint i) {
        GLfloat coverage = rectangleCoverage(at, halfWidth, smooth.length);
        if constexpr (kLineStipple) coverage *= stippleCoverage(gc, at.along);
        if (coverage <= 0) return false;
        applyCoverage<kRgb>(&span.colors[i], coverage);
        return true;
      },
      [&] { at += stepWalker(walker) ? smooth.big : smooth.little; });
}

template <bool kRgb, bool kLineStipple>
constexpr GlStage kCoverageStage = {__glAntiAliasLine<kRgb, kLineStipple, false>,
                                    __glAntiAliasLine<kRgb, kLineStipple, true>};

}  // namespace

GlStage coverageLineStage(const GlContext* gc) {
  static constexpr GlStage kStages[2][2] = {{kCoverageStage<false, false>, kCoverageStage<false, true>},
                                            {kCoverageStage<true, false>, kCoverageStage<true, true>}};
  return kStages[gc->inMode(kModeRgb)][gc->inMode(kModeLineStipple)];
}

void __glRenderAntiAliasLine(GlContext* gc, GlVertex* start, GlVertex* end) {
  LineSegment segment(gc, start, end, true);
  if (!segment.isDrawable()) return;
  __glInitAALineData(gc, segment);
  segment.startSpan();

  GlLineMachine& line = gc->line;
  GlSpanState& span = gc->polygon.span;
  const bool xMajor = line.axis == GlMajorAxis::kX;
  const auto majorColumn = [&] { return xMajor ? line.walker.x : line.walker.y; };
  line.smooth.stippleBase = GLfloat(stipplePosition(gc)) - kFade;

  // Each run's search for its start moves it along the line, and its depth must follow.
  const GLint firstColumn = majorColumn();
  const GlFixedDepth z = span.z;
  for (GLint run = 0; run < line.width; ++run) {
    seekStartOfRun(line);
    const GLint moved = segment.direction() * (majorColumn() - firstColumn);
    span.z = depthAfter(z, span.zStep, moved);
    processLineRun(gc);
    moveAcross(line, 1);
    line.smooth.start += lineDistance(line.smooth, !xMajor, xMajor);
  }
  if (gc->inMode(kModeLineStipple)) advanceStipple(gc, ceilToInt(line.smooth.length));
}
