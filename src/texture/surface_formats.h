// The pixel formats of texture surfaces, and the procedures that copy a level's texels into them.
// Surface rows are packed whatever pitch DirectDraw reports, because the chip is told only the width.
#pragma once

#include <ddraw.h>

#include "texture/texel_layout.h"

// Copies a rectangle of the level's storage to the same place in its locked surface.
using GlCopyTexelsProc = void (*)(const GlTextureObject* texture, const GlDDrawTextureLevel* level, GLint x,
                                  GLint y, GLint width, GLint height);

struct GlDDrawTexFormat {
  GlCopyTexelsProc copy;
  DDPIXELFORMAT pixelFormat;
};

// The manager's own lookup, which expands every generic format to 32 bits. Null for any other id.
const GlDDrawTexFormat* __glLookupDDrawTextureFormat(GLint id);

// Built in place, since the platform's record is full of unions.
constexpr DDPIXELFORMAT surfacePixelFormat(DWORD flags, DWORD bits, DWORD red, DWORD green, DWORD blue,
                                           DWORD alpha) {
  DDPIXELFORMAT format = {};
  format.dwSize = sizeof format;
  format.dwFlags = flags;
  format.dwRGBBitCount = bits;
  format.dwRBitMask = red;
  format.dwGBitMask = green;
  format.dwBBitMask = blue;
  format.dwRGBAlphaBitMask = alpha;
  return format;
}

constexpr DDPIXELFORMAT argb8PixelFormat(DWORD flags) {
  return surfacePixelFormat(flags, 32, 0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000);
}

inline GLubyte* surfaceTexels(const GlDDrawTextureLevel* level) {
  return reinterpret_cast<GLubyte*>(level->surfaceAddress);
}

// kConvert makes a surface texel of the kStoredBytes that it is pointed at.
template <GLint kStoredBytes, auto kConvert>
void convertTexels(const GlTextureObject* texture, const GlDDrawTextureLevel* level, GLint x, GLint y,
                   GLint width, GLint height) {
  using Texel = decltype(kConvert(texture, level->storage));
  for (GLint row = y; row < y + height; ++row) {
    const GLint first = row * level->width + x;
    const GLubyte* stored = level->storage + first * kStoredBytes;
    RowWriter<Texel> writer(surfaceTexels(level) + first * sizeof(Texel));
    for (GLint i = 0; i < width; ++i) writer.put(kConvert(texture, stored + i * kStoredBytes));
  }
}

template <class Layout>
GLuint argb8Of(const GlTextureObject* texture, const GLubyte* stored) {
  const GlTexel texel = Layout::template decode<Widening::kShift>(texture, stored);
  return GLuint{texel.a} << 24 | texel.r << 16 | texel.g << 8 | texel.b;
}

template <class Layout>
inline constexpr GlCopyTexelsProc kExpandToArgb8 = convertTexels<Layout::kBytes, argb8Of<Layout>>;
