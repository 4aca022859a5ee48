// The commands that put texels into a level or read them back. They only check their arguments and describe
// the two sides; the pixel code converts.
#include <bit>

#include "core/command.h"
#include "texture/framebuffer_copy.h"
#include "texture/texture_commands.h"
#include "texture/texture_formats.h"

namespace {

// The level that a command names.
struct LevelName {
  // Set to 1 or 2 by the entry point and compared with the dimension of the texture that the
  // target names.
  GLint dimension;
  GLenum target;
  GLint index;
};

// Within a level, the first texel inside the border is at 0, 0.
struct TexelRect {
  // These go down to minus the border, so a level with a border of 1 starts at -1.
  GLint x, y;
  GLsizei width, height;
};

struct ClientImage {
  GLenum format, type;
  // Null leaves the texels unwritten, though the arguments are still checked and texImage still
  // creates the level.
  const void* pixels;
  bool packed = false;  // By a display list, so that the unpack modes do not apply again.
};

// What the copy commands are checked as.
constexpr ClientImage kFramebufferImage = {GL_RGBA, GL_FLOAT, nullptr};

// Each check answers the error, or GL_NO_ERROR.

GLenum checkLevelAndImage(GlContext* gc, const LevelName& name, const ClientImage& image) {
  const GlTextureObject* texture = __glLookUpTexture(gc, name.target);
  // A known target still fails if it belongs to the other dimension, such as a 2D target given to
  // a 1D command.
  if (!texture || texture->dimension != name.dimension) return GL_INVALID_ENUM;
  if (const GLenum error = pixelTypeError(image.format, image.type)) return error;
  if (!isColorFormat(image.format) && image.format != GL_COLOR_INDEX) return GL_INVALID_ENUM;
  // Later code indexes the texture's levels without a test of its own and relies on this range.
  return name.index >= 0 && name.index < kMaxTextureLevels ? GL_NO_ERROR : GL_INVALID_VALUE;
}

// Holds what image and copy commands have in common. Sizes are left out, so that the copy
// command's own checks come before them and decide which error is reported.
GLenum CheckTexImageArgs(GlContext* gc, const LevelName& name, const GlLevelRequest& request,
                         const ClientImage& image) {
  if (const GLenum error = checkLevelAndImage(gc, name, image)) return error;
  GLenum baseFormat;
  if (!__glLookupTextureFormat(request.internalFormat, &baseFormat)) return GL_INVALID_ENUM;
  // The enums from GL_BYTE to GL_UNSIGNED_INT are consecutive and cover the six integer types;
  // GL_FLOAT and GL_BITMAP lie outside.
  const bool integerIndices =
      image.format == GL_COLOR_INDEX && inEnumRange(image.type, GL_BYTE, GL_UNSIGNED_INT);
  // A palette texture takes only integer indices. The copy command is checked as GL_RGBA, so it
  // can never create such a level.
  if (baseFormat == GL_COLOR_INDEX && !integerIndices) return GL_INVALID_VALUE;
  return request.border == 0 || request.border == 1 ? GL_NO_ERROR : GL_INVALID_VALUE;
}

// The size without its border must be zero or a power of two: 66 with a border of 1 leaves 64 and
// passes, 65 leaves 63 and fails, and 2 leaves an empty but legal level. The first test must come
// before the cast, because the most negative GLint has a single bit set when unsigned.
bool IsLegalRange(GLsizei size, GLint border) {
  return size >= 2 * border && std::popcount(GLuint(size - 2 * border)) <= 1;
}

GLenum checkSizes(GLint dimension, const GlLevelRequest& request) {
  // The height counts only in two dimensions. The 1D commands pass a height of 1, which would fail
  // here with a border of 1.
  const bool legal = IsLegalRange(request.width, request.border) &&
                     (dimension == 1 || IsLegalRange(request.height, request.border));
  return legal ? GL_NO_ERROR : GL_INVALID_VALUE;
}

GLenum __glCheckTexImageArgs(GlContext* gc, const LevelName& name, const GlLevelRequest& request,
                             const ClientImage& image) {
  if (const GLenum error = CheckTexImageArgs(gc, name, request, image)) return error;
  return checkSizes(name.dimension, request);
}

GLenum __glCheckCopyTexImageArgs(GlContext* gc, const LevelName& name, const GlLevelRequest& request) {
  if (const GLenum error = CheckTexImageArgs(gc, name, request, kFramebufferImage)) return error;
  // A proxy holds no texels to copy into, and the bare component counts that glTexImage accepts as
  // an internal format are not allowed for a copy.
  if (isProxyTarget(name.target) || isComponentCount(request.internalFormat)) return GL_INVALID_ENUM;
  return checkSizes(name.dimension, request);
}

// Offsets count from the first inner texel, while levelSize includes both borders. For a level of
// 66 with a border of 1, offset -1 and size 66 end at 65, which is just legal. The sum is 64-bit
// so that a large offset and size cannot wrap round and pass. A size of zero is accepted.
bool CheckTexSubImageRange(GLint offset, GLsizei size, GLint levelSize, GLint border) {
  return size >= 0 && offset >= -border && int64_t{offset} + size <= levelSize - border;
}

GLenum __glCheckTexSubImageArgs(GlContext* gc, const LevelName& name, const TexelRect& area,
                                const ClientImage& image) {
  if (isProxyTarget(name.target)) return GL_INVALID_ENUM;
  if (const GLenum error = checkLevelAndImage(gc, name, image)) return error;
  // The check above has already found the texture and bounded the index, so this lookup needs no
  // test for null.
  const GlTextureLevel& level = *__glLookUpTexture(gc, name.target)->levels[name.index];
  // Without storage there is nothing to replace a part of, because the level has not been given an
  // image.
  if (!level.storage) return GL_INVALID_OPERATION;
  // The 1D commands pass y 0 and height 1, which fit both a level of height 1 without a border and
  // one of height 3 with a border of 1.
  if (!CheckTexSubImageRange(area.x, area.width, level.width, level.border) ||
      !CheckTexSubImageRange(area.y, area.height, level.height, level.border)) {
    return GL_INVALID_VALUE;
  }
  // Nothing turns a colour into an index.
  return level.baseFormat == GL_COLOR_INDEX && image.format != GL_COLOR_INDEX ? GL_INVALID_OPERATION
                                                                              : GL_NO_ERROR;
}

GLenum __glCheckCopyTexSubImageArgs(GlContext* gc, const LevelName& name, const TexelRect& area) {
  ClientImage source = kFramebufferImage;
  // In colour-index mode the framebuffer holds indices, so a copy may go into a palette level; in
  // RGB mode the shared check refuses that.
  if (!gc->modes.rgbMode) source.format = GL_COLOR_INDEX;
  return __glCheckTexSubImageArgs(gc, name, area, source);
}

GLenum checkGetTexImageArgs(GLenum target, GLint index, GLenum format, GLenum type) {
  if (!isTextureTarget(target)) return GL_INVALID_ENUM;
  if (index < 0 || index >= kMaxTextureLevels) return GL_INVALID_VALUE;
  // The format is tested first, so that one which is not a colour format gives GL_INVALID_ENUM
  // whatever its type.
  return isColorFormat(format) ? pixelTypeError(format, type) : GL_INVALID_ENUM;
}

// All that an application gives of a level, the border included.
TexelRect wholeImage(const GlTextureObject& texture, const GlTextureLevel& level) {
  // With a border of 1 the storage of a 1D level is three rows high, but the application supplies
  // only the middle one, row 0.
  if (texture.dimension == 1) return {-level.border, 0, level.width, 1};
  return {-level.border, -level.border, level.width, level.height};
}

// A level's storage as either side of a conversion.
template <class Data>
GlPixelImage<Data> storageImage(const GlTextureLevel& level, const TexelRect& area) {
  // The row length is the whole level's width, so a smaller area still steps from row to row
  // correctly. Adding the border turns texel coordinates into storage ones: with a border of 1, x
  // -1 skips no pixels and x 4 skips 5.
  return {
      .format = level.format->storageFormat,
      .type = level.format->storageType,
      .image = level.storage,
      .modes = {
          .rowLength = level.width, .skipRows = area.y + level.border, .skipPixels = area.x + level.border}};
}

void __glInitTexImageStore(GlPixelSpanInfo* info, const GlTextureLevel& level, const TexelRect& area) {
  info->dst = storageImage<void>(level, area);
  // Marks the case where the storage has an alpha component that the level's base format lacks.
  info->storeOpaque = level.baseFormat == GL_RGB && level.format->storageFormat == GL_BGRA_EXT;
}

// Must follow every write to a level's storage, since it brings what is derived from the texels up
// to date. The area comes in texel coordinates and is passed on in storage coordinates, hence the
// added border.
void texelsChanged(GlContext* gc, GlTextureObject* texture, GlTextureLevel* level, const TexelRect& area) {
  __glCookSubTexture(gc, texture, level, area.x + level->border, area.y + level->border, area.width,
                     area.height);
  // A copy in video memory would still show the old texels, so it is dropped.
  texture->removeResident(gc, texture);
  requestValidation(gc, kDirtyGeneric);
}

void __glCopyTexImage(GlContext* gc, GlTextureObject* texture, GlTextureLevel* level, const TexelRect& area,
                      const ClientImage& image) {
  // No texel changes in this case, so texelsChanged is skipped as well.
  if (!image.pixels) return;
  GlPixelSpanInfo info;
  __glInitMemUnpack(gc, &info, area.width, area.height, image.format, image.type, image.pixels, image.packed);
  // Both sides have to be described before the unpacker and packer are set up from the same info.
  __glInitTexImageStore(&info, *level, area);
  __glInitUnpacker(gc, &info);
  __glInitPacker(gc, &info);
  gc->procs.storeTexture(gc, texture, &info, true);
  texelsChanged(gc, texture, level, area);
}

void __glReadTexImage(GlContext* gc, GlTextureObject* texture, GlTextureLevel* level, const TexelRect& area,
                      GLint x, GLint y) {
  GlPixelSpanInfo info;
  // Only the destination is set here; copyFromFramebuffer fills in the source and needs the
  // destination to be ready.
  __glInitTexImageStore(&info, *level, area);
  copyFromFramebuffer(gc, texture, &info, x, y, area.width, area.height);
  // This covers the whole area even when part or all of it lay outside the window and was left
  // alone.
  texelsChanged(gc, texture, level, area);
}

// Null when there is nowhere to put texels: after an error, and in a proxy.
GlTextureLevel* specifyLevel(GlContext* gc, GlTextureObject* texture, GLint index, GlLevelRequest request) {
  // Tested before anything is altered, so a refused command leaves the existing level as it was.
  // The error is set here, and callers only need to stop on null.
  if (texture->inSharedUse()) {
    __glSetError(GL_INVALID_OPERATION);
    return nullptr;
  }
  // Replaces the height of 1 that the 1D commands pass. A border of 1 gives 3 rows, with the
  // texels in the middle one, which is where storageImage looks for row 0.
  if (texture->dimension == 1) request.height = 2 * request.border + 1;
  const GLubyte* storage = texture->createLevel(gc, texture, index, request);
  // Requested even when no storage came back, since the level may have changed all the same.
  requestValidation(gc, kDirtyGeneric);
  return storage ? texture->levels[index] : nullptr;
}

void texImage(const LevelName& name, const GlLevelRequest& request, const ClientImage& image) {
  GlContext* gc = validatedContext();
  if (!gc) return;
  if (const GLenum error = __glCheckTexImageArgs(gc, name, request, image)) return __glSetError(error);
  // Cannot be null, because the argument check has looked up the same target.
  GlTextureObject* texture = __glLookUpTexture(gc, name.target);
  GlTextureLevel* level = specifyLevel(gc, texture, name.index, request);
  // The rectangle is taken from the level after its creation, so it has the new size and border.
  if (level) __glCopyTexImage(gc, texture, level, wholeImage(*texture, *level), image);
}

void texSubImage(const LevelName& name, const TexelRect& area, const ClientImage& image) {
  GlContext* gc = validatedContext();
  if (!gc) return;
  if (const GLenum error = __glCheckTexSubImageArgs(gc, name, area, image)) return __glSetError(error);
  GlTextureObject* texture = __glLookUpTexture(gc, name.target);
  __glCopyTexImage(gc, texture, texture->levels[name.index], area, image);
}

void copyTexImage(const LevelName& name, const GlLevelRequest& request, GLint x, GLint y) {
  GlContext* gc = validatedContext();
  if (!gc) return;
  if (const GLenum error = __glCheckCopyTexImageArgs(gc, name, request)) return __glSetError(error);
  GlTextureObject* texture = __glLookUpTexture(gc, name.target);
  GlTextureLevel* level = specifyLevel(gc, texture, name.index, request);
  // Where the rectangle lies outside the window, the new level keeps whatever createLevel left
  // there.
  if (level) __glReadTexImage(gc, texture, level, wholeImage(*texture, *level), x, y);
}

void copyTexSubImage(const LevelName& name, const TexelRect& area, GLint x, GLint y) {
  GlContext* gc = validatedContext();
  if (!gc) return;
  if (const GLenum error = __glCheckCopyTexSubImageArgs(gc, name, area)) return __glSetError(error);
  GlTextureObject* texture = __glLookUpTexture(gc, name.target);
  if (texture->inSharedUse()) return __glSetError(GL_INVALID_OPERATION);
  // The area places the texels within the level, while x and y place the same width and height in
  // the window.
  __glReadTexImage(gc, texture, texture->levels[name.index], area, x, y);
}

}  // namespace

