// The buffers of a window drawable: the primary surface in front, offscreen surfaces behind it.
#pragma once

#include "core/drawable.h"

bool __wglInitDDrawPrimary(GlDrawableBuffer* buffer, GlDrawablePrivate* view);

// Restores or replaces a lost primary surface, and brings the front buffer up to date with it.
void restorePrimary(GlDrawablePrivate* view);

// False while the screen has another depth than the pixel format was chosen for. Nothing is shown then.
bool screenHasFormat(const GlDrawablePrivate* view);

// The back or stencil buffer, and the depth buffer. Their first update creates the surface.
void __wglInitDDraw(GlDrawableBuffer* buffer, GlDrawablePrivate* view, GLint elementBits,
                    GlFallbackInitProc fallbackInit);
void __wglInitDDrawDepth(GlDrawableBuffer* buffer, GlDrawablePrivate* view, GLint elementBits,
                         GlFallbackInitProc fallbackInit);
