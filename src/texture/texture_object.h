// Texture objects, their mipmap levels and storage formats, and the manager that creates them.
#pragma once

#include <GL/gl.h>

#include <cstdint>

#include "texture/texture_state.h"

struct GlContext;
struct GlPixelSpanInfo;
struct GlTextureLevel;
struct GlTextureObject;

struct GlTexel {
  GLubyte r, g, b, a;
};

// Writes all four bytes. Outside a level that has no border, they are the border colour.
using GlExtractTexelProc = void (*)(const GlTextureLevel* level, const GlTextureObject* texture, GLint row,
                                    GLint column, GlTexel* texel);

struct GlComponentBits {
  GLint red, green, blue, alpha, luminance, intensity;
};

struct GlTexFormat {
  GLint id;
  GlComponentBits bits;
  GLint bitsPerTexel;
  GLenum storageFormat, storageType;  // As the pixel code names layouts.
  GLint storageElementSize;
  GlExtractTexelProc extract, extractWithBorder;
};

struct GlTextureLevel {
  GLubyte* storage;  // Rows of `width` texels.
  void* cooked;      // Level 0 in the framebuffer's pixel format, or null.
  GLint width, height, depth;                 // With the border...
  GLint innerWidth, innerHeight, innerDepth;  // ...and without.
  GLfloat innerWidthF, innerHeightF;
  GLint widthLog2, heightLog2, depthLog2;  // Of the inner sizes.
  GLint border;
  GLenum requestedFormat, baseFormat;
  const GlTexFormat* format;
  GlComponentBits bits;
  GlExtractTexelProc extract;
};

struct GlDDrawTextureLevel : GlTextureLevel {
  uintptr_t surfaceAddress;  // Valid while the texture is resident.
};

struct GlColorTable {
  GLenum target;
  GLubyte* data;  // width * components bytes, or null.
  GLenum internalFormat;
  GLenum type;
  GLint width;
  GlComponentBits bits;
  GLenum baseFormat;  // Zero until loaded.
  GLint components;
};

struct GlTextureObject {
  GLint refcount;  // First, as in every record of a name tree.
  GlContext* gc;   // The context that last drew with it; for constants only.
  GlTextureParams params;
  GLuint name;
  GLfloat priority;
  GlTextureKind kind;
  GLint dimension;
  GLint levelCount;
  GLint sizeLog2;           // Of level 0's longest side, so also the last level's index.
  GlTextureLevel** levels;  // Pointers, since each manager has its own size of level.
  const GlTexFormat* format;
  GlColorTable palette;
  bool resident;

  void (*freeTexture)(GlContext* gc, GlTextureObject* texture);
  bool (*makeResident)(GlContext* gc, GlTextureObject* texture);
  bool (*removeResident)(GlContext* gc, GlTextureObject* texture);

  // Chosen by the texture pick.
  GLfloat crossOver;  // The squared scale factor up to which the texture is magnified.
  GLenum effectiveBaseFormat;
};

struct GlTextureManager {
  GLint refcount;
  void (*release)(GlContext* gc);
  void (*invalidateAll)(GlContext* gc, GlTextureManager* manager);
};
