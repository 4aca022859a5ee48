// The plain texture object: its creation, its levels, the test of whether they fit together, and the copy
// of level 0 in the framebuffer's own pixels.
#include "texture/texture_object.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "core/command.h"
#include "core/memory.h"
#include "device/hooks.h"
#include "texture/texture_formats.h"

namespace {

// What a level that was never specified reports.
constexpr GLenum kInitialInternalFormat = 1;

struct PlainTexture : GlTextureObject {
  GlTextureLevel levelRecords[kMaxTextureLevels];
};

GLint floorLog2(GLint size) { return std::max<GLint>(std::bit_width(GLuint(size)) - 1, 0); }

void extractNothing(const GlTextureLevel*, const GlTextureObject*, GLint, GLint, GlTexel* texel) {
  *texel = {};
}

// Judged by the size that the level implies for level 0.
bool isTooLarge(GLint index, const GlLevelRequest& request) {
  return std::max(request.width, request.height) - 2 * request.border > kMaxTextureSize >> index;
}

// A level without storage.
GlTextureLevel describeLevel(const GlLevelRequest& request) {
  GlTextureLevel level{};
  level.width = request.width;
  level.height = request.height;
  level.border = request.border;
  level.innerWidth = request.width - 2 * request.border;
  level.innerHeight = request.height - 2 * request.border;
  level.innerWidthF = static_cast<GLfloat>(level.innerWidth);
  level.innerHeightF = static_cast<GLfloat>(level.innerHeight);
  level.widthLog2 = floorLog2(level.innerWidth);
  level.heightLog2 = floorLog2(level.innerHeight);
  level.requestedFormat = request.internalFormat;
  level.format = __glDevice->lookupTextureFormat(request.internalFormat, &level.baseFormat);
  level.bits = level.format->bits;
  level.extract = extractNothing;
  return level;
}

GlTextureLevel emptyLevel(GLenum reportedFormat) {
  GlTextureLevel level{};
  level.requestedFormat = reportedFormat;
  level.extract = extractNothing;
  return level;
}

GLubyte* __glTextureCreateProxyLevel(GlContext*, GlTextureObject* texture, GLint index,
                                     const GlLevelRequest& request) {
  *texture->levels[index] = isTooLarge(index, request) ? emptyLevel(0) : describeLevel(request);
  return nullptr;
}

void __glTextureDeleteLevel(GlContext* gc, GlTextureLevel* level) {
  release(gc, level->storage);
  release(gc, level->cooked);
}

bool __glTextureMakeResident(GlContext*, GlTextureObject*) { return true; }

bool suitsEnvironment(GLenum mode, GLenum baseFormat) {
  return mode == GL_DECAL ? baseFormat == GL_RGB || baseFormat == GL_RGBA : mode != GL_ADD;
}

bool hasAllMipmaps(const GlTextureObject& texture) {
  const GlTextureLevel& base = *texture.levels[0];
  for (GLint index = 1; index <= texture.sizeLog2; ++index) {
    const GlTextureLevel& level = *texture.levels[index];
    if (level.border != base.border || level.requestedFormat != base.requestedFormat ||
        level.innerWidth != std::max(base.innerWidth >> index, 1) ||
        level.innerHeight != std::max(base.innerHeight >> index, 1)) {
      return false;
    }
  }
  return true;
}

bool isCookable(GLint id) {
  return id == kTexFormatLuminance8 || id == kTexFormatLuminanceAlpha8 || id == kTexFormatRGB8 ||
         id == kTexFormatRGBA8 || id == kTexFormatIntensity8;
}

GLint drawPixelBytes(const GlContext* gc) { return gc->buffers.draw->drawableBuffer->elementSize; }

GLuint cookedPixel(const GlContext* gc, GlTexel texel) {
  const GlContextModes& modes = gc->modes;
  const GlColorBuffer& buffer = *gc->buffers.draw;
  const auto place = [](GLuint value, GLint bits, GLint shift) { return value << bits >> 8 << shift; };
  return place(texel.r, modes.redBits, buffer.redShift) | place(texel.g, modes.greenBits, buffer.greenShift) |
         place(texel.b, modes.blueBits, buffer.blueShift) |
         place(texel.a, modes.alphaBits, buffer.alphaShift);
}

}  // namespace

