// A context's life as the window-system layer sees it: creation, and the two exports that tie it to a
// thread and a drawable.
#pragma once

struct GlContext;
struct GlContextModes;
struct GlImports;

// Null without memory or without a device. The first make-current completes the context.
GlContext* __glZelCreateContext(const GlImports* imports, const GlContextModes* modes);

// When this fails the thread keeps the context that it had.
bool __glZelMakeCurrent(GlContext* gc);

// Refuses between glBegin and glEnd.
bool __glZelLoseCurrent(GlContext* gc);
