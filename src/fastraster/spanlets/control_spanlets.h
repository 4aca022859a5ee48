// The spanlets that are the same for every framebuffer type: those that remove pixels from a chunk, fog,
// the stencil buffer's, and the store into both colour buffers.
#pragma once

#include "fastraster/machine.h"

void ZEL_FASTCALL __glNullSpanlet(uint32_t mask, GlFRSpan* span);

// Each of these calls its successor only when a pixel is left.
void ZEL_FASTCALL __glGenMask(uint32_t mask, GlFRSpan* span);
void ZEL_FASTCALL __glGenStipple(uint32_t mask, GlFRSpan* span);
void ZEL_FASTCALL __glFRAlphaTest(uint32_t mask, GlFRSpan* span);
void ZEL_FASTCALL __glFRStencilTest(uint32_t mask, GlFRSpan* span);
void ZEL_FASTCALL __glFRStencilPostDepthCleanup(uint32_t mask, GlFRSpan* span);

GlSpanlet __glFRPickStencilOpProc(GLenum operation);

// The slow ones evaluate the fog equation at every pixel.
void ZEL_FASTCALL __glFRFogRGB(uint32_t mask, GlFRSpan* span);
void ZEL_FASTCALL __glFRFogCI(uint32_t mask, GlFRSpan* span);
void ZEL_FASTCALL __glFRFogSlowRGB(uint32_t mask, GlFRSpan* span);
void ZEL_FASTCALL __glFRFogSlowCI(uint32_t mask, GlFRSpan* span);

void ZEL_FASTCALL __glFRDoubleStore(uint32_t mask, GlFRSpan* span);
