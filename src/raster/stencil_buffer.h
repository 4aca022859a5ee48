// The stencil buffer: one byte per pixel, tested and updated through tables built at validation.
#pragma once

struct GlContext;
struct GlStencilBuffer;

void __glInitStencil8(GlStencilBuffer* buffer, GlContext* gc);

// Folds the GL stencil state into the buffer's four tables.
void __glValidateStencil(GlContext* gc);
