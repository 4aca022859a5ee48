// The attribute stacks' share in a context's life, and the copying of attribute groups between contexts.
#pragma once

#include <GL/gl.h>

struct GlContext;

// Frees the entries of both stacks.
void __glFreeAttributeState(GlContext* gc);

// The destination must not be current. False, with nothing copied, unless both contexts have been.
bool __glCopyContext(GlContext* destination, const GlContext* source, GLuint mask);
