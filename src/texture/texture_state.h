// The texture state that applications set and glPushAttrib saves.
#pragma once

#include <GL/gl.h>

#include "geometry/vertex.h"

// An object can only ever be bound to the target that it was created for.
enum GlTextureKind : GLint { kTexture1D, kTexture2D, kProxyTexture1D, kProxyTexture2D, kTextureKindCount };

// kTextureKindCount for a target that is none of the four.
constexpr GlTextureKind textureKindOf(GLenum target) {
  switch (target) {
    case GL_TEXTURE_1D: return kTexture1D;
    case GL_TEXTURE_2D: return kTexture2D;
    case GL_PROXY_TEXTURE_1D: return kProxyTexture1D;
    case GL_PROXY_TEXTURE_2D: return kProxyTexture2D;
    default: return kTextureKindCount;
  }
}

// The two targets that hold texels, as opposed to their proxies.
constexpr bool isTextureTarget(GLenum target) { return target == GL_TEXTURE_1D || target == GL_TEXTURE_2D; }

enum GlTexCoordIndex { kCoordS, kCoordT, kCoordR, kCoordQ, kTexCoordCount };

struct GlTextureParams {
  GLenum wrapS, wrapT;
  GLenum minFilter, magFilter;
  GlColor borderColor;  // 0 to 1.
};

inline constexpr GlTextureParams kDefaultTextureParams = {
    GL_REPEAT, GL_REPEAT, GL_NEAREST_MIPMAP_LINEAR, GL_LINEAR, {}};

constexpr bool isMipmapFilter(GLenum filter) { return filter != GL_NEAREST && filter != GL_LINEAR; }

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
