// Takes vertices into the rasterizer's units, and moves a span's start along its gradients.

#include "raster/raster_vertex.h"

// Only members that the mode flags ask for are filled in, and the shared vertex is left untouched.
// SpanMover saves the span's start when it is built and works out each move from that copy, so
// moves can come in any order without piling up rounding errors.
RasterVertex rasterVertex(const GlContext* gc, const GlVertex& vertex) {
  RasterVertex result = {vertex.window.x + 0.5, vertex.window.y + 0.5, bufferDepth(gc, vertex.window.z), {}};
  GlInterpolants& values = result.values;
  if (gc->inMode(kModeSmoothColor)) values.color = bufferColor(gc, *vertex.color);
  if (gc->inMode(kModeTexture)) {
    const GLfloat weight = gc->inMode(kModeTexturePerspective) ? vertex.window.w : 1;
    values.s = vertex.texture.x * weight;
    values.t = vertex.texture.y * weight;
    values.q = vertex.texture.w * weight;
  }
  if (gc->inMode(kModeSlowFog)) values.fog = gc->state.hints.fog == GL_NICEST ? vertex.eye.z : vertex.fog;
  return result;
}

void setDepthGradient(GlSpanState& span, GLdouble dzdx) {
  span.dzdx = dzdx;
  span.zStep = fixedDepth(dzdx);
}

SpanMover::SpanMover(GlContext* gc)
    : gc_(gc),
      values_(gc->polygon.span.start),
      z_(gc->polygon.span.z),
      remainingCount_(gc->polygon.span.offset.remainingCount) {}

void SpanMover::moveTo(GLint fragment) {
  GlSpanState& span = gc_->polygon.span;
  span.start = values_;
  span.z = depthAfter(z_, span.zStep, fragment);
  // With 100 fragments left before z leaves the range, moving to fragment 40 leaves 60. A constant
  // z gets no nearer to the end, so its count stays.
  span.offset.remainingCount = remainingCount_ - (span.dzdx == 0 ? 0 : fragment);
  if (fragment == 0) return;
  forEachInterpolant(
      gc_, [fragment](GLfloat& value, GLfloat step) { value += step * GLfloat(fragment); }, span.start,
      span.dx);
}
