// The storage formats that the core knows. A device may add its own, and decides which are used.
#pragma once

#include "texture/texture_object.h"

enum GlTexFormatId : GLint {
  kTexFormatLuminance8,
  kTexFormatLuminanceAlpha8,
  kTexFormatRGB8,
  kTexFormatRGB332,
  kTexFormatXRGB1555,
  kTexFormatRGB565,
  kTexFormatRGBA8,
  kTexFormatRGBA4,
  kTexFormatARGB4,
  kTexFormatRGBA5551,
  kTexFormatARGB1555,
  kTexFormatAlpha8,
  kTexFormatIntensity8,
  kTexFormatColorIndex8,
  kTexFormatColorIndex16,
  kGenericTexFormatCount
};

extern const GlTexFormat __glTexFormatLuminance8, __glTexFormatLuminanceAlpha8, __glTexFormatRGB8,
    __glTexFormatRGB332, __glTexFormatXRGB1555, __glTexFormatRGB565, __glTexFormatRGBA8, __glTexFormatRGBA4,
    __glTexFormatARGB4, __glTexFormatRGBA5551, __glTexFormatARGB1555, __glTexFormatAlpha8,
    __glTexFormatIntensity8, __glTexFormatColorIndex8, __glTexFormatColorIndex16;

// Eight bits for every component. Null for an internal format that does not exist.
const GlTexFormat* __glLookupTextureFormat(GLenum internalFormat, GLenum* baseFormat);

// The internal formats 1 to 4, which only glTexImage takes.
constexpr bool isComponentCount(GLenum internalFormat) { return internalFormat >= 1 && internalFormat <= 4; }
