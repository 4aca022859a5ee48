// The two ends of a chain that touch the framebuffer: the procedures that fetch a row of it, and those
// that draw a converted row.
#pragma once

#include "pixel/span_info.h"

// A render procedure draws the rows from y.first up to the one that y.start + y.zoom falls in.
struct GlSpanRenderers {
  GlSpanRenderProc stepped;  // Repeats each pixel as the step array says.
  GlSpanRenderProc unit;     // One pixel to a column.
};

// From floats; the procedure table holds these.
extern const GlSpanRenderers kSpanRenderRGBA, kSpanRenderCI, kSpanRenderDepth, kSpanRenderStencil;

// From unsigned bytes, through the info's lookup tables.
extern const GlSpanRenderers kSpanRenderRGBubyte, kSpanRenderRGBAubyte;
extern const GlSpanRenderers kSpanRenderCIubyte, kSpanRenderCIubyteAsRGBA;

// From integers as they stand.
extern const GlSpanRenderers kSpanRenderCIushort, kSpanRenderCIuint, kSpanRenderDepthUint;
extern const GlSpanRenderers kSpanRenderStencilUbyte, kSpanRenderStencilUshort;

// Textures and fogs a fragment with the raster position's values, and stores it.
void __glSlowDrawPixelsStore(GlColorBuffer* buffer, const GlFragment* fragment);

// A read procedure starts at (readX, readY) and gives spanWidth pixels, as floats.
struct GlSpanReaders {
  GlSpanReadProc stepped;  // Keeps the pixels that the step array names.
  GlSpanReadProc unit;
};

extern const GlSpanReaders kSpanReadRGBA, kSpanReadCI, kSpanReadDepth, kSpanReadStencil;

// Gives GL_UNSIGNED_INT depths instead. Needs a depth buffer, as kSpanRenderDepthUint does.
void __glSpanReadDepthUint2(GlContext* gc, GlPixelSpanInfo* info, void* row);
