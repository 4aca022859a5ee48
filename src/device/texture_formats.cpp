// The device's choice of storage for each internal format, and the road from each storage format to a
// surface that the chip can sample.

#include "device/texture_formats.h"

#include "texture/surface_formats.h"
#include "texture/texture_formats.h"

using namespace zel64;

namespace {

// An id stands for a way of storing texels, not for an internal format, so several descriptions
// below can share one. findChipFormat searches by it.
enum : GLint { kTexFormatBGRA8 = kGenericTexFormatCount, kTexFormatLuminance5, kTexFormatIntensity4 = 19 };

using LayoutBGRA8 = ColorLayout<GL_BGRA_EXT>;
// Intensity in every field, so that the chip's copy is the texel itself and its alpha is the intensity.
using LayoutI4 = ColorLayout<GL_INTENSITY, kTypeArgb4444>;

// The bits are red, green, blue, alpha, luminance and intensity. The first two differ only in what they
// report.
constexpr GlTexFormat __glZelTexFormatBGRA8 =
    describeTexFormat<LayoutBGRA8>(kTexFormatBGRA8, {8, 8, 8, 8, 0, 0}, GL_BGRA_EXT);
// It has the id of the BGRA8 format, so one row of kChipFormats serves both.
constexpr GlTexFormat __glZelTexFormatBGRX8 =
    describeTexFormat<LayoutBGRA8>(kTexFormatBGRA8, {8, 8, 8, 0, 0, 0}, GL_BGRA_EXT);
// Luminance lies in an RGB565 texel, and the report gives 5 bits because red and blue, the
// narrowest fields, have no more. GL_RED names the one field that has to be read to get it back.
constexpr GlTexFormat __glZelTexFormatLuminance5 =
    describeTexFormat<LayoutRGB565>(kTexFormatLuminance5, {0, 0, 0, 0, 5, 0}, GL_RED, kTypeRgb565);
// This and the alpha format below are stored under the ARGB4 id and need no row of their own in
// kChipFormats.
constexpr GlTexFormat __glZelTexFormatLuminanceAlpha4 =
    describeTexFormat<LayoutARGB4>(kTexFormatARGB4, {0, 0, 0, 4, 4, 0}, kFormatRedAlpha, kTypeArgb4444);
constexpr GlTexFormat __glZelTexFormatIntensity4 =
    describeTexFormat<LayoutI4>(kTexFormatIntensity4, {0, 0, 0, 0, 0, 4}, GL_RED, kTypeArgb4444);
constexpr GlTexFormat __glZelTexFormatAlpha4 =
    describeTexFormat<LayoutARGB4>(kTexFormatARGB4, {0, 0, 0, 4, 0, 0}, GL_ALPHA, kTypeArgb4444);

// The internal formats that ask for no more than a 16-bit texel gives.
const GlTexFormat* narrowStorage(GLenum internalFormat) {
  // Each request gets at least the bits it names: GL_R3_G3_B2 is kept as 5, 6 and 5, and GL_RGBA2
  // as 4 in each field. Null means that no 16-bit format was chosen, and the caller goes on to its
  // wider choices.
  switch (internalFormat) {
    case GL_LUMINANCE4: return &__glZelTexFormatLuminance5;
    case GL_LUMINANCE4_ALPHA4: return &__glZelTexFormatLuminanceAlpha4;
    case GL_ALPHA4: return &__glZelTexFormatAlpha4;
    case GL_INTENSITY4: return &__glZelTexFormatIntensity4;
    case GL_R3_G3_B2:
    case GL_RGB4:
    case GL_RGB5: return &__glTexFormatRGB565;
    case GL_RGBA2:
    case GL_RGBA4: return &__glTexFormatARGB4;
    case GL_RGB5_A1: return &__glTexFormatARGB1555;
    default: return nullptr;
  }
}

// Copies bits unchanged, so the stored texel must already have the layout of the surface's pixel
// format; only its size matters here. One offset serves both sides, which relies on surface rows
// being packed at level->width texels.
template <class Texel>
void __glZelCopyActiveTexel(const GlTextureObject*, const GlDDrawTextureLevel* level, GLint x, GLint y,
                            GLint width, GLint height) {
  // Whole rows follow one another on both sides, and go as one run.
  const GLint rowsPerRun = width == level->width ? height : 1;
  // A 64 by 16 update of a level 64 wide is one copy of 1024 texels, while one 8 wide takes 16
  // copies of 8. With no height the step may be 0, but then the loop is never entered.
  for (GLint row = y; row < y + height; row += rowsPerRun) {
    const size_t offset = (row * level->width + x) * sizeof(Texel);
    std::memcpy(surfaceTexels(level) + offset, level->storage + offset, rowsPerRun * width * sizeof(Texel));
  }
}

// White, so that modulating by it leaves the fragment's colour.
GLuint whiteWithAlpha(const GlTextureObject*, const GLubyte* stored) {
  // Widening comes before the shift, since a byte of 128 or more would otherwise be shifted into
  // the sign bit of an int. A stored 0x80 gives 0x80FFFFFF.
  return GLuint{*stored} << 24 | lowBitsMask(24);
}

// These four storage formats have no counterpart among the chip codes used here, so their texels
// are widened to 32 bits on the way to the surface.
constexpr GlCopyTexelsProc __glZelCopyActiveLuminance8 = kExpandToArgb8<LayoutL8>;
constexpr GlCopyTexelsProc __glZelCopyActiveLuminanceAlpha8 = kExpandToArgb8<LayoutLA8>;
constexpr GlCopyTexelsProc __glZelCopyActiveIntensity8 = kExpandToArgb8<LayoutI8>;
constexpr GlCopyTexelsProc __glZelCopyActiveAlpha8 = convertTexels<sizeof(GLubyte), whiteWithAlpha>;

// The masks go in the order red, green, blue, alpha. The 32-bit format is the default, so a new
// chip code needs its own case or it will be described as 32 bits wide.
constexpr DDPIXELFORMAT pixelFormatOf(TextureFormat code) {
  constexpr DWORD kWithAlpha = DDPF_RGB | DDPF_ALPHAPIXELS;
  switch (code) {
    case kTextureFormatIndex8: return surfacePixelFormat(DDPF_RGB | DDPF_PALETTEINDEXED8, 8, 0, 0, 0, 0);
    case kTextureFormatA1R5G5B5: return surfacePixelFormat(kWithAlpha, 16, 0x7C00, 0x03E0, 0x001F, 0x8000);
    case kTextureFormatR5G6B5: return surfacePixelFormat(DDPF_RGB, 16, 0xF800, 0x07E0, 0x001F, 0);
    case kTextureFormatA4R4G4B4: return surfacePixelFormat(kWithAlpha, 16, 0x0F00, 0x00F0, 0x000F, 0xF000);
    default: return argb8PixelFormat(kWithAlpha);
  }
}

// The pixel format is derived from the chip code, so the surface and the registers cannot disagree
// about a texel's layout.
struct ChipFormat {
  constexpr ChipFormat(GLint storageId, TextureFormat chipCode, GlCopyTexelsProc copy)
      : id(storageId), code(chipCode), surface{copy, pixelFormatOf(chipCode)} {}

