// Conversions between the application's colours and the pipeline's, which run from 0 to
// kColorScale. Input and output may be the same colour.
#pragma once

#include <GL/gl.h>

#include "base/convert.h"
#include "geometry/vertex.h"

struct GlContext;

// Limits a value to [0, limit] by integer comparisons, which are quicker than the x87's and which no NaN
// gets through.
inline GLfloat clampByBits(GLfloat value, GLfloat limit) {
  const auto bits = static_cast<GLint>(floatBits(value));
  return floatFromBits(static_cast<GLuint>(clampTo(bits, 0, static_cast<GLint>(floatBits(limit)))));
}

void __glScaleColorf(GlColor* out, const GLfloat in[4]);
void __glClampAndScaleColorf(GlColor* out, const GLfloat in[4]);
void __glClampColorf(GlColor* out, const GLfloat in[4]);
void __glClampScaledColorf(GlColor* out, const GLfloat in[4]);

// The whole range of GLint stands for [-1, 1].
void __glScaleColori(GlColor* out, const GLint in[4]);
void __glClampAndScaleColori(GlColor* out, const GLint in[4]);

void __glUnScaleColorf(GLfloat out[4], const GlColor* in);
void __glUnScaleColori(GLint out[4], const GlColor* in);

void __glClampRGBColor(GlColor* out, const GlColor* in);

// Makes the current scaled colour from the current colour.
void __glClampAndScaleColor(GlContext* gc);
