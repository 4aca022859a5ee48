// The rasterizer's share of a context's first procedure table.
#pragma once

struct GlContext;

// Installs the generic buffer, store, blend, fog, depth, span, point, line and triangle picks.
void __glInitRasterProcs(GlContext* gc);
