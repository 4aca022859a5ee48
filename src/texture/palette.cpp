// The palette that every texture object has for its indices: loading, patching, copying from the
// framebuffer, and the queries.
#include <bit>

#include "core/command.h"
#include "core/memory.h"
#include "texture/framebuffer_copy.h"
#include "texture/texture_commands.h"
#include "texture/texture_formats.h"

namespace {

// Of the table in the application's type.
constexpr GLint kMaxTableBytes = 32768;

// The three commands that change a palette request both kinds of validation, even when the slot
// they called has only recorded an error.
constexpr GLuint kDirtiedByPalette = kDirtyGeneric | kDirtyPixel;

// The run from GL_BYTE to GL_FLOAT holds the plain integer types and float. GL_BITMAP and the
// packed pixel types have values outside it, so tables of those types are refused.
bool isTableType(GLenum type) { return inEnumRange(type, GL_BYTE, GL_FLOAT); }

// The generic storage formats have a byte for each component, as palettes do. Null for an internal format
// that no palette can have.
const GlTexFormat* paletteFormat(GLenum internalFormat, GLenum* baseFormat) {
  const GlTexFormat* format = __glLookupTextureFormat(internalFormat, baseFormat);
  // The lookup writes baseFormat only when it finds a record, so the null test has to come first.
  // Component counts are refused here because the lookup itself would accept 1 to 4 as internal
  // formats.
  return format && *baseFormat != GL_COLOR_INDEX && !isComponentCount(internalFormat) ? format : nullptr;
}

// Sets the description and leaves data alone, so it serves proxies as well as real palettes. The
// internal format must already have passed paletteFormat, as the record is used without a null
// test. GL_RGB5, for instance, gives the base format GL_RGB, 3 components and 8 bits for each
// colour, since the storage is wider than the name asks for.
void __glLoadColorTableParams(GlColorTable* palette, GLenum internalFormat, GLsizei width) {
  const GlTexFormat* format = paletteFormat(internalFormat, &palette->baseFormat);
  palette->internalFormat = internalFormat;
  palette->width = width;
  palette->bits = format->bits;
  palette->components = format->bytesPerTexel;
}

// False after GL_OUT_OF_MEMORY, with the palette as it was.
bool reshape(GlContext* gc, GlColorTable* palette, GLenum internalFormat, GLsizei width) {
  // The work is done on a copy, which replaces the palette only once the storage is there.
  GlColorTable reshaped = *palette;
  __glLoadColorTableParams(&reshaped, internalFormat, width);
  const GLint bytes = reshaped.width * reshaped.components;
  // The block never shrinks: going from 256 GL_RGBA entries (1024 bytes) to 256 GL_RGB entries
  // (768) keeps it. The test uses the present shape, not the block's real size, so growing back to
  // 1024 reallocates. What must hold is that the block has at least width * components bytes.
  if (bytes > palette->width * palette->components && !reallocate(gc, reshaped.data, bytes)) {
    recordError(gc, GL_OUT_OF_MEMORY);
    return false;
  }
  *palette = reshaped;
  return true;
}

// Describes the palette as the destination of a pixel span, one unsigned byte for each component
// of the base format. The start becomes skipped pixels: 16 in a GL_RGB palette is 48 bytes in. The
// source half of the span is left to the caller.
void __glInitColorTableStore(const GlColorTable& palette, GlPixelSpanInfo* info, GLint start) {
  info->dst = {.format = palette.baseFormat,
               .type = GL_UNSIGNED_BYTE,
               .image = palette.data,
               .modes = {.rowLength = palette.width, .skipPixels = start}};
}

// Null for a name that is no parameter.
const GLint* __glColorTableModifiers(const GlColorTable& palette, GLenum pname) {
  // The pointers lead into the palette itself, so they hold only as long as it does. The internal
  // format is unsigned and is read through its signed counterpart, which the aliasing rules allow.
  switch (pname) {
    case GL_COLOR_TABLE_FORMAT_EXT: return reinterpret_cast<const GLint*>(&palette.internalFormat);
    case GL_COLOR_TABLE_WIDTH_EXT: return &palette.width;
    case GL_COLOR_TABLE_RED_SIZE_EXT: return &palette.bits.red;
    case GL_COLOR_TABLE_GREEN_SIZE_EXT: return &palette.bits.green;
    case GL_COLOR_TABLE_BLUE_SIZE_EXT: return &palette.bits.blue;
    case GL_COLOR_TABLE_ALPHA_SIZE_EXT: return &palette.bits.alpha;
    case GL_COLOR_TABLE_LUMINANCE_SIZE_EXT: return &palette.bits.luminance;
    case GL_COLOR_TABLE_INTENSITY_SIZE_EXT: return &palette.bits.intensity;
    default: return nullptr;
  }
}

// One error covers both an unknown target and an unknown parameter. A null result is tolerated,
// but only after those checks, so a bad name is still reported.
template <class Result>
void __glGetColorTableParameterv(GLenum target, GLenum pname, Result* result) {
  const GlTextureObject* texture = __glLookUpTexture(currentContext(), target);
  const GLint* value = texture ? __glColorTableModifiers(texture->palette, pname) : nullptr;
  if (!value) return __glSetError(GL_INVALID_ENUM);
  if (result) *result = static_cast<Result>(*value);
}

}  // namespace

