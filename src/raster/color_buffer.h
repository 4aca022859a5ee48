// Sets up a colour buffer's record for the context's pixel format.
#pragma once

struct GlColorBuffer;
struct GlContext;

void __glInitRGB(GlColorBuffer* buffer, GlContext* gc);
void __glInitCI(GlColorBuffer* buffer, GlContext* gc);
