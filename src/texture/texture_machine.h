// A context's texture objects, and what the other folders call of the texture code.
#pragma once

#include <GL/gl.h>

#include "texture/texture_state.h"

struct GlContext;
struct GlNamesArray;
struct GlTextureManager;
struct GlTextureObject;

struct GlTextureMachine {
  GlTextureManager* manager;
  GlNamesArray* names;
  GlTextureObject* bound[kTextureKindCount];
  GlTextureObject* defaults[kTextureKindCount];
  GlTextureObject* current;  // Enabled and consistent, or null.
  bool inUse;
  GlTextureObject* (*createTexture)(GlContext* gc, GLuint name, GlTextureKind kind);
};

// False when memory ran out. Freeing accepts what was built so far.
bool __glEarlyInitTextureState(GlContext* gc);
void __glInitTextureState(GlContext* gc);
void __glFreeTextureState(GlContext* gc);

void __glShareTextureObjects(GlContext* gc, GlContext* other);
void __glShareTextureManager(GlContext* gc, GlContext* other);

// Null for a target that is none of the four.
GlTextureObject* __glLookUpTexture(GlContext* gc, GLenum target);
void __glBindTexture(GlContext* gc, GlTextureKind kind, GLuint name);

// Refreshes the inverse transpose when sphere mapping needs it.
void __glValidateTexGenModelView(GlContext* gc);