// Answers the first failure, and the order counts: the type must be known good before the entry
// size is worked out from it, and a table that is too large is reported ahead of a bad format.
GLenum __glCheckColorTableArgs(GlContext* gc, GLenum target, GLenum internalFormat, GLsizei width,
                               GLenum format, GLenum type) {
  GLenum baseFormat;
  if (!__glLookUpTexture(gc, target) || !paletteFormat(internalFormat, &baseFormat)) return GL_INVALID_ENUM;
  // Passes 0 and the powers of two. paletteTexel wraps indices by masking with width - 1, which
  // works for no other width.
  if (width < 0 || std::popcount(GLuint(width)) > 1) return GL_INVALID_VALUE;
  if (!isTableType(type)) return GL_INVALID_ENUM;
  const GLint entryBytes = __glBytesPerElement(type) * __glElementsPerGroup(baseFormat, type);
  // Dividing the limit avoids the overflow that multiplying a huge width could cause. GL_RGB in
  // unsigned bytes takes 3 bytes an entry, and 32768 / 3 is 10922, so 8192 is the widest table
  // that passes.
  if (width > kMaxTableBytes / entryBytes) return GL_TABLE_TOO_LARGE_EXT;
  return isColorFormat(format) ? GL_NO_ERROR : GL_INVALID_ENUM;
}

// Whether start + count fits the palette is not answered here; __glColorSubTableEXT tests that
// when it has the palette at hand.
GLenum __glCheckColorSubTableArgs(GlContext*, GLenum target, GLsizei start, GLsizei count, GLenum format,
                                  GLenum type) {
  if (!isTextureTarget(target)) return GL_INVALID_ENUM;
  if (start < 0 || count < 0) return GL_INVALID_VALUE;
  return isTableType(type) && isColorFormat(format) ? GL_NO_ERROR : GL_INVALID_ENUM;
}

void __glColorTableEXT(GlContext* gc, GLenum target, GLenum internalFormat, GLsizei width, GLenum format,
                       GLenum type, const void* table, bool packed) {
  GlColorTable* palette = &__glLookUpTexture(gc, target)->palette;
  if (!isProxyTarget(target)) {
    // Filling goes through the patching command with the whole width as its range, which its range
    // check accepts. A null table leaves the entries unset.
    if (reshape(gc, palette, internalFormat, width))
      __glColorSubTableEXT(gc, target, 0, width, format, type, table, packed);
  } else if (internalFormat != 0) {
    // A proxy gets a description without storage, so its data must not be read.
    __glLoadColorTableParams(palette, internalFormat, width);
  } else {
    *palette = {};
  }
}

