// Sets a triangle up and walks its edges. There is one division for the area and one for each edge; after
// that a scanline costs one addition for each value, of the delta that suits the left edge's step.

#include "raster/triangle_walk.h"

#include <cmath>
#include <utility>

#include "raster/depth_buffer.h"
#include "raster/fraction.h"

namespace {

// The gradient of any value that is linear over a triangle.
class PlaneSolver {
 public:
  explicit PlaneSolver(const SortedTriangle& t) {
    const GLdouble area = t.area();
    const GLdouble inverse = area == 0 ? 0 : 1 / area;
    topX_ = (t.top.x - t.bottom.x) * inverse;
    topY_ = (t.top.y - t.bottom.y) * inverse;
    middleX_ = (t.middle.x - t.bottom.x) * inverse;
    middleY_ = (t.middle.y - t.bottom.y) * inverse;
  }

  template <class Real>
  void operator()(Real& dx, Real& dy, GLdouble top, GLdouble middle, GLdouble bottom) const {
    dx = Real(middleY_ * (top - bottom) - topY_ * (middle - bottom));
    dy = Real(topX_ * (middle - bottom) - middleX_ * (top - bottom));
  }

 private:
  GLdouble topX_, topY_, middleX_, middleY_;  // From the bottom vertex, over the area.
};

GLint firstScanline(const RasterVertex& vertex) { return GLint(vertex.y); }

// From a vertex to the centre of the first scanline below it.
GLdouble scanlineOffset(const RasterVertex& vertex) { return firstScanline(vertex) + 1 - vertex.y; }

// Two triangles must agree to the last bit about an edge that they share, whichever side of them it is on.
// So there is only one copy of this arithmetic.
[[gnu::noinline]] GlFillEdge snapEdge(const RasterVertex& from, const RasterVertex& to) {
  const GLdouble slope = from.y == to.y ? 0 : (from.x - to.x) / (from.y - to.y);
  const GLdouble x = from.x + scanlineOffset(from) * slope + kEdgeNudge;
  const GLint column = saturateToInt(x);
  const GLint little = saturateToInt(slope);
  return {.x = column,
          .fraction = toFraction(x - column) & kFractionMask,
          .increment = toFraction(slope - little),
          .little = little,
          .big = slope < 0 ? little - 1 : little + 1};
}

// True when it was the big step.
bool stepEdge(GlFillEdge& edge) {
  const bool big = stepFraction(edge.fraction, edge.increment);
  edge.x += big ? edge.big : edge.little;
  return big;
}

// Fragments per unit of z. A level row gets a rate at which any distance outlasts every span.
GLdouble fragmentsPerDepth(const GlSpanState& span) {
  constexpr GLdouble kLevelRate = 1e5;
  return span.dzdx == 0 ? kLevelRate : 1 / span.dzdx;
}

// Offsets the z of a span's first fragment, and works out where along the span it will leave the range.
GLdouble __glPolygonOffsetZ(GlContext* gc, GLdouble z) {
  GlSpanState& span = gc->polygon.span;
  const GLuint maximum = gc->depthBuffer.maximum;
  const GLdouble rate = fragmentsPerDepth(span);
  const bool falling = span.dzdx < 0;
  z += polygonOffset(gc);

  span.offset.firstClamp = falling ? maximum : 0;
  span.offset.secondClamp = falling ? 0 : maximum;
  span.offset.remainingCount = (span.offset.secondClamp - z) * rate;
  span.offset.fullRangeCount = maximum * std::fabs(rate);
  return z;
}

// For the step down one scanline and `columns` across.
void setScanlineStep(GlContext* gc, GlScanlineStep& step, GLint columns) {
  const GlSpanState& span = gc->polygon.span;
  forEachInterpolant(
      gc, [columns](GLfloat& delta, GLfloat dx, GLfloat dy) { delta = dx * GLfloat(columns) + dy; },
      step.values, span.dx, span.dy);
  if (gc->inMode(kModeStencilTest)) step.stencilAddress = gc->stencilBuffer.distance(columns, 1);
  if (!gc->inMode(kModeDepthTest)) return;

  const GLdouble dz = span.dzdx * columns + span.dzdy;
  step.depthAddress = gc->depthBuffer.distance(columns, 1);
  step.z = fixedDepth(dz);
  if (gc->inMode(kModePolygonOffset)) step.remainingCount = -dz * fragmentsPerDepth(span);
}

// At the centre of the first pixel of a left edge that starts at `vertex`.
void SetInitialParameters(GlContext* gc, const RasterVertex& vertex) {
  GlSpanState& span = gc->polygon.span;
  const GLint x = gc->polygon.edges.left.x;
  const GLdouble across = x + 1 - vertex.x;
  const GLdouble down = scanlineOffset(vertex);
  forEachInterpolant(
      gc,
      [=](GLfloat& start, GLfloat value, GLfloat dx, GLfloat dy) {
        start = GLfloat(value + dx * across + dy * down);
      },
      span.start, vertex.values, span.dx, span.dy);
  if (gc->inMode(kModeStencilTest)) span.stencilAddress = gc->stencilBuffer.address(x, firstScanline(vertex));
  if (!gc->inMode(kModeDepthTest)) return;

  const GLdouble z = vertex.z + span.dzdx * across + span.dzdy * down;
  span.depthAddress = gc->depthBuffer.address(x, firstScanline(vertex));
  span.z = fixedDepth(gc->inMode(kModePolygonOffset) ? __glPolygonOffsetZ(gc, z) : z);
}

void __glSnapXLeft(GlContext* gc, const RasterVertex& from, const RasterVertex& to) {
  GlFillEdge& edge = gc->polygon.edges.left;
  edge = snapEdge(from, to);
  setScanlineStep(gc, gc->polygon.span.little, edge.little);
  setScanlineStep(gc, gc->polygon.span.big, edge.big);
  SetInitialParameters(gc, from);
}

void __glSnapXRight(GlContext* gc, const RasterVertex& from, const RasterVertex& to) {
  gc->polygon.edges.right = snapEdge(from, to);
}

void stepScanline(GlContext* gc) {
  GlSpanState& span = gc->polygon.span;
  const GlScanlineStep& step = stepEdge(gc->polygon.edges.left) ? span.big : span.little;
  stepEdge(gc->polygon.edges.right);
  forEachInterpolant(
      gc, [](GLfloat& value, GLfloat delta) { value += delta; }, span.start, step.values);
  span.z += step.z;
  span.depthAddress += step.depthAddress;
  span.stencilAddress += step.stencilAddress;
  if (gc->inMode(kModePolygonOffset)) span.offset.remainingCount += step.remainingCount;
}

void FillSubTriangle(GlContext* gc, GLint first, GLint end, ScanlineProc drawScanline, const void* data) {
  const GlRect& box = gc->transform.clipBox;
  for (GLint y = first; y < end && y < box.y1; ++y) {
    if (y >= box.y0) drawScanline(gc, y, data);
    stepScanline(gc);
  }
}

// With a pixel to spare for antialiasing.
bool missesBox(const SortedTriangle& t, const GlRect& box) {
  const auto allLeftOf = [&](GLdouble x) { return t.top.x < x && t.middle.x < x && t.bottom.x < x; };
  const auto allRightOf = [&](GLdouble x) { return t.top.x > x && t.middle.x > x && t.bottom.x > x; };
  return firstScanline(t.bottom) < box.y0 || firstScanline(t.top) > box.y1 || allLeftOf(box.x0 - 1) ||
         allRightOf(box.x1 + 1);
}

}  // namespace

