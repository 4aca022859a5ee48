// Texture objects and their mipmap levels, and the manager that creates them. The commands reach an
// object through its own procedures, so they never know which manager made it.
#pragma once

#include <GL/gl.h>

#include <cstdint>

#include "core/limits.h"
#include "core/names.h"
#include "texture/texture_state.h"

struct GlContext;
struct GlTextureLevel;
struct GlTextureObject;

struct GlTexel {
  GLubyte r, g, b, a;

  GLubyte* data() { return &r; }
  const GLubyte* data() const { return &r; }
};

// Writes all four bytes; a colour that the format lacks is 0, and an alpha 255. Outside a level that has
// no border they are the border colour. In one that has, row and column run from -1 to the inner size.
using GlExtractTexelProc = void (*)(const GlTextureLevel* level, const GlTextureObject* texture, GLint row,
                                    GLint column, GlTexel* texel);

struct GlComponentBits {
  GLint red, green, blue, alpha, luminance, intensity;
  GLint index = 0;  // Of a texel that holds a colour index.
};

struct GlTexFormat {
  GLint id;  // A GlTexFormatId, or one of the device's.
  GlComponentBits bits;
  GLint bytesPerTexel;
  GLenum storageFormat, storageType;  // As the pixel code names layouts.
  GlExtractTexelProc extract, extractWithBorder;
};

// What an application asks of a level. The sizes include the border, and a one-dimensional level is
// 2 * border + 1 rows high, with its texels in the middle one.
struct GlLevelRequest {
  GLenum internalFormat;
  GLint width, height, border;
};

struct GlTextureLevel {
  GLubyte* storage;  // Rows of `width` texels. Null in a proxy, and until the level is specified.
  GLubyte* cooked;   // Level 0 in the framebuffer's pixel format, or null.
  GLint cookedPixelBytes;
  GLint width, height;            // With the border...
  GLint innerWidth, innerHeight;  // ...and without.
  GLfloat innerWidthF, innerHeightF;
  GLint widthLog2, heightLog2;  // Of the inner sizes.
  GLint border;
  GLenum requestedFormat, baseFormat;
  const GlTexFormat* format;
  GlComponentBits bits;
  GlExtractTexelProc extract;
};

struct GlDDrawTextureLevel : GlTextureLevel {
  uintptr_t surfaceAddress;  // Valid while the texture is resident.
};

// Every component takes a byte, whatever size was asked for.
struct GlColorTable {
  GLubyte* data;  // At least width * components bytes.
  GLenum internalFormat;
  GLint width;  // A power of two, or zero.
  GlComponentBits bits;
  GLenum baseFormat;  // Zero until loaded.
  GLint components;
};

// Its name holds a reference, and so does each context that has it bound.
struct GlTextureObject : GlNamesRecord {
  GLint bindings;  // Of a named object. The references cannot tell, since the name may have been deleted.
  GlTextureParams params;
  GLuint name;
  GLfloat priority;
  GlTextureKind kind;
  GLint dimension;
  GLint sizeLog2;                             // Of level 0's longest side, so also the last level's index.
  GlTextureLevel* levels[kMaxTextureLevels];  // Pointers, since each manager has its own size of level.
  GlColorTable palette;
  bool resident;

  // Null for a proxy, and after an error, which leaves the level as it was.
  GLubyte* (*createLevel)(GlContext* gc, GlTextureObject* texture, GLint index,
                          const GlLevelRequest& request);
  bool (*makeResident)(GlContext* gc, GlTextureObject* texture);
  void (*removeResident)(GlContext* gc, GlTextureObject* texture);

  // Chosen by the texture pick.
  GLfloat crossOver;  // The squared scale factor up to which the texture is magnified.
  GLenum effectiveBaseFormat;

  // Another context may be drawing with it, so its levels and parameters must stay.
  bool inSharedUse() const { return __atomic_load_n(&bindings, __ATOMIC_RELAXED) > 1; }

  // The texels of level 0 that a unit of t spans: none in a one-dimensional texture, which has no second
  // coordinate however t changes.
  GLfloat texelsAlongT() const { return dimension == 1 ? 0 : levels[0]->innerHeightF; }

  // An index texture has the components of its palette.
  GLenum sampledBaseFormat() const {
    return levels[0]->baseFormat == GL_COLOR_INDEX ? palette.baseFormat : levels[0]->baseFormat;
  }
};

struct GlTextureManager {
  GLint refCount;
  void (*release)(GlContext* gc);  // Drops the context's reference, and clears its pointer.
  void (*invalidateAll)(GlContext* gc, GlTextureManager* manager);
};

// An object that lives in system memory alone, with one reference; or null.
GlTextureObject* __glCreateTexture(GlContext* gc, GLuint name, GlTextureKind kind);

// What a manager builds its own kind of object from. The object is a zero-filled block, with its level
// pointers set.
void initTextureObject(GlTextureObject* texture, GLuint name, GlTextureKind kind);
GLubyte* __glTextureCreateLevel(GlContext* gc, GlTextureObject* texture, GLint index,
                                const GlLevelRequest& request);
void __glFreeTexture(GlContext* gc, GlNamesRecord* record);

// Whether drawing can use the texture, with its own parameters and the context's environment.
bool __glIsTextureConsistent(const GlContext* gc, const GlTextureObject* texture);

// Gives the current texture's level 0 a cooked copy, if its format has one and there is memory for it.
void __glCookTexture(GlContext* gc);

// Brings a rectangle of an existing cooked copy up to date. The position counts the border.
void __glCookSubTexture(GlContext* gc, const GlTextureObject* texture, GlTextureLevel* level, GLint x,
                        GLint y, GLint width, GLint height);
