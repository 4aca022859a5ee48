// The antialiased fill. On each scanline it works inwards from both ends, sampling each pixel on a grid
// and drawing it by itself, until it meets full coverage. What lies between goes through the span pipeline.

#include <initializer_list>

#include "raster/fragment.h"
#include "raster/fragment_operations.h"
#include "raster/fragment_store.h"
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

SortedTriangle snapToSubpixels(SortedTriangle triangle) {
  for (RasterVertex* vertex : {&triangle.top, &triangle.middle, &triangle.bottom}) {
    vertex->x = GLdouble(GLint(vertex->x * kSnapSteps)) / kSnapSteps;
    vertex->y = GLdouble(GLint(vertex->y * kSnapSteps)) / kSnapSteps;
  }
  return triangle;
}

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

  void fillScanline(GLint y) const {
    const Interval extent = extentOfRow(y);
    const GlRect& box = gc_->transform.clipBox;
    GLint first = clampTo(saturateToInt(extent.low), box.x0, box.x1);
    GLint last = clampTo(saturateToInt(extent.high), box.x0 - 1, box.x1 - 1);

    while (first <= last && drawUnlessFull(first, y)) ++first;
    while (last > first && drawUnlessFull(last, y)) --last;
    if (first <= last) processScanlinePart(gc_, y, first, last + 1);
  }

 private:
  // The edge walkers will not do as bounds: a shallow edge crosses many pixels between a scanline's centre
  // and its samples.
  Interval extentOfRow(GLint y) const {
    Interval extent;
    const auto cross = [&](const RasterVertex& from, const RasterVertex& to) {
      if (from.y == to.y || to.y < y || from.y > y + 1) return;
      const GLdouble slope = (to.x - from.x) / (to.y - from.y);
      for (const GLdouble border : {y, y + 1})
        extent.include(from.x + (clampTo(border, from.y, to.y) - from.y) * slope);
    };
    cross(snapped_.top, snapped_.middle);
    cross(snapped_.middle, snapped_.bottom);
    cross(snapped_.top, snapped_.bottom);
    return extent;
  }

  PixelCoverage Coverage(GLint x, GLint y) const {
    const GLint spacing = kUnitsPerPixel / samplesPerSide_;
    GLint count = 0;
    Interval columns, rows;
    for (GLint i = spacing / 2; i < kUnitsPerPixel; i += spacing) {
      for (GLint j = spacing / 2; j < kUnitsPerPixel; j += spacing) {
        const GridPoint sample = {x * kUnitsPerPixel + i, y * kUnitsPerPixel + j};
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
    if (coverage.fraction > 0 && passesStipple(x, y)) {
      const GlFragment fragment = shade(x, y, coverage);
      clippingStore(gc_)(gc_->buffers.draw, &fragment);
    }
    return true;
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

}  // namespace

void __glFillAntiAliasedTriangle(GlContext* gc, GlVertex* a, GlVertex* b, GlVertex* c) {
  SortedTriangle exact;
  if (!prepareTriangle(gc, *a, *b, *c, &exact)) return;
  SortedTriangle snapped = snapToSubpixels(exact);
  if (snapped.area() == 0) return;

  setSpanGradients(gc, snapped);

  const SmoothTriangle triangle(gc, exact, snapped);
  walkTriangle(
      gc, exact,
      [](GlContext*, GLint y, const void* data) {
        static_cast<const SmoothTriangle*>(data)->fillScanline(y);
      },
      &triangle);
}
