// A finished list is one block of entries, each the address of an execute procedure followed by its
// payload. Running it decodes nothing: every procedure answers where the next entry starts.
#pragma once

#include <GL/gl.h>

#include "core/names.h"
#include "dlist/record.h"

// A call in progress holds a reference, so a list outlives its deletion until it has finished.
struct GlDlist : GlNamesRecord {
  // A payload in `code` that owns memory.
  struct FreePair {
    GlFreePayloadProc freeProc;
    const GLubyte* payload;
  };

  void (*executeProc)(GlContext* gc, const GlDlist* list);
  GLubyte* code;  // Null for an empty list.
  GLint freeCount;

  FreePair* freePairs() { return reinterpret_cast<FreePair*>(this + 1); }
};

extern const GlNamesTypeInfo kDisplayListNames;

// Builds the list, which takes over what the records own. Null after GL_OUT_OF_MEMORY, with that released.
GlDlist* __glGenericDlistCompiler(GlContext* gc, GlDlistCompile* compile);
