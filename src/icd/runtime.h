// What the core needs of the system's OpenGL runtime.
#pragma once

struct GlContext;
struct GlDispatchTable;

// Tells the runtime which table to dispatch the calling thread's commands through.
void __wglSetProcTable(GlContext* gc, const GlDispatchTable* table);

// Shows the back buffer of the context's drawable. The caller must not hold the drawable's lock.
bool __wglSwapBuffers(GlContext* gc);

// Whether a return address lies in the runtime's wglSwapBuffers.
bool __wglIsInRuntimeSwap(const void* returnAddress);
