// The antialiased fill. On each scanline it works inwards from both ends, sampling each pixel on a grid
// and drawing it by itself, until it meets full coverage. What lies between goes through the span pipeline.

#include <algorithm>
#include <initializer_list>

#include "raster/fragment.h"
#include "raster/fragment_operations.h"
#include "raster/fragment_store.h"
#include "raster/pipeline.h"
#include "raster/triangle.h"
#include "raster/triangle_walk.h"

namespace {

// Vertices snap to eighths of a pixel, and the finer grid's samples lie half-way between those. In these
// units both are integers, and the inside test is exact.
constexpr GLint kSnapSteps = 1 << kSubpixelBits;
constexpr GLint kUnitsPerPixel = 2 * kSnapSteps;
constexpr GLint kSamplesPerSide = 4, kNicestSamplesPerSide = 8;

struct GridPoint {
  int64_t x, y;
};

GridPoint onGrid(const RasterVertex& snapped) {
  return {GLint(snapped.x * kUnitsPerPixel), GLint(snapped.y * kUnitsPerPixel)};
}

// To the nearest step, so that a vertex is not drawn towards lower coordinates, which a window's rows
// turn upside down.
GLdouble snapped(GLdouble coordinate) {
  return GLdouble(floorToInt(coordinate * kSnapSteps + 0.5)) / kSnapSteps;
}

SortedTriangle snapToSubpixels(SortedTriangle triangle) {
  for (RasterVertex* vertex : {&triangle.top, &triangle.middle, &triangle.bottom}) {
    vertex->x = snapped(vertex->x);
    vertex->y = snapped(vertex->y);
  }
  return triangle;
}

// The coordinates are the rasterizer's, shifted by a half, so pixel n spans n + 0.5 to n + 1.5.
GLint pixelAt(GLdouble coordinate) { return floorToInt(coordinate - 0.5); }

// Both triangles along an edge get the same equation, and opposite sides of it.
struct EdgeEquation {
  int64_t a, b, c;
  bool insideIsPositive;

  bool isPositive(const GridPoint& p) const { return a * p.x + b * p.y + c > 0; }
  bool admits(const GridPoint& p) const { return isPositive(p) == insideIsPositive; }
};

EdgeEquation FindLineEquation(const GridPoint& p, const GridPoint& q, const GridPoint& third) {
  if (p.y < q.y || (p.y == q.y && p.x < q.x)) return FindLineEquation(q, p, third);
  EdgeEquation edge = {q.y - p.y, p.x - q.x, (p.y - q.y) * q.x - (p.x - q.x) * q.y, false};
  edge.insideIsPositive = edge.isPositive(third);
  return edge;
}

struct Interval {
  GLdouble low = INT32_MAX, high = INT32_MIN;

  void include(GLdouble value) {
    if (value < low) low = value;
    if (value > high) high = value;
  }
  GLdouble centre() const { return (low + high) / 2; }
};

struct PixelCoverage {
  GLfloat fraction;
  GLdouble x, y;  // The middle of the covered samples.
};

class SmoothTriangle {
 public:
  SmoothTriangle(GlContext* gc, const SortedTriangle& exact, const SortedTriangle& snapped)
      : gc_(gc),
        snapped_(snapped),
        origin_(exact.top),
        planes_(findGradients(gc, exact)),
        offset_(gc->inMode(kModePolygonOffset) ? polygonOffset(gc) : 0),
        samplesPerSide_(gc->state.hints.polygonSmooth == GL_NICEST ? kNicestSamplesPerSide
                                                                   : kSamplesPerSide) {
    const GridPoint top = onGrid(snapped.top), middle = onGrid(snapped.middle),
                    bottom = onGrid(snapped.bottom);
    edges_[0] = FindLineEquation(top, middle, bottom);
    edges_[1] = FindLineEquation(middle, bottom, top);
    edges_[2] = FindLineEquation(bottom, top, middle);
  }

