// The fast rasterizer's dither tables follow the window's corner, since its spans count from the buffers'
// origin, which lies at an aligned screen x left of the window.
#pragma once

#include <GL/gl.h>

struct GlFastRasterMachine;

// The corner in span coordinates: the window's biased origin less the bias.
void __glFRTurnDitherTables(GlFastRasterMachine* machine, GLint cornerX, GLint cornerY);
