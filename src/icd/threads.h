// The threads that have met the library. Each has a record on a list and a current context, which is
// the stand-by context whenever it has none of its own.
#pragma once

struct GlContext;

// Takes the two TLS slots and sets __wglTLSCXOffset, which depends on the family of Windows.
bool allocateThreadSlots(bool windows95);

// Gives back whichever slots were taken, and the records of the threads that are still running.
void freeThreadSlots();

bool attachThread();

// A context that is current on the thread stays bound, for good.
void detachThread();

// Never null: a thread that is older than the library is attached here.
GlContext* __wglGetCurrentGC();
void __wglSetCurrentGC(GlContext* gc);
