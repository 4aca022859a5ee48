// The pixel layouts that the fast rasterizer tells apart.
#pragma once

#include <GL/gl.h>

struct GlColorBuffer;
struct GlContext;

enum GlFRFBType : GLuint {
  kFBOther = 0,
  kFBColorIndex = 1,
  kFBRGB332 = 2,
  kFBXRGB1555 = 4,
  kFBRGB565 = 5,
  kFBARGB1555 = 6,
  kFBRGB888 = 7,
  kFBXRGB8888 = 10,
  kFBARGB8888 = 13,
};

// Bytes of one pixel, for the types that the fast rasterizer takes.
constexpr int pixelBytesOf(GlFRFBType type) {
  if (type == kFBColorIndex || type == kFBRGB332) return 1;
  if (type == kFBRGB888) return 3;
  return type == kFBXRGB8888 ? 4 : 2;
}

// Records the layout of the context's visual in a colour buffer's fbType.
void __glFRPickFBType(GlContext* gc, GlColorBuffer* buffer);
