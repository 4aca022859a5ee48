// The records of the generic storage formats, and which of them holds each internal format.
#include "texture/texture_formats.h"

#include "texture/texel_layout.h"

// The bits are red, green, blue, alpha, luminance, intensity and index.
constexpr GlTexFormat __glTexFormatLuminance8 =
    describeTexFormat<LayoutL8>(kTexFormatLuminance8, {0, 0, 0, 0, 8, 0}, GL_RED);
// Luminance is taken from red, so the storage format names red where the layout names luminance.
// The layout decides how a texel is read back.
constexpr GlTexFormat __glTexFormatLuminanceAlpha8 =
    describeTexFormat<LayoutLA8>(kTexFormatLuminanceAlpha8, {0, 0, 0, 8, 8, 0}, kFormatRedAlpha);
constexpr GlTexFormat __glTexFormatRGB8 =
    describeTexFormat<LayoutRGB8>(kTexFormatRGB8, {8, 8, 8, 0, 0, 0}, GL_RGB);
// The packed type is given twice, once inside the layout and once as the storage type. The two
// must agree, and the compiler does not check that they do.
constexpr GlTexFormat __glTexFormatRGB332 =
    describeTexFormat<LayoutRGB332>(kTexFormatRGB332, {3, 3, 2, 0, 0, 0}, GL_RGB, GL_UNSIGNED_BYTE_3_3_2_EXT);
// The layout has no alpha component, so texels decode as opaque whatever the spare bit holds.
constexpr GlTexFormat __glTexFormatXRGB1555 =
    describeTexFormat<LayoutXRGB1555>(kTexFormatXRGB1555, {5, 5, 5, 0, 0, 0}, GL_RGB, kTypeXrgb1555);
constexpr GlTexFormat __glTexFormatRGB565 =
    describeTexFormat<LayoutRGB565>(kTexFormatRGB565, {5, 6, 5, 0, 0, 0}, GL_RGB, kTypeRgb565);
constexpr GlTexFormat __glTexFormatRGBA8 =
    describeTexFormat<LayoutRGBA8>(kTexFormatRGBA8, {8, 8, 8, 8, 0, 0}, GL_RGBA);
constexpr GlTexFormat __glTexFormatRGBA4 = describeTexFormat<LayoutRGBA4>(
    kTexFormatRGBA4, {4, 4, 4, 4, 0, 0}, GL_RGBA, GL_UNSIGNED_SHORT_4_4_4_4_EXT);
constexpr GlTexFormat __glTexFormatARGB4 =
    describeTexFormat<LayoutARGB4>(kTexFormatARGB4, {4, 4, 4, 4, 0, 0}, GL_RGBA, kTypeArgb4444);
constexpr GlTexFormat __glTexFormatRGBA5551 = describeTexFormat<LayoutRGBA5551>(
    kTexFormatRGBA5551, {5, 5, 5, 1, 0, 0}, GL_RGBA, GL_UNSIGNED_SHORT_5_5_5_1_EXT);
constexpr GlTexFormat __glTexFormatARGB1555 =
    describeTexFormat<LayoutARGB1555>(kTexFormatARGB1555, {5, 5, 5, 1, 0, 0}, GL_RGBA, kTypeArgb1555);
constexpr GlTexFormat __glTexFormatAlpha8 =
    describeTexFormat<LayoutA8>(kTexFormatAlpha8, {0, 0, 0, 8, 0, 0}, GL_ALPHA);
// Stored as a single red byte. The 8 stands in the sixth place, intensity, not in the fifth, which
// is luminance.
constexpr GlTexFormat __glTexFormatIntensity8 =
    describeTexFormat<LayoutI8>(kTexFormatIntensity8, {0, 0, 0, 0, 0, 8}, GL_RED);
// The only records besides the next that fill the seventh place; elsewhere it is omitted and so is
// zero.
constexpr GlTexFormat __glTexFormatColorIndex8 =
    describeTexFormat<LayoutCI8>(kTexFormatColorIndex8, {0, 0, 0, 0, 0, 0, 8}, GL_COLOR_INDEX);