void initTextureObject(GlTextureObject* texture, GLuint name, GlTextureKind kind) {
  texture->refCount = 1;
  texture->freeProc = __glFreeTexture;
  texture->params = kDefaultTextureParams;
  texture->name = name;
  texture->priority = 1;
  texture->kind = kind;
  texture->dimension = kind == kTexture1D || kind == kProxyTexture1D ? 1 : 2;
  texture->palette.internalFormat = GL_RGBA;
  texture->createLevel = kind < kProxyTexture1D ? __glTextureCreateLevel : __glTextureCreateProxyLevel;
  texture->makeResident = __glTextureMakeResident;
  texture->removeResident = __glNop;
  for (GlTextureLevel* level : texture->levels) *level = emptyLevel(kInitialInternalFormat);
}

GlTextureObject* __glCreateTexture(GlContext* gc, GLuint name, GlTextureKind kind) {
  auto* texture = allocate<PlainTexture>(gc);
  if (!texture) return nullptr;
  for (GLint i = 0; i < kMaxTextureLevels; ++i) texture->levels[i] = &texture->levelRecords[i];
  initTextureObject(texture, name, kind);
  return texture;
}

void __glFreeTexture(GlContext* gc, GlNamesRecord* record) {
  auto* texture = static_cast<GlTextureObject*>(record);
  for (GlTextureLevel* level : texture->levels) __glTextureDeleteLevel(gc, level);
  release(gc, texture->palette.data);
  release(gc, texture);
}

GLubyte* __glTextureCreateLevel(GlContext* gc, GlTextureObject* texture, GLint index,
                                const GlLevelRequest& request) {
  if (isTooLarge(index, request)) {
    recordError(gc, GL_INVALID_VALUE);
    return nullptr;
  }
  GlTextureLevel& level = *texture->levels[index];
  GlTextureLevel created = describeLevel(request);
  // The extra byte gives storage to a level without texels, which thereby counts as specified.
  if (!reallocate(gc, level.storage,
                  CheckedSize(created.format->bytesPerTexel) * created.width * created.height + 1)) {
    recordError(gc, GL_OUT_OF_MEMORY);
    return nullptr;
  }
  release(gc, level.cooked);
  created.storage = level.storage;
  created.extract = created.border ? created.format->extractWithBorder : created.format->extract;
  level = created;
  if (index == 0) texture->sizeLog2 = std::max(level.widthLog2, level.heightLog2);
  return level.storage;
}

bool __glIsTextureConsistent(const GlContext* gc, const GlTextureObject* texture) {
  const GlTextureLevel& base = *texture->levels[0];
  if (base.innerWidth == 0 || base.innerHeight == 0 || !gc->modes.rgbMode) return false;
  if (base.baseFormat == GL_COLOR_INDEX && texture->palette.width == 0) return false;
  if (!suitsEnvironment(gc->state.texture.env.mode, texture->sampledBaseFormat())) return false;
  return !isMipmapFilter(texture->params.minFilter) || hasAllMipmaps(*texture);
}

void __glCookTexture(GlContext* gc) {
  const GlTextureObject* texture = gc->texture.current;
  GlTextureLevel* level = texture->levels[0];
  const GLint pixelBytes = drawPixelBytes(gc);
  if ((level->cooked && level->cookedPixelBytes == pixelBytes) || !isCookable(level->format->id)) return;

  release(gc, level->cooked);
  level->cooked = allocate<GLubyte>(gc, CheckedSize(pixelBytes) * level->width * level->height);
  level->cookedPixelBytes = pixelBytes;
  __glCookSubTexture(gc, texture, level, 0, 0, level->width, level->height);
}

void __glCookSubTexture(GlContext* gc, const GlTextureObject* texture, GlTextureLevel* level, GLint x,
                        GLint y, GLint width, GLint height) {
  if (!level->cooked) return;
  const GLint pixelBytes = level->cookedPixelBytes;
  // A context with other pixels made the copy, and will make it again.
  if (pixelBytes != drawPixelBytes(gc)) return release(gc, level->cooked);

  const bool hasAlpha = level->bits.alpha > 0 || level->bits.intensity > 0;
  for (GLint row = y; row < y + height; ++row) {
    for (GLint column = x; column < x + width; ++column) {
      GlTexel texel;
      level->extract(level, texture, row - level->border, column - level->border, &texel);
      if (!hasAlpha) texel.a = 0;
      const GLuint pixel = cookedPixel(gc, texel);
      std::memcpy(level->cooked + (row * level->width + column) * pixelBytes, &pixel, pixelBytes);
    }
  }
}
