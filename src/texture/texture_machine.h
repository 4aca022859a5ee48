// A context's texture objects, and what the other folders call of the texture code.
#pragma once

#include <GL/gl.h>

#include "texture/texture_state.h"

struct GlContext;
struct GlNamesArray;
struct GlTexel;
struct GlTextureLevel;
struct GlTextureMachine;
struct GlTextureManager;
struct GlTextureObject;

// Samples one level at u and v, which count its texels.
using GlLevelFilterProc = GlTexel (*)(const GlTextureObject& texture, const GlTextureLevel& level, GLfloat u,
                                      GLfloat v);
// Samples the current texture at s and t.
using GlTextureFilterProc = GlTexel (*)(const GlTextureMachine& machine, GLfloat lod, GLfloat s, GLfloat t);
using GlTextureEnvProc = void (*)(const GlContext* gc, GlColor* color, GlTexel texel);

struct GlTextureMachine {
  GlTextureManager* manager;
  GlNamesArray* names;
  GlTextureObject* bound[kTextureKindCount];
  GlTextureObject* defaults[kTextureKindCount];
  GlTextureObject* current;  // Enabled and consistent, or null.
  bool inUse;
  GlTextureObject* (*createTexture)(GlContext* gc, GLuint name, GlTextureKind kind);

  // Chosen by the texture pick. They are kept here because contexts that share an object each have an
  // environment of their own.
  GlLevelFilterProc nearest, linear;
  GlTextureFilterProc magnify, minify;
  GlTextureEnvProc environment;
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
