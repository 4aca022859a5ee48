// Scaling and clamping of colours on their way into the pipeline and back to the application.
#include "geometry/color.h"

#include "core/components.h"
#include "core/context.h"

namespace {

// Converts colours between the application's range and the pipeline's, one component at a time.
// Each public function hands convertColor a small function that scales, clamps or does both. The
// result is complete before it is assigned, which is why input and output may be the same colour.
// Where both steps apply, clamping comes first, as its limit of 1 belongs to the unscaled range.
template <class T, class Convert>
GlColor convertColor(const T* in, Convert convert) {
  return {convert(in[0]), convert(in[1]), convert(in[2]), convert(in[3])};
}

GLfloat scaled(GLfloat c) { return c * kColorScale; }
GLfloat clamped(GLfloat c) { return clampByBits(c, 1.0f); }
GLfloat clampedAndScaled(GLfloat c) { return scaled(clamped(c)); }
GLfloat unscaled(GLfloat c) { return roundToFloat(c * (1 / kColorScale)); }

}  // namespace

void __glScaleColorf(GlColor* out, const GLfloat in[4]) { *out = convertColor(in, scaled); }
void __glClampAndScaleColorf(GlColor* out, const GLfloat in[4]) { *out = convertColor(in, clampedAndScaled); }
void __glClampColorf(GlColor* out, const GLfloat in[4]) { *out = convertColor(in, clamped); }

// The input is already scaled, so the limit is kColorScale and nothing is multiplied.
void __glClampScaledColorf(GlColor* out, const GLfloat in[4]) {
  *out = convertColor(in, [](GLfloat c) { return clampByBits(c, kColorScale); });
}

void __glScaleColori(GlColor* out, const GLint in[4]) {
  *out = convertColor(in, [](GLint c) { return scaled(normalizedComponent(c)); });
}

void __glClampAndScaleColori(GlColor* out, const GLint in[4]) {
  *out = convertColor(in, [](GLint c) { return clampedAndScaled(normalizedComponent(c)); });
}

void __glUnScaleColorf(GLfloat out[4], const GlColor* in) {
  for (int i = 0; i < 4; ++i) out[i] = unscaled(in->data()[i]);
}

void __glUnScaleColori(GLint out[4], const GlColor* in) {
  // Half of kUintMax stands for 1, so 0.5 gives a quarter of it, rounded down.
  for (int i = 0; i < 4; ++i) out[i] = floorToInt(unscaled(in->data()[i]) * (kUintMax * 0.5));
}

void __glClampRGBColor(GlColor* out, const GlColor* in) { __glClampScaledColorf(out, in->data()); }

void __glClampAndScaleColor(GlContext* gc) {
  GlCurrentState& current = gc->state.current;
  // The current colour itself stays unclamped.
  current.scaledColor = convertColor(current.color.data(), clampedAndScaled);
}
