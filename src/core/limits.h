// The implementation's limits, and the constants of its coordinate and colour conventions.
#pragma once

#include <GL/gl.h>

#include <array>

#include "base/convert.h"

inline constexpr GLint kPrimitiveModeCount = GL_POLYGON + 1;
inline constexpr GLint kMaxLights = 8;
inline constexpr GLint kMaxClipPlanes = 6;
inline constexpr GLint kMaxViewportSize = 2048;
inline constexpr GLint kSubpixelBits = 3;
inline constexpr GLint kMaxTextureLevels = 12;
inline constexpr GLint kMaxTextureSize = 1 << (kMaxTextureLevels - 1);
inline constexpr GLint kMaxListNesting = 64;
inline constexpr GLint kMaxEvalOrder = 30;
inline constexpr GLint kMaxPixelMapSize = 65536;
inline constexpr GLint kMaxAttribStackDepth = 16;
inline constexpr GLint kMaxClientAttribStackDepth = 16;
inline constexpr GLint kMaxNameStackDepth = 128;
inline constexpr GLint kMaxModelViewStackDepth = 32;
inline constexpr GLint kMaxProjectionStackDepth = 2;
inline constexpr GLint kMaxTextureStackDepth = 10;

// The sizes of antialiased points, and the widths of antialiased lines.
inline constexpr GLfloat kMinSmoothSize = 0.5f;
inline constexpr GLfloat kMaxSmoothSize = 10.0f;
inline constexpr GLfloat kSmoothSizeGranularity = 0.125f;

// Added to window x and y. It keeps them positive, and between 4096 and 8192 all floats share one
// exponent, so their bits are fixed-point numbers.
inline constexpr GLint kWindowBias = 6144;
inline constexpr GLfloat kWindowEpsilon = 0x1p-11f;  // One float step there.
static_assert(floatFromBits(floatBits(kWindowBias) + 1) == kWindowBias + kWindowEpsilon);

// Full intensity in the geometry pipeline, on every visual. Rasterizers rescale to the buffer.
inline constexpr GLfloat kColorScale = 255.0f;

// For integer components. The 32-bit maximum is a little short, so that 1.0 converts without overflow.
inline constexpr GLfloat kByteMax = 255.0f;
inline constexpr GLfloat kShortMax = 65535.0f;
inline constexpr GLfloat kUintMax = 4294964992.0f;
inline constexpr GLfloat kInverseByteMax = floatFromBits(0x3B808081);
inline constexpr GLfloat kInverseShortMax = floatFromBits(0x37800080);
inline constexpr GLfloat kInverseUintMax = floatFromBits(0x2F800005);

inline constexpr std::array<GLfloat, 256> kByteToFloat = [] {
  std::array<GLfloat, 256> table{};
  for (int i = 0; i < 256; ++i) table[i] = static_cast<GLfloat>(i) * kInverseByteMax;
  return table;
}();
