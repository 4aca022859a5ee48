// The depth buffer's three word formats, and the z-count that lets the 24-bit one clear by advancing an
// epoch kept in the top byte of its words.
#pragma once

#include <GL/gl.h>

#include "raster/buffers.h"

// Window z = 1 in depth-buffer units. Both are exact as floats.
inline constexpr GLuint kDepthMaximum16 = 0xFFFF0000;
inline constexpr GLuint kDepthMaximum32 = 0x7FFFFF80;  // Also for 24 bits, and without a depth buffer.

// Belongs to the drawable's depth buffer, so all contexts that draw there share it. Changes only under
// the drawable's lock.
struct GlDepthPrivate {
  GLuint epochBase;
  GLint shift;
  GLuint valueMask;
  GLuint epochStep;  // Zero without a z-count.
  bool fullClearPending;
  bool inverted;  // Words hold 1 - z, and the effective function mirrors the GL function.

  GLuint word(GLuint z) const { return (z >> shift) + epochBase; }
};

void __glInitDepth(GlDepthBuffer* buffer, GlContext* gc);

// Turns the z-count round when its direction is used up, and derives the effective function.
void __glValidateZCount(GlDepthBuffer* buffer);

// The word that a clear writes.
GLuint DepthClearVal(GlDepthBuffer* buffer);

// Of a buffer that is bound to a drawable.
inline GlDepthPrivate& depthPrivate(const GlDepthBuffer& buffer) {
  return *static_cast<GlDepthPrivate*>(buffer.drawableBuffer->coreData);
}

// Whether window z currently stands for 1 - z. Depths that come from the application or go back to it
// must then be mirrored. False without a depth buffer.
bool depthRunsInverted(const GlContext* gc);
