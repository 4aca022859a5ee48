// The description of a visual, as derived from a pixel format.
#pragma once

#include <GL/gl.h>

enum GlDrawableKind : GLuint { kWindowDrawable, kBitmapDrawable };

struct GlContextModes {
  bool rgbMode;
  bool colorIndexMode;
  bool doubleBuffer;
  GLubyte stereo;  // The pixel format's own flag bit.
  bool haveAccum;
  bool haveDepth;
  bool haveStencil;

  GLint redBits, greenBits, blueBits, alphaBits;
  GLuint redMask, greenMask, blueMask, alphaMask;
  GLint rgbBits, indexBits;  // Both are the format's colour bits.
  GLint accumRedBits, accumGreenBits, accumBlueBits, accumAlphaBits;
  GLint depthBits, stencilBits;
  GLuint reserved[2];
  GlDrawableKind drawableKind;  // Meaningful in a drawable's copy only.
};

static_assert(sizeof(GlContextModes) == 84);
