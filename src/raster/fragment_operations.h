// Operations on one fragment that both the pipelines' stages and the single-fragment paths perform.
#pragma once

#include <bit>

#include "core/context.h"
#include "geometry/matrix_math.h"

inline bool passesAlphaTest(const GlContext* gc, GLfloat alpha) {
  const GLfloat index = roundToFloat(alpha * gc->constants.alphaTestScale);
  return gc->frontBuffer.alphaTestTable[GLint(clampTo<GLfloat>(index, 0, kAlphaTestTableSize - 1))];
}

// The pattern for a biased row, with bit 31 at biased column 0. It hangs from the window's lower left
// corner, whichever way the drawable's rows run and wherever the window lies in its buffers.
inline GLuint polygonStippleRow(const GlContext* gc, GLint y) {
  const GLint inWindow = y - gc->window.biasedY;
  const GLuint row = gc->window.yInverted ? gc->window.height - 1 - inWindow : inWindow;
  return std::rotr(gc->polygon.stipple[row % kPolygonStippleSize], gc->window.biasedX);
}

// A line's scale factor follows from the fragment's own coordinates and the line's ends. In perspective it
// changes as 1 / q^4 along the line, so it cannot be carried from the ends.
inline void applyLineTexture(GlContext* gc, GlColor* color, const GlInterpolants& at) {
  const GLfloat w = inverseOrZero(at.q);
  const GLfloat rho = gc->procs.computeLineRho(gc, at.s, at.t, at.q);
  gc->procs.textureFragment(gc, color, at.s * w, at.t * w, rho);
}

// A polygon's follows from the fragment's own coordinates and the span's gradients.
inline void applyPolygonTexture(GlContext* gc, GlColor* color, const GlInterpolants& at) {
  const GLfloat w = inverseOrZero(at.q);
  const GLfloat rho = gc->procs.computePolygonRho(gc, &gc->polygon.span, at.s, at.t, at.q);
  gc->procs.textureFragment(gc, color, at.s * w, at.t * w, rho);
}

// From 0, all fog, to 1.
GLfloat fogFactorAtEyeZ(const GlFogState& fog, GLfloat eyeZ);

// Blends a colour in colour-buffer units towards the fog. The factor may lie outside [0, 1].
void applyFogFactor(const GlContext* gc, GlColor* color, GLfloat factor);

// Colour-index antialiasing: the low four bits of the index select a step of a coverage ramp.
inline GLfloat __glBuildAntiAliasIndex(GLfloat index, GLfloat coverage) {
  constexpr GLint kRampMask = 0xF;
  return GLfloat((wrapToInt(index) & ~kRampMask) | wrapToInt(coverage * kRampMask + 0.5f));
}

template <bool kRgb>
inline void applyCoverage(GlColor* color, GLfloat coverage) {
  if constexpr (kRgb) {
    color->a *= coverage;
  } else {
    color->r = __glBuildAntiAliasIndex(color->r, coverage);
  }
}
