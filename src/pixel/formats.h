// The formats and types of pixel data: their sizes, which of them go together, and the codes for the
// texel layouts that GL has no name for.
#pragma once

#include <GL/gl.h>

inline constexpr GLint kByteBits = 8;

// Two components, red and alpha: how luminance-alpha textures are stored.
inline constexpr GLenum kFormatRedAlpha = 1;

// 16-bit texels, fields named from the top bit down.
inline constexpr GLenum kTypeRgb565 = 0;
inline constexpr GLenum kTypeXrgb1555 = 1;
inline constexpr GLenum kTypeArgb1555 = 2;
inline constexpr GLenum kTypeArgb4444 = 3;

constexpr bool isTexelType(GLenum type) { return type <= kTypeArgb4444; }

// One element holds a whole pixel.
constexpr bool isPackedType(GLenum type) {
  return isTexelType(type) || (type >= GL_UNSIGNED_BYTE_3_3_2_EXT && type <= GL_UNSIGNED_INT_10_10_10_2_EXT);
}

constexpr bool isIndexFormat(GLenum format) { return format == GL_COLOR_INDEX || format == GL_STENCIL_INDEX; }

// The colour formats that an application may name.
constexpr bool isColorFormat(GLenum format) {
  return (format >= GL_RED && format <= GL_LUMINANCE_ALPHA) || format == GL_ABGR_EXT ||
         format == GL_BGR_EXT || format == GL_BGRA_EXT;
}

constexpr GLint componentsOfFormat(GLenum format) {
  switch (format) {
    case GL_LUMINANCE_ALPHA:
    case kFormatRedAlpha: return 2;
    case GL_RGB:
    case GL_BGR_EXT: return 3;
    case GL_RGBA:
    case GL_ABGR_EXT:
    case GL_BGRA_EXT: return 4;
    default: return 1;
  }
}

constexpr GLint __glElementsPerGroup(GLenum format, GLenum type) {
  return isPackedType(type) ? 1 : componentsOfFormat(format);
}

// 0 for an unknown type.
constexpr GLint __glBytesPerElement(GLenum type) {
  switch (type) {
    case GL_BYTE:
    case GL_UNSIGNED_BYTE:
    case GL_BITMAP:
    case GL_UNSIGNED_BYTE_3_3_2_EXT: return 1;
    case GL_SHORT:
    case GL_UNSIGNED_SHORT:
    case GL_UNSIGNED_SHORT_4_4_4_4_EXT:
    case GL_UNSIGNED_SHORT_5_5_5_1_EXT: return 2;
    case GL_INT:
    case GL_UNSIGNED_INT:
    case GL_FLOAT:
    case GL_UNSIGNED_INT_8_8_8_8_EXT:
    case GL_UNSIGNED_INT_10_10_10_2_EXT: return 4;
    default: return isTexelType(type) ? 2 : 0;
  }
}

// The error for an application's image of this type and format, or GL_NO_ERROR. The format itself is
// not judged.
constexpr GLenum pixelTypeError(GLenum format, GLenum type) {
  if (type >= GL_BYTE && type <= GL_FLOAT) return GL_NO_ERROR;
  if (type == GL_BITMAP) return isIndexFormat(format) ? GL_NO_ERROR : GL_INVALID_ENUM;
  if (!isPackedType(type) || isTexelType(type)) return GL_INVALID_ENUM;
  const GLint fields = type == GL_UNSIGNED_BYTE_3_3_2_EXT ? 3 : 4;
  return componentsOfFormat(format) == fields ? GL_NO_ERROR : GL_INVALID_OPERATION;
}
