// The description of a visual, as derived from a pixel format.
#pragma once

#include <GL/gl.h>

#include "base/convert.h"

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

  // Every stencil value, mask and reference is kept within this.
  GLushort stencilMaximum() const { return static_cast<GLushort>(lowBitsMask(stencilBits)); }
};

static_assert(sizeof(GlContextModes) == 84);