void APIENTRY __glim_TexImage1D(GLenum target, GLint level, GLint components, GLsizei width, GLint border,
                                GLenum format, GLenum type, const GLvoid* pixels) {
  // The cast lets one field carry either a component count such as 3 or a format enum; the format
  // lookup tells them apart.
  texImage({1, target, level}, {GLenum(components), width, 1, border}, {format, type, pixels});
}

// Runs the command from a display list. The final true marks the image as already packed, so the
// unpack modes in force now do not affect it. The context argument is unused, because texImage
// fetches the context itself.
void __gllei_TexImage1D(GlContext*, GLenum target, GLint level, GLint components, GLsizei width, GLint border,
                        GLenum format, GLenum type, const void* image) {
  texImage({1, target, level}, {GLenum(components), width, 1, border}, {format, type, image, true});
}

void APIENTRY __glim_TexImage2D(GLenum target, GLint level, GLint components, GLsizei width, GLsizei height,
                                GLint border, GLenum format, GLenum type, const GLvoid* pixels) {
  texImage({2, target, level}, {GLenum(components), width, height, border}, {format, type, pixels});
}

void __gllei_TexImage2D(GlContext*, GLenum target, GLint level, GLint components, GLsizei width,
                        GLsizei height, GLint border, GLenum format, GLenum type, const void* image) {
  texImage({2, target, level}, {GLenum(components), width, height, border}, {format, type, image, true});
}

