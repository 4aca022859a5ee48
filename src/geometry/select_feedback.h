// Selection and feedback: the two render modes in which primitives are reported to the application
// instead of drawn.
#pragma once

#include <GL/gl.h>

#include "core/limits.h"

struct GlContext;
struct GlVertex;

struct GlSelectState {
  GLuint nameStack[kMaxNameStackDepth];
  GLuint* nameTop;  // One past the top name.

  GLuint* buffer;
  GLuint* next;  // The next free word.
  GLint size;
  bool overflow;

  GLint hitCount;
  // The minimum and maximum depth of the hit record that is still being extended; null once the name
  // stack has changed.
  GLuint* openHit;
};

struct GlFeedbackState {
  GLfloat* buffer;
  GLfloat* next;  // The next free word.
  GLint size;
  bool overflow;
  GLenum type;
};

void __glSelectHit(GlContext* gc, GLfloat windowZ);
void __glSelectPoint(GlContext* gc, GlVertex* v);
void __glSelectLine(GlContext* gc, GlVertex* a, GlVertex* b);
void __glSelectTriangle(GlContext* gc, GlVertex* a, GlVertex* b, GlVertex* c);

void __glFeedbackTag(GlContext* gc, GLfloat value);
void __glFeedbackPoint(GlContext* gc, GlVertex* v);
void __glFeedbackLine(GlContext* gc, GlVertex* a, GlVertex* b);
void __glFeedbackTriangle(GlContext* gc, GlVertex* a, GlVertex* b, GlVertex* c);
void __glFeedbackBitmap(GlContext* gc, GlVertex* rasterPos);
void __glFeedbackDrawPixels(GlContext* gc, GlVertex* rasterPos);
void __glFeedbackCopyPixels(GlContext* gc, GlVertex* rasterPos);
