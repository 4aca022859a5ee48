// The way into the fast rasterizer: the generic triangle pick asks here first.
#pragma once

struct GlContext;

// True when it takes the current state, and has installed renderTriangle and the fill.
bool __glFRPickTriangleProcs(GlContext* gc);