void APIENTRY __glim_TexSubImage1D(GLenum target, GLint level, GLint xoffset, GLsizei width, GLenum format,
                                   GLenum type, const GLvoid* pixels) {
  texSubImage({1, target, level}, {xoffset, 0, width, 1}, {format, type, pixels});
}

void __gllei_TexSubImage1D(GlContext*, GLenum target, GLint level, GLint xoffset, GLsizei width,
                           GLenum format, GLenum type, const void* image) {
  texSubImage({1, target, level}, {xoffset, 0, width, 1}, {format, type, image, true});
}

void APIENTRY __glim_TexSubImage2D(GLenum target, GLint level, GLint xoffset, GLint yoffset, GLsizei width,
                                   GLsizei height, GLenum format, GLenum type, const GLvoid* pixels) {
  texSubImage({2, target, level}, {xoffset, yoffset, width, height}, {format, type, pixels});
}

void __gllei_TexSubImage2D(GlContext*, GLenum target, GLint level, GLint xoffset, GLint yoffset,
                           GLsizei width, GLsizei height, GLenum format, GLenum type, const void* image) {
  texSubImage({2, target, level}, {xoffset, yoffset, width, height}, {format, type, image, true});
}

void APIENTRY __glim_CopyTexImage1D(GLenum target, GLint level, GLenum internalFormat, GLint x, GLint y,
                                    GLsizei width, GLint border) {
  copyTexImage({1, target, level}, {internalFormat, width, 1, border}, x, y);
}

