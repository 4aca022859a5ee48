// A context's display-list state.
#pragma once

#include <GL/gl.h>

struct GlContext;

struct GlDlistState {
  GLint nesting;
  GLenum mode;      // Of the open definition, or of the last one.
  GLuint listName;  // Zero unless a definition is open.
};

// Installs the generic optimizer, compiler and execute tables. Precedes __glInitDlistState.
void __glInitDlistHooks(GlContext* gc);

// False when memory ran out. Freeing accepts what was built so far.
bool __glInitDlistState(GlContext* gc);
void __glFreeDlistState(GlContext* gc);

// Makes `gc` use the lists of `other` in place of its own.
void __glShareDlist(GlContext* gc, GlContext* other);