constexpr GlTexFormat __glTexFormatColorIndex16 = describeTexFormat<LayoutCI16>(
    kTexFormatColorIndex16, {0, 0, 0, 0, 0, 0, 16}, GL_COLOR_INDEX, GL_UNSIGNED_SHORT);

namespace {

// Internal formats that share a base format and a storage record. The sized names are an inclusive
// range, which relies on OpenGL numbering them consecutively.
struct FormatFamily {
  GLenum baseFormat;
  GLenum componentCount;  // OpenGL 1.0's name for it, or the base format again.
  GLenum firstSized, lastSized;
  const GlTexFormat* format;
};

// Each family leads to a record with one byte a component, even for GL_R3_G3_B2, and paletteTexel
// relies on that. GL_RGB needs two rows because the value of GL_R3_G3_B2 lies far from the other
// sized names.
constexpr FormatFamily kColorFamilies[] = {
    {GL_LUMINANCE, 1, GL_LUMINANCE4, GL_LUMINANCE16, &__glTexFormatLuminance8},
    {GL_LUMINANCE_ALPHA, 2, GL_LUMINANCE4_ALPHA4, GL_LUMINANCE16_ALPHA16, &__glTexFormatLuminanceAlpha8},
    {GL_RGB, 3, GL_RGB4, GL_RGB16, &__glTexFormatRGB8},
    {GL_RGB, 3, GL_R3_G3_B2, GL_R3_G3_B2, &__glTexFormatRGB8},
    {GL_RGBA, 4, GL_RGBA2, GL_RGBA16, &__glTexFormatRGBA8},
    {GL_ALPHA, GL_ALPHA, GL_ALPHA4, GL_ALPHA16, &__glTexFormatAlpha8},
    {GL_INTENSITY, GL_INTENSITY, GL_INTENSITY4, GL_INTENSITY16, &__glTexFormatIntensity8},
};

}  // namespace

// Writes baseFormat only on success, so callers must test the result before reading it.
const GlTexFormat* __glLookupTextureFormat(GLenum internalFormat, GLenum* baseFormat) {
  if (internalFormat >= GL_COLOR_INDEX1_EXT && internalFormat <= GL_COLOR_INDEX16_EXT) {
    *baseFormat = GL_COLOR_INDEX;
    // Indices of 1, 2, 4 and 8 bits take a byte each; 12 and 16 bits take two.
    return internalFormat <= GL_COLOR_INDEX8_EXT ? &__glTexFormatColorIndex8 : &__glTexFormatColorIndex16;
  }
  for (const FormatFamily& family : kColorFamilies) {
    const bool sized = internalFormat >= family.firstSized && internalFormat <= family.lastSized;
    // A match may come from any of three names: GL_RGB5 falls in a sized range, GL_RGB is a base
    // format, and 3 is a component count. All of them end at the 8-bit GL_RGB record.
    if (!sized && internalFormat != family.baseFormat && internalFormat != family.componentCount) continue;
    *baseFormat = family.baseFormat;
    return family.format;
  }
  return nullptr;
}

GlTexel paletteTexel(const GlColorTable& palette, GLuint index) {
  // A context that shares the texture may have emptied the palette since this one validated.
  if (palette.width == 0) return {0, 0, 0, UINT8_MAX};
  // The mask wraps the index because the width is a power of two: with 16 GL_RGB entries, index 18
  // becomes 2, which is 6 bytes in. A width of 0 would make the mask all ones, so it must be dealt
  // with first.
  const GLubyte* entry = palette.data + (index & (palette.width - 1)) * palette.components;
  // Entries have a byte for each component, so the 8-bit layouts decode them. Their decode ignores
  // the texture argument, which is why null will do.
  switch (palette.baseFormat) {
    case GL_ALPHA: return LayoutA8::decode(nullptr, entry);
    case GL_LUMINANCE: return LayoutL8::decode(nullptr, entry);
    case GL_LUMINANCE_ALPHA: return LayoutLA8::decode(nullptr, entry);
    case GL_INTENSITY: return LayoutI8::decode(nullptr, entry);
    case GL_RGB: return LayoutRGB8::decode(nullptr, entry);
    // What remains is GL_RGBA, as palettes are refused a base format of GL_COLOR_INDEX.
    default: return LayoutRGBA8::decode(nullptr, entry);
  }
}
