// The thread's current context, one memory read away: its TLS slot is read straight from the thread
// environment block behind FS. Every attached thread has a context, if only the stand-by one.
#pragma once

#include <cstdint>

struct GlContext;

// The slot's place in the thread environment block. Set once, when the library is loaded.
extern "C" uint32_t __wglTLSCXOffset;

inline GlContext* currentContext() {
  GlContext* gc;
  asm volatile("movl %%fs:(%1), %0" : "=r"(gc) : "r"(__wglTLSCXOffset));
  return gc;
}

inline void setCurrentContext(GlContext* gc) {
  asm volatile("movl %0, %%fs:(%1)" : : "r"(gc), "r"(__wglTLSCXOffset) : "memory");
}
