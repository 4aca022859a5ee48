// Conversions from one image in memory to another: texture images, palettes and the polygon stipple.
// The caller describes both sides and initializes unpacker and packer. Rows may have any width,
// and nothing can fail.
#pragma once

#include "pixel/span_info.h"

void __glGenericPickCopyImage(GlContext* gc, GlPixelSpanInfo* info, bool applyTransfer);
void __glGenericPickStoreTexture(GlContext* gc, GlTextureObject* texture, GlPixelSpanInfo* info,
                                 bool applyTransfer);
void __glGenericPickGetTexture(GlContext* gc, GlTextureObject* texture, GlPixelSpanInfo* info,
                               bool applyTransfer);