  // The rows that the samples can reach, first to end - 1. The aliased fill's are among them.
  GLint firstRow() const { return pixelAt(snapped_.top.y); }
  GLint endRow() const { return -floorToInt(0.5 - snapped_.bottom.y); }

  // A row of the aliased fill: the fringes pixel by pixel, and the fully covered pixels between them
  // through the span pipeline, which the walk has set up for this row.
  void fillScanline(GLint y) const {
    GLint first, last;
    if (!columnsOfRow(y, &first, &last)) return;
    while (first <= last && drawUnlessFull(first, y)) ++first;
    while (last > first && drawUnlessFull(last, y)) --last;
    if (first <= last) processScanlinePart(gc_, y, first, last + 1);
  }

  // A row that the samples reach but whose pixel centres lie outside the triangle, so that no pixel of it
  // is fully covered, and the walk knows nothing of it.
  void fillFringeRow(GLint y) const {
    GLint first, last;
    if (!columnsOfRow(y, &first, &last)) return;
    for (GLint x = first; x <= last; ++x) drawAlone(x, y, Coverage(x, y));
  }

 private:
  // The edge walkers will not do as bounds: a shallow edge crosses many pixels between a scanline's centre
  // and its samples.
  bool columnsOfRow(GLint y, GLint* first, GLint* last) const {
    Interval extent;
    const GLdouble top = y + 0.5, bottom = y + 1.5;
    const auto cross = [&](const RasterVertex& from, const RasterVertex& to) {
      if (from.y == to.y || to.y < top || from.y > bottom) return;
      const GLdouble slope = (to.x - from.x) / (to.y - from.y);
      for (const GLdouble border : {top, bottom})
        extent.include(from.x + (clampTo(border, from.y, to.y) - from.y) * slope);
    };
    cross(snapped_.top, snapped_.middle);
    cross(snapped_.middle, snapped_.bottom);
    cross(snapped_.top, snapped_.bottom);
    if (extent.low > extent.high) return false;

    const GlRect& box = gc_->transform.clipBox;
    *first = clampTo(pixelAt(extent.low), box.x0, box.x1);
    *last = clampTo(pixelAt(extent.high), box.x0 - 1, box.x1 - 1);
    return true;
  }

  // The samples lie around the pixel's centre, in a square one pixel wide.
  PixelCoverage Coverage(GLint x, GLint y) const {
    const GLint spacing = kUnitsPerPixel / samplesPerSide_;
    GLint count = 0;
    Interval columns, rows;
    for (GLint i = spacing / 2; i < kUnitsPerPixel; i += spacing) {
      for (GLint j = spacing / 2; j < kUnitsPerPixel; j += spacing) {
        const GridPoint sample = {(2 * x + 1) * kUnitsPerPixel / 2 + i, (2 * y + 1) * kUnitsPerPixel / 2 + j};
        if (!edges_[0].admits(sample) || !edges_[1].admits(sample) || !edges_[2].admits(sample)) continue;
        ++count;
        columns.include(i);
        rows.include(j);
      }
    }
    return {GLfloat(count) / GLfloat(samplesPerSide_ * samplesPerSide_),
            x + columns.centre() / kUnitsPerPixel, y + rows.centre() / kUnitsPerPixel};
  }

  // False for a pixel that is fully covered, and so left to the span pipeline.
  bool drawUnlessFull(GLint x, GLint y) const {
    const PixelCoverage coverage = Coverage(x, y);
    if (coverage.fraction == 1) return false;
    drawAlone(x, y, coverage);
    return true;
  }

  void drawAlone(GLint x, GLint y, const PixelCoverage& coverage) const {
    if (coverage.fraction <= 0 || !passesStipple(x, y)) return;
    const GlFragment fragment = shade(x, y, coverage);
    clippingStore(gc_)(gc_->buffers.draw, &fragment);
  }

