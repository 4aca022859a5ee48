// Vertices in the rasterizer's own units, and the values that are interpolated between them. These are
// copies: vertices are shared between primitives, and must not be shifted or scaled twice.
#pragma once

#include "core/context.h"

struct RasterVertex {
  GLdouble x, y;  // Window coordinates plus a half, which puts pixel n's centre at n + 1.
  GLdouble z;     // Depth-buffer units.
  GlInterpolants values;
};

// Whether the window coordinates are fit to become loop bounds and addresses. No viewport that meets a
// window gives any that are not; only NaN, infinity and clipping that has lost all precision do.
inline bool isRasterizable(const GlVertex& vertex) {
  constexpr GLfloat kLowest = 1024, kHighest = 32768;
  const GlCoord& at = vertex.window;
  return at.x >= kLowest && at.x < kHighest && at.y >= kLowest && at.y < kHighest && isFinite(at.z);
}

// From the geometry pipeline's 0 to 255 into colour-buffer units.
inline GlColor bufferColor(const GlContext* gc, const GlColor& color) {
  if (!gc->inMode(kModeRgb)) return {color.r, 0, 0, 0};
  const GlColor& factors = gc->constants.bufferFactors;
  return {color.r * factors.r, color.g * factors.g, color.b * factors.b, color.a * factors.a};
}

inline GLdouble bufferDepth(const GlContext* gc, GLfloat windowZ) {
  return GLdouble{clampTo(windowZ, 0.0f, 1.0f)} * gc->constants.depthMaximum;
}

// For a depth that was extrapolated or offset.
inline GLuint limitedDepth(const GlContext* gc, GLdouble z) {
  return saturateToUint(clampTo<GLdouble>(z, 0, gc->constants.depthMaximum));
}

// A depth or a depth's rate of change, wrapping as the fixed point does.
inline GlFixedDepth fixedDepth(GLdouble z) { return wrapToUint64(z * (1 << kFixedDepthFractionBits)); }

// Takes only what the state interpolates.
RasterVertex rasterVertex(const GlContext* gc, const GlVertex& vertex);

// Where rows run downwards, GL's y = 0 lies one float step short of the mirrored edge, so that aliased
// primitives truncate into the right row. Smooth ones measure distances instead, and take the step back:
// otherwise a primitive on a pixel centre would lend a trace of coverage to the row on one side alone.
inline GLdouble measuredY(const GlContext* gc, GLdouble y) {
  return gc->window.yInverted ? y + GLdouble{kWindowEpsilon} : y;
}

// Calls visit with the same member of each record, for every member that the state interpolates.
template <class Visit, class... Records>
inline void forEachInterpolant(const GlContext* gc, Visit visit, Records&... records) {
  const GLuint modes = gc->modeFlags;
  if (modes & kModeSmoothColor) visit(records.color.r...);
  if ((modes & kModeSmoothColor) && (modes & kModeRgb)) {
    visit(records.color.g...);
    visit(records.color.b...);
    visit(records.color.a...);
  }
  if (modes & kModeTexture) {
    visit(records.s...);
    visit(records.t...);
    visit(records.q...);
  }
  if (modes & kModeSlowFog) visit(records.fog...);
}

// Sets the span's rate of change of z, per fragment.
void setDepthGradient(GlSpanState& span, GLdouble dzdx);

// Moves the span's start along its row or line, and puts it back at the end of the scope.
class SpanMover {
 public:
  explicit SpanMover(GlContext* gc);
  SpanMover(const SpanMover&) = delete;
  ~SpanMover() { moveTo(0); }

  // Counted from where the span started.
  void moveTo(GLint fragment);

 private:
  GlContext* gc_;
  GlInterpolants values_;
  GlFixedDepth z_;
  GLdouble remainingCount_;
};

// Points a vertex's colour elsewhere for the length of a scope.
class ColorOverride {
 public:
  ColorOverride(GlVertex* vertex, GlColor* color) : vertex_(vertex), saved_(vertex->color) {
    vertex->color = color;
  }
  ColorOverride(const ColorOverride&) = delete;
  ~ColorOverride() { vertex_->color = saved_; }

 private:
  GlVertex* vertex_;
  GlColor* saved_;
};

// A flat primitive's colour as per-vertex fog leaves it at one of its vertices.
inline GlColor foggedAt(GlContext* gc, const GlVertex& vertex, const GlColor& color) {
  GlColor fogged;
  gc->procs.fogColor(gc, &fogged, &color, vertex.fog);
  return fogged;
}

// Smooth shading has per-vertex fog in its colours already. Flat shading must add it for each primitive.
inline bool needsFlatFog(const GlContext* gc) {
  return gc->inMode(kModeCheapFog) && !gc->inMode(kModeSmoothShading);
}
