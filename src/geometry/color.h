// Conversions between the application's colours and the pipeline's, which run from 0 to each channel's
// scale. Input and output may be the same colour.
#pragma once

#include <GL/gl.h>

#include "geometry/vertex.h"

struct GlContext;

void __glScaleColorf(const GlContext* gc, GlColor* out, const GLfloat in[4]);
void __glClampAndScaleColorf(const GlContext* gc, GlColor* out, const GLfloat in[4]);
void __glClampColorf(const GlContext* gc, GlColor* out, const GLfloat in[4]);
void __glClampScaledColorf(const GlContext* gc, GlColor* out, const GLfloat in[4]);

// The whole range of GLint stands for [-1, 1].
void __glScaleColori(const GlContext* gc, GlColor* out, const GLint in[4]);
void __glClampAndScaleColori(const GlContext* gc, GlColor* out, const GLint in[4]);
void __glClampColori(const GlContext* gc, GlColor* out, const GLint in[4]);

void __glUnScaleColorf(const GlContext* gc, GLfloat out[4], const GlColor* in);
void __glUnScaleColori(const GlContext* gc, GLint out[4], const GlColor* in);

// Clamps a scaled colour by its bit patterns, so that not even a NaN gets through.
void __glClampRGBColor(const GlContext* gc, GlColor* out, const GlColor* in);

// Makes the current scaled colour from the current colour.
void __glClampAndScaleColor(GlContext* gc);
