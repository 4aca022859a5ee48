// One-shot traps in front of the render procedures. A trap steps aside for its own kind of primitive and
// re-arms the other kinds', so it runs exactly when drawing changes from one kind to another.
#pragma once

#include <GL/gl.h>

struct GlContext;
struct GlVertex;

// In front of software: these wait for the chip to finish with the framebuffer.
void __glRenderPointSyncTrap(GlContext* gc, GlVertex* vertex);
void __glRenderLineSyncTrap(GlContext* gc, GlVertex* start, GlVertex* end);
void __glRenderTriangleSyncTrap(GlContext* gc, GlVertex* a, GlVertex* b, GlVertex* c);

// In front of the chip, which need not wait for itself.
void __glRenderLineAsyncTrap(GlContext* gc, GlVertex* start, GlVertex* end);
void __glRenderTriangleAsyncTrap(GlContext* gc, GlVertex* a, GlVertex* b, GlVertex* c);
void __glRenderLineStripAsyncTrap(GlContext* gc, GLint first, GLint count, const GLint* indices);
void __glRenderTriStripAsyncTrap(GlContext* gc, GLint first, GLint count, const GLint* indices);
