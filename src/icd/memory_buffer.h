// A buffer in plain memory: the accumulation buffer, and any surface that DirectDraw could not give.
#pragma once

#include "core/drawable.h"

void __wglInitMem(GlDrawableBuffer* buffer, GlDrawablePrivate* view, GLint elementBits);
