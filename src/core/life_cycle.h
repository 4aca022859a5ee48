// The core's share of a context's life. The device creates the record and calls these in order:
// early initialization; at the first make-current the procedures, the soft reset and the colour scales;
// and at last destruction.
#pragma once

#include <GL/gl.h>

struct GlContext;
struct GlContextModes;
struct GlImports;

enum GlCpuFlags : GLuint { kCpuMmx = 0x1 };

// A zero-filled context with nothing but its imports, its modes and a destroyContext export, or null.
// As it stands it serves as the stand-by context.
GlContext* __glCoreCreateContext(const GlImports* imports, const GlContextModes* modes);

// False when memory ran out; the caller then destroys the context.
bool __glEarlyInitContext(GlContext* gc);

// Fills every folder's slots with the generic procedures, which draw in software alone. A device then
// overrides those that it has a share in.
void __glInitGenericProcs(GlContext* gc);

// Gives the current context, whose buffers are bound, its default state. False when memory ran out, after
// which it may be called again.
bool __glSoftResetContext(GlContext* gc);

// Takes the default colours from [0, 1] to the pipeline's scale. Once after each soft reset.
void __glContextSetColorScales(GlContext* gc);

// Frees everything but the record itself. Accepts a context that is partly built or was never current.
void __glDestroyContext(GlContext* gc);

// Adds the processor's features to the context's GlCpuFlags.
void __glI386GetCPUFlags(GlContext* gc);
