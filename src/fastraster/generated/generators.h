// The fast rasterizer's generated code. Each of these finds the routine for the current state in its cache
// or generates it, and answers null if that failed.
#pragma once

#include "core/proc_table.h"

// The loop over a triangle's scanlines. It calls the spanlet chain, or else writes the pixels itself.
const void* __glGenerateRasterizer(GlContext* gc, bool spanletMode);

// The fill procedure that computes that loop's variables and jumps to it. Must come right after it.
GlTriangleProc __glGenerateSetup(GlContext* gc, bool spanletMode);

// The depth-test spanlet.
GlSpanlet OGGenerateZT(GlContext* gc);