void APIENTRY __glim_CopyTexImage2D(GLenum target, GLint level, GLenum internalFormat, GLint x, GLint y,
                                    GLsizei width, GLsizei height, GLint border) {
  copyTexImage({2, target, level}, {internalFormat, width, height, border}, x, y);
}

void APIENTRY __glim_CopyTexSubImage1D(GLenum target, GLint level, GLint xoffset, GLint x, GLint y,
                                       GLsizei width) {
  copyTexSubImage({1, target, level}, {xoffset, 0, width, 1}, x, y);
}

void APIENTRY __glim_CopyTexSubImage2D(GLenum target, GLint level, GLint xoffset, GLint yoffset, GLint x,
                                       GLint y, GLsizei width, GLsizei height) {
  copyTexSubImage({2, target, level}, {xoffset, yoffset, width, height}, x, y);
}

void APIENTRY __glim_GetTexImage(GLenum target, GLint index, GLenum format, GLenum type, GLvoid* pixels) {
  GlContext* gc = validatedContext();
  if (!gc) return;
  if (const GLenum error = checkGetTexImageArgs(target, index, format, type)) return __glSetError(error);
  GlTextureObject* texture = __glLookUpTexture(gc, target);
  const GlTextureLevel& level = *texture->levels[index];
  // An empty level has nothing to return and a null pointer has nowhere to put it; neither is an
  // error. Returning here also comes before storageImage reads the level's format.
  if (level.width == 0 || level.height == 0 || !pixels) return;

  // The border is returned too, so a 2D level with 64 by 64 inner texels and a border of 1 gives
  // 66 by 66.
  const TexelRect area = wholeImage(*texture, level);
  GlPixelSpanInfo info;
  // The sides are reversed from an upload: the client's memory is the destination, laid out by the
  // pack modes, and the level's storage is the source.
  __glInitImagePack(gc, &info, area.width, area.height, format, type, pixels);
  info.src = storageImage<const void>(level, area);
  __glInitUnpacker(gc, &info);
  __glInitPacker(gc, &info);
  gc->procs.getTexture(gc, texture, &info, true);
}