  bool passesStipple(GLint x, GLint y) const {
    return !gc_->inMode(kModePolygonStipple) || (polygonStippleRow(gc_, y) << x % kPolygonStippleSize) >> 31;
  }

  GlFragment shade(GLint x, GLint y, const PixelCoverage& coverage) const {
    // Taken as a window position, so that a fully covered pixel is shaded at its centre, as in a span.
    const GLdouble across = coverage.x + 0.5 - origin_.x, down = coverage.y + 0.5 - origin_.y;
    const auto FindP = [=](GLdouble value, GLdouble dx, GLdouble dy) {
      return value + dx * across + dy * down;
    };

    GlInterpolants at = gc_->polygon.span.start;
    forEachInterpolant(
        gc_,
        [&](GLfloat& out, GLfloat value, GLfloat dx, GLfloat dy) { out = GLfloat(FindP(value, dx, dy)); }, at,
        origin_.values, planes_.dx, planes_.dy);

    GlFragment fragment = {x, y, limitedDepth(gc_, FindP(origin_.z, planes_.dzdx, planes_.dzdy) + offset_),
                           at.color};
    if (gc_->inMode(kModeTexture)) applyPolygonTexture(gc_, &fragment.color, at);
    if (gc_->inMode(kModeSlowFog)) applyFog(&fragment, at.fog);
    (gc_->inMode(kModeRgb) ? applyCoverage<true> : applyCoverage<false>)(&fragment.color, coverage.fraction);
    return fragment;
  }

  void applyFog(GlFragment* fragment, GLfloat value) const {
    if (gc_->state.hints.fog == GL_NICEST) return gc_->procs.fogFragment(gc_, fragment, value);
    applyFogFactor(gc_, &fragment->color, value);
  }

  GlContext* gc_;
  const SortedTriangle& snapped_;
  const RasterVertex& origin_;  // With planes_, gives every value at any point.
  Gradients planes_;
  GLdouble offset_;
  GLint samplesPerSide_;
  EdgeEquation edges_[3];
};

// The pixels that reach the span pipeline are those that the fill found fully covered. In index mode
// their coverage must still replace the index's low bits, as it does at the fringes.
bool __glFullCoverageIndexSpan(GlContext* gc) {
  GlSpanState& span = gc->polygon.span;
  for (GLint i = 0; i < span.length; ++i) span.colors[i].r = __glBuildAntiAliasIndex(span.colors[i].r, 1);
  return false;
}

}  // namespace

constinit const GlStage kFullCoverageIndexStage = {__glFullCoverageIndexSpan, __glFullCoverageIndexSpan};

void __glFillAntiAliasedTriangle(GlContext* gc, GlVertex* a, GlVertex* b, GlVertex* c) {
  SortedTriangle exact;
  if (!prepareTriangle(gc, *a, *b, *c, &exact)) return;
  for (RasterVertex* vertex : {&exact.top, &exact.middle, &exact.bottom})
    vertex->y = measuredY(gc, vertex->y);
  SortedTriangle snapped = snapToSubpixels(exact);
  if (snapped.area() == 0) return;

  // Coverage is the snapped triangle's, but values lie on the exact one's planes, from which both the
  // fringe pixels and the spans' starts take them.
  setSpanGradients(gc, exact);

  const SmoothTriangle triangle(gc, exact, snapped);
  walkTriangle(
      gc, exact,
      [](GlContext*, GLint y, const void* data) {
        static_cast<const SmoothTriangle*>(data)->fillScanline(y);
      },
      &triangle);

  // The walk took the rows from the top vertex's first scanline to the bottom vertex's.
  const GLint walkedFirst = GLint(exact.top.y), walkedEnd = GLint(exact.bottom.y);
  const GlRect& box = gc->transform.clipBox;
  for (GLint y = std::max(triangle.firstRow(), box.y0); y < std::min(triangle.endRow(), box.y1); ++y) {
    if (y < walkedFirst || y >= walkedEnd) triangle.fillFringeRow(y);
  }
}
