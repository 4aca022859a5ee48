// The accumulation buffer: four signed 16-bit components per pixel, 32767 being full intensity.
#pragma once

struct GlAccumBuffer;
struct GlContext;

// The front colour buffer must be set up first: its scales are read here.
void __glInitAccum64(GlAccumBuffer* buffer, GlContext* gc);