bool prepareTriangle(GlContext* gc, const GlVertex& a, const GlVertex& b, const GlVertex& c,
                     SortedTriangle* triangle) {
  if (!isRasterizable(a) || !isRasterizable(b) || !isRasterizable(c)) return false;

  // Positive floats sort as their bit patterns do.
  const auto order = [](const GlVertex*& upper, const GlVertex*& lower) {
    if (floatBits(lower->window.y) <= floatBits(upper->window.y)) std::swap(upper, lower);
  };
  const GlVertex *top = &a, *middle = &b, *bottom = &c;
  order(top, middle);
  order(middle, bottom);
  order(top, middle);
  *triangle = {rasterVertex(gc, *top), rasterVertex(gc, *middle), rasterVertex(gc, *bottom)};

  if (!gc->inMode(kModeSmoothColor))
    gc->polygon.span.start.color = bufferColor(gc, *gc->vertex.provoking->color);
  return !missesBox(*triangle, gc->transform.clipBox);
}

Gradients findGradients(const GlContext* gc, const SortedTriangle& t) {
  const PlaneSolver solve(t);
  Gradients gradients = {};
  forEachInterpolant(gc, solve, gradients.dx, gradients.dy, t.top.values, t.middle.values, t.bottom.values);
  if (gc->inMode(kModeDepthIterate)) solve(gradients.dzdx, gradients.dzdy, t.top.z, t.middle.z, t.bottom.z);
  return gradients;
}