  GLint id;
  TextureFormat code;
  GlDDrawTexFormat surface;
};

// The copy procedure in each row must write texels of the size that the row's chip code implies. A
// storage id without a row cannot go on the chip.
constexpr ChipFormat kChipFormats[] = {
    {kTexFormatBGRA8, kTextureFormatA8R8G8B8, __glZelCopyActiveTexel<GLuint>},
    {kTexFormatLuminance8, kTextureFormatA8R8G8B8, __glZelCopyActiveLuminance8},
    {kTexFormatLuminanceAlpha8, kTextureFormatA8R8G8B8, __glZelCopyActiveLuminanceAlpha8},
    {kTexFormatAlpha8, kTextureFormatA8R8G8B8, __glZelCopyActiveAlpha8},
    {kTexFormatIntensity8, kTextureFormatA8R8G8B8, __glZelCopyActiveIntensity8},
    {kTexFormatRGB565, kTextureFormatR5G6B5, __glZelCopyActiveTexel<GLushort>},
    {kTexFormatLuminance5, kTextureFormatR5G6B5, __glZelCopyActiveTexel<GLushort>},
    {kTexFormatARGB4, kTextureFormatA4R4G4B4, __glZelCopyActiveTexel<GLushort>},
    {kTexFormatIntensity4, kTextureFormatA4R4G4B4, __glZelCopyActiveTexel<GLushort>},
    {kTexFormatARGB1555, kTextureFormatA1R5G5B5, __glZelCopyActiveTexel<GLushort>},
    {kTexFormatColorIndex8, kTextureFormatIndex8, __glZelCopyActiveTexel<GLubyte>},
};

const ChipFormat* findChipFormat(GLint id) {
  for (const ChipFormat& format : kChipFormats) {
    if (format.id == id) return &format;
  }
  return nullptr;
}

}  // namespace

// The generic lookup runs first even when its answer is replaced, because it rejects unknown
// formats and supplies the base format. A narrow format wins next; other RGB and RGBA requests,
// GL_RGB8 for one, get 32-bit storage, and the rest keep the generic choice.
const GlTexFormat* __glZelLookupTextureFormat(GLenum internalFormat, GLenum* baseFormat) {
  const GlTexFormat* generic = __glLookupTextureFormat(internalFormat, baseFormat);
  if (!generic) return nullptr;
  if (const GlTexFormat* narrow = narrowStorage(internalFormat)) return narrow;
  switch (*baseFormat) {
    case GL_RGB: return &__glZelTexFormatBGRX8;
    case GL_RGBA: return &__glZelTexFormatBGRA8;
    case GL_COLOR_INDEX: return &__glTexFormatColorIndex8;
    default: return generic;
  }
}

// The answer points into the constant table, so the caller must not free it.
const GlDDrawTexFormat* __glZelLookupDDTextureFormat(GLint id) {
  const ChipFormat* format = findChipFormat(id);
  return format ? &format->surface : nullptr;
}

TextureFormat __glZelLookupHWTextureFormat(GLint id) {
  const ChipFormat* format = findChipFormat(id);
  return format ? format->code : kTextureFormatNone;
}