void __glColorSubTableEXT(GlContext* gc, GLenum target, GLsizei start, GLsizei count, GLenum format,
                          GLenum type, const void* table, bool packed) {
  const GlColorTable& palette = __glLookUpTexture(gc, target)->palette;
  // The sum is made in 64 bits because start and count may each be near the largest int. A range
  // may end exactly at the width. As this comes before the early return, a start beyond the width
  // is an error even when count is 0.
  if (int64_t{start} + count > palette.width) return recordError(gc, GL_INVALID_VALUE);
  if (count == 0 || !table) return;

  GlPixelSpanInfo info;
  __glInitMemUnpack(gc, &info, count, 1, format, type, table, packed);
  __glInitColorTableStore(palette, &info, start);
  __glInitUnpacker(gc, &info);
  __glInitPacker(gc, &info);
  // Set after both initialisers, so that nothing they do can override it before the copy.
  info.scaleToFramebuffer = false;
  gc->procs.copyImage(gc, &info, false);
}

void APIENTRY __glim_ColorTableEXT(GLenum target, GLenum internalFormat, GLsizei width, GLenum format,
                                   GLenum type, const GLvoid* table) {
  GlContext* gc = validatedContext();
  if (!gc) return;
  if (const GLenum error = __glCheckColorTableArgs(gc, target, internalFormat, width, format, type)) {
    // A proxy reports a table that is too large through an emptied palette, whose width then reads
    // 0, and not through an error. Every other failure is recorded, for proxies too.
    if (error != GL_TABLE_TOO_LARGE_EXT || !isProxyTarget(target)) return __glSetError(error);
    internalFormat = 0;
  }
  gc->procs.colorTable(gc, target, internalFormat, width, format, type, table, false);
  requestValidation(gc, kDirtiedByPalette);
}

void APIENTRY __glim_ColorSubTableEXT(GLenum target, GLsizei start, GLsizei count, GLenum format, GLenum type,
                                      const GLvoid* table) {
  GlContext* gc = validatedContext();
  if (!gc) return;
  if (const GLenum error = __glCheckColorSubTableArgs(gc, target, start, count, format, type))
    return __glSetError(error);
  // The slot records its own errors, such as a range past the palette's end.
  gc->procs.colorSubTable(gc, target, start, count, format, type, table, false);
  requestValidation(gc, kDirtiedByPalette);
}

void APIENTRY __glim_CopyColorTableEXT(GLenum target, GLenum internalFormat, GLint x, GLint y,
                                       GLsizei width) {
  GlContext* gc = validatedContext();
  if (!gc) return;
  // The copy has no format or type of its own. GL_RGBA passes the format check, and GL_FLOAT sets
  // the size limit at four bytes a component: 2048 entries for GL_RGBA, 8192 for GL_LUMINANCE.
  if (const GLenum error = __glCheckColorTableArgs(gc, target, internalFormat, width, GL_RGBA, GL_FLOAT))
    return __glSetError(error);
  // This has to precede reshape, which would give the proxy storage.
  if (isProxyTarget(target)) return __glSetError(GL_INVALID_ENUM);
  GlTextureObject* texture = __glLookUpTexture(gc, target);
  if (!reshape(gc, &texture->palette, internalFormat, width)) return;

  GlPixelSpanInfo info;
  __glInitColorTableStore(texture->palette, &info, 0);
  copyFromFramebuffer(gc, texture, &info, x, y, width, 1);
  requestValidation(gc, kDirtiedByPalette);
}

// Palettes cannot be read back.
void APIENTRY __glim_GetColorTableEXT(GLenum, GLenum, GLenum, GLvoid*) {
  if (validatedContext()) __glSetError(GL_INVALID_ENUM);
}

void APIENTRY __glim_GetColorTableParameterfvEXT(GLenum target, GLenum pname, GLfloat* result) {
  __glGetColorTableParameterv(target, pname, result);
}

void APIENTRY __glim_GetColorTableParameterivEXT(GLenum target, GLenum pname, GLint* result) {
  __glGetColorTableParameterv(target, pname, result);
}