void setSpanGradients(GlContext* gc, const SortedTriangle& triangle) {
  GlSpanState& span = gc->polygon.span;
  const Gradients gradients = findGradients(gc, triangle);
  span.dx = gradients.dx;
  span.dy = gradients.dy;
  span.dzdy = gradients.dzdy;
  setDepthGradient(span, gradients.dzdx);
}

GLdouble polygonOffset(const GlContext* gc) {
  const GlSpanState& span = gc->polygon.span;
  const GlPolygonState& state = gc->state.polygon;
  const GLdouble slope = std::fmax(std::fabs(span.dzdx), std::fabs(span.dzdy));
  const GLdouble offset =
      state.offsetFactor * slope + GLdouble{state.offsetUnits} * gc->depthBuffer.minResolvableDifference;
  return depthRunsInverted(gc) ? -offset : offset;
}

void walkTriangle(GlContext* gc, const SortedTriangle& t, ScanlineProc drawScanline, const void* data) {
  const bool longEdgeLeft = t.area() >= 0;
  const auto snapLong = longEdgeLeft ? __glSnapXLeft : __glSnapXRight;
  const auto snapShort = longEdgeLeft ? __glSnapXRight : __glSnapXLeft;
  const auto fillBeside = [&](const RasterVertex& from, const RasterVertex& to) {
    if (firstScanline(from) == firstScanline(to)) return;
    snapShort(gc, from, to);
    FillSubTriangle(gc, firstScanline(from), firstScanline(to), drawScanline, data);
  };

  if (firstScanline(t.top) == firstScanline(t.bottom)) return;
  gc->polygon.span.colorBuffer = gc->buffers.draw;
  snapLong(gc, t.top, t.bottom);
  fillBeside(t.top, t.middle);
  fillBeside(t.middle, t.bottom);
}

void processScanlinePart(GlContext* gc, GLint y, GLint first, GLint end) {
  GlSpanState& span = gc->polygon.span;
  const GlRect row = GlRect{first, y, end, y + 1}.intersection(gc->transform.clipBox);
  const uintptr_t depthAddress = span.depthAddress, stencilAddress = span.stencilAddress;
  SpanMover mover(gc);

  for (GLint x = row.x0; x < row.x1; x += kMaxSpanLength) {
    mover.moveTo(x - gc->polygon.edges.left.x);
    if (gc->inMode(kModeDepthTest)) span.depthAddress = gc->depthBuffer.address(x, y);
    if (gc->inMode(kModeStencilTest)) span.stencilAddress = gc->stencilBuffer.address(x, y);
    span.x = x;
    span.y = y;
    span.length = clampTo(row.x1 - x, 0, kMaxSpanLength);
    gc->procs.processSpan(gc);
  }
  span.depthAddress = depthAddress;
  span.stencilAddress = stencilAddress;
}
