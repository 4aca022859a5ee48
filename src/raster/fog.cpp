// Fog: the factor that a distance from the eye gives, and its application to vertex colours, to single
// fragments and to whole spans.

#include <cmath>

#include "core/picks.h"
#include "raster/fragment.h"
#include "raster/fragment_operations.h"
#include "raster/pipeline.h"

namespace {

// What an interpolated fog value is: the factor itself, or eye z under one of the three equations.
enum class FogLaw { kFactor, kLinear, kExp, kExp2 };

// Under kFactor the value goes straight to the clamp. The other laws use its absolute value, since
// eye z is negative in front of the eye. Linear fog with end 10 and inverseRange 0.125 turns eye z
// -4 into (10 - 4) * 0.125 = 0.75.
template <FogLaw kLaw>
GLfloat fogFactor(const GlFogState& fog, GLfloat value) {
  const GLfloat distance = std::fabs(value);
  const GLfloat depth = fog.density * distance;
  GLfloat factor = value;
  if constexpr (kLaw == FogLaw::kLinear) factor = (fog.end - distance) * fog.inverseRange;
  if constexpr (kLaw == FogLaw::kExp) factor = std::exp(-depth);
  // Negation binds tighter than the product, so this is -(depth * depth) and the exponent cannot
  // be positive.
  if constexpr (kLaw == FogLaw::kExp2) factor = std::exp(-depth * depth);
  return clampTo(factor, 0.0f, 1.0f);
}

// In RGB mode red 200 over fog 100 at factor 0.75 becomes 175, and alpha is left alone. In index
// mode r holds the colour index, which keeps its full weight and gains the fog's share: 20 with
// fogIndex 8 at 0.75 becomes 22.
template <bool kRgb>
void blendFog(GlColor* color, GLfloat factor, const GlColor& fogColor, GLfloat fogIndex) {
  const GLfloat rest = 1 - factor;
  if constexpr (kRgb) {
    color->r = factor * color->r + rest * fogColor.r;
    color->g = factor * color->g + rest * fogColor.g;
    color->b = factor * color->b + rest * fogColor.b;
  } else {
    color->r += rest * fogIndex;
  }
}

void blendFogInMode(const GlContext* gc, GlColor* color, GLfloat factor, const GlColor& fogColor) {
  (gc->modes.rgbMode ? blendFog<true> : blendFog<false>)(color, factor, fogColor, gc->state.fog.index);
}

GLfloat __glFogVertex(GlContext* gc, const GlVertex* vertex) {
  return fogFactorAtEyeZ(gc->state.fog, vertex->eye.z);
}

GLfloat __glFogVertexLinear(GlContext* gc, const GlVertex* vertex) {
  return fogFactor<FogLaw::kLinear>(gc->state.fog, vertex->eye.z);
}

void __glFogFragmentSlow(GlContext* gc, GlFragment* fragment, GLfloat eyeZ) {
  applyFogFactor(gc, &fragment->color, fogFactorAtEyeZ(gc->state.fog, eyeZ));
}

// For vertex colours, which run to 255 on every visual.
void __glFogColorSlow(GlContext* gc, GlColor* out, const GlColor* in, GLfloat factor) {
  *out = *in;
  // The factor is not clamped on this path, unlike in applyFogFactor, so it must already lie in
  // [0, 1].
  blendFogInMode(gc, out, factor, gc->state.fog.color);
}

// The span's fog start and step must carry what kLaw expects: factors under kFactor, eye z
// otherwise.
template <FogLaw kLaw, bool kRgb, bool kStippled>
bool __glFogSpan(GlContext* gc) {
  GlSpanState& span = gc->polygon.span;
  const GlFogState& fog = gc->state.fog;
  GLfloat value = span.start.fog;
  visitFragments<kStippled>(
      span,
      [&](GLint i) {
        blendFog<kRgb>(&span.colors[i], fogFactor<kLaw>(fog, value), fog.bufferColor, fog.index);
      },
      [&] { value += span.dx.fog; });
  return false;
}

// Indexed by RGB mode.
template <FogLaw kLaw>
constexpr GlStage kFogStages[2] = {{__glFogSpan<kLaw, false, false>, __glFogSpan<kLaw, false, true>},
                                   {__glFogSpan<kLaw, true, false>, __glFogSpan<kLaw, true, true>}};

}  // namespace

GLfloat fogFactorAtEyeZ(const GlFogState& fog, GLfloat eyeZ) {
  switch (fog.mode) {
    case GL_LINEAR: return fogFactor<FogLaw::kLinear>(fog, eyeZ);
    case GL_EXP: return fogFactor<FogLaw::kExp>(fog, eyeZ);
    default: return fogFactor<FogLaw::kExp2>(fog, eyeZ);
  }
}

void applyFogFactor(const GlContext* gc, GlColor* color, GLfloat factor) {
  blendFogInMode(gc, color, clampTo(factor, 0.0f, 1.0f), gc->state.fog.bufferColor);
}

GlStage fogStage(const GlContext* gc) {
  const bool rgb = gc->inMode(kModeRgb);
  // Without GL_NICEST the span interpolates ready-made factors and evaluates no equation per
  // fragment. The choice must agree with that of fogVertex in __glGenericPickFogProcs.
  if (gc->state.hints.fog != GL_NICEST) return kFogStages<FogLaw::kFactor>[rgb];
  switch (gc->state.fog.mode) {
    case GL_LINEAR: return kFogStages<FogLaw::kLinear>[rgb];
    case GL_EXP: return kFogStages<FogLaw::kExp>[rgb];
    default: return kFogStages<FogLaw::kExp2>[rgb];
  }
}

void __glGenericPickFogProcs(GlContext* gc) {
  GlProcTable& procs = gc->procs;
  // Cleared first, so that disabling fog leaves no procedure from an earlier pick.
  procs.fogVertex = nullptr;
  procs.fogFragment = nullptr;
  procs.fogColor = nullptr;
  if (!gc->enabled(kEnableFog)) return;

  procs.fogFragment = __glFogFragmentSlow;
  procs.fogColor = __glFogColorSlow;
  // fogVertex stays null here, because the span stages then work out each fragment's factor from
  // eye z.
  if (gc->state.hints.fog == GL_NICEST) return;
  procs.fogVertex = gc->state.fog.mode == GL_LINEAR ? __glFogVertexLinear : __glFogVertex;
}
