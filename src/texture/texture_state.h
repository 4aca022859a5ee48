// The texture state that applications set and glPushAttrib saves.
#pragma once

#include <GL/gl.h>

#include "geometry/vertex.h"

// An object can only ever be bound to the target that it was created for.
enum GlTextureKind : GLint { kTexture1D, kTexture2D, kProxyTexture1D, kProxyTexture2D, kTextureKindCount };

enum GlTexCoordIndex { kCoordS, kCoordT, kCoordR, kCoordQ, kTexCoordCount };

struct GlTextureParams {
  GLenum wrapS, wrapT;
  GLenum minFilter, magFilter;
  GlColor borderColor;  // 0 to 1.
};

// The live copy of the bound object's settings.
struct GlTextureTargetState {
  GlTextureParams params;
  GLuint name;
  GLfloat priority;
};

struct GlTextureEnv {
  GLenum mode;
  GlColor color;  // Colour-buffer units.
};

struct GlTexGenCoord {
  GLenum mode;
  GlCoord eyePlane, objectPlane;
};

struct GlTextureState {
  GlTexGenCoord gen[kTexCoordCount];
  GlTextureTargetState targets[kTextureKindCount];
  GlTextureEnv env;
};
