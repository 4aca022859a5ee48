// A bump allocator for storage that is given back all at once, such as the commands of the display list
// being defined. An arena belongs to one context and takes its blocks from that context's allocator.
#pragma once

#include <cstddef>

struct GlContext;
struct GlArena;

// Null when memory is exhausted.
GlArena* __glNewArena(GlContext* gc);
void __glDeleteArena(GlArena* arena);

// Uninitialized storage, or null, in which case the arena is as it was. No GL error is recorded.
void* __glArenaAlloc(GlArena* arena, size_t bytes);

// Takes back every allocation, and keeps the first block for the next ones.
void __glArenaFreeAll(GlArena* arena);
