// The span modifiers, in the order in which a row may pass through them, and the picks that find a
// family's instance. A modifier converts the info's spanWidth pixels; it raises no error and allocates
// nothing. "Scaled" colours are four floats in colour-buffer units; all others lie in [0, 1].
#pragma once

#include "pixel/span_info.h"

// Moving elements. The skips keep the pixels that the step array names.
enum class Side { Source, Destination };
GlSpanModifier pickSwapBytes(Side side, GLint elementSize);
GlSpanModifier pickAlignPixels(Side side, GLint elementSize);
GlSpanModifier pickSwapAndSkipBytes(GLint elementSize);
GlSpanModifier pickSlowSkipPixels(GLint elementSize);
GlSpanModifier pickSkipPixels(GLint elementSize);
GlSpanModifier pickSkipUbytePixels(GLint components);
void __glSpanCopy(GlContext* gc, const GlPixelSpanInfo* info, const void* in, void* out);

// Elements to one float per component or index. Null for GL_FLOAT and GL_BITMAP.
GlSpanModifier pickUnpack(GLenum format, GLenum type);
GlSpanModifier pickUnpackBitmap(bool skips, bool lsbFirst);

// To [0, 1], before and after the conversion; and negative values to 0.
void __glSpanClampPreFloat(GlContext* gc, const GlPixelSpanInfo* info, const void* in, void* out);
void __glSpanClampPostFloat(GlContext* gc, const GlPixelSpanInfo* info, const void* in, void* out);
void __glSpanClampSigned(GlContext* gc, const GlPixelSpanInfo* info, const void* in, void* out);

// A colour format's components to RGBA. Null when they are that already.
GlSpanModifier pickExpand(GLenum format, bool scaled);

// The pixel transfer. Colours come out scaled, and so do indices bound for a colour format.
GlSpanModifier pickModifyColor(GLenum format, bool mapColor);
void __glSpanModifyCI(GlContext* gc, const GlPixelSpanInfo* info, const void* in, void* out);
void __glSpanModifyStencil(GlContext* gc, const GlPixelSpanInfo* info, const void* in, void* out);
void __glSpanModifyDepth(GlContext* gc, const GlPixelSpanInfo* info, const void* in, void* out);

// RGBA to a colour format's components, luminance being the red. Null when they are that already.
GlSpanModifier pickReduce(GLenum format, bool scaled);
// Scaled RGBA to luminance as the sum of red, green and blue. Null for a format without luminance.
GlSpanModifier pickReduceLuminance(GLenum format);

// Floats to elements. Null for GL_FLOAT.
GlSpanModifier pickPack(GLenum format, GLenum type, bool lsbFirst);

// Unsigned bytes straight to 16-bit texels, or to B, G, R, A bytes. Null where there is no such packer.
GlSpanModifier pickPackTexels(GLenum sourceFormat, GLenum texelType);
GlSpanModifier pickPackBGRA8(GLenum sourceFormat);
void __glSpanSetOpaqueBGRA8(GlContext* gc, const GlPixelSpanInfo* info, const void* in, void* out);
