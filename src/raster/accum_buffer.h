// The accumulation buffer: four signed 16-bit components per pixel, 32767 being full intensity.
#pragma once

#include "raster/buffers.h"

// The front colour buffer must be set up first: its scales are read here.
void __glInitAccum64(GlAccumBuffer* buffer, GlContext* gc);

// Stores a row of accumulated colours, times `value`, into a colour buffer without blending them.
void __glReturnSpan(GlColorBuffer* buffer, GLint x, GLint y, const GlAccumCell* row, GLfloat value,
                    GLint count);
