// The colour buffers: setting a record up for the context's pixel format, and the parts of its pick.
#pragma once

struct GlColorBuffer;
struct GlContext;

void __glInitRGB(GlColorBuffer* buffer, GlContext* gc);
void __glInitCI(GlColorBuffer* buffer, GlContext* gc);

// Both expect the buffer's write masks to be up to date.
void pickColorStores(const GlContext* gc, GlColorBuffer* buffer);
void pickColorClear(const GlContext* gc, GlColorBuffer* buffer);
