// A context's records for the four kinds of buffer: the pixel format's constants, and the procedures
// that validation picked. Coordinates are biased window coordinates throughout.
#pragma once

#include <GL/gl.h>

#include <cstdint>

#include "core/drawable.h"
#include "core/limits.h"
#include "fastraster/framebuffer_type.h"
#include "geometry/vertex.h"

struct GlColorBuffer;
struct GlContext;
struct GlFragment;

struct GlBufferHeader {
  GlContext* gc;  // Like drawableBuffer, null while the context is not current.
  GlDrawableBuffer* drawableBuffer;

  // resize and free may be null.
  bool (*resize)(GlBufferHeader* buffer, GLint x, GLint y, GLint width, GLint height, GLuint bufferBit);
  bool (*makeCurrent)(GlBufferHeader* buffer, GlDrawableBuffer* drawableBuffer, GlContext* gc);
  void (*loseCurrent)(GlBufferHeader* buffer, GlContext* gc);
  void (*free)(GlBufferHeader* buffer, GlContext* gc);

  // In bytes, modulo 2^32.
  uintptr_t distance(GLuint dx, GLuint dy) const {
    return dy * drawableBuffer->pitch + dx * drawableBuffer->elementSize;
  }

  // An integer, since clipped spans and lines start outside the buffer.
  uintptr_t address(GLint x, GLint y) const {
    return drawableBuffer->base + distance(GLuint(x) - kWindowBias, GLuint(y) - kWindowBias);
  }

  // Of a pixel that lies inside.
  GLubyte* element(GLint x, GLint y) const { return reinterpret_cast<GLubyte*>(address(x, y)); }
};

using GlStoreProc = void (*)(GlColorBuffer* buffer, const GlFragment* fragment);

// One stage of the span or line pipeline. A plain stage answers true when it has made a mask of the
// fragments that are left; a stippled one, when none is left.
using GlSpanProc = bool (*)(GlContext* gc);

struct GlAccumCell {
  GLshort r, g, b, a;
};

inline constexpr GLint kAlphaTestTableSize = 256;

struct GlColorBuffer : GlBufferHeader {
  GLuint redMax, greenMax, blueMax;  // In index mode redMax has all the index bits.
  GLint redShift, greenShift, blueShift, alphaShift;
  GlColor scale;         // The maxima as floats. Alpha is 255 when not stored; all are 1 in index mode.
  GlColor inverseScale;  // Kept in the front record.
  GLuint sourceMask;     // The pixel bits that a store takes from the fragment...
  GLuint preservedMask;  // ...and those that it keeps.
  GlFRFBType fbType;

  void (*pick)(GlContext* gc, GlColorBuffer* buffer);
  GlStoreProc store;
  void (*readPixel)(GlColorBuffer* buffer, GLint x, GLint y, GlColor* color);
  void (*readColor)(GlColorBuffer* buffer, GLint x, GLint y, GlColor* color);
  void (*readSpan)(GlColorBuffer* buffer, GLint x, GLint y, GlColor* colors, GLint count);
  void (*returnSpan)(GlColorBuffer* buffer, GLint x, GLint y, const GlAccumCell* row, GLfloat value,
                     GLint count);
  GlSpanProc storeSpan, storeStippledSpan;
  void (*clear)(GlColorBuffer* buffer);
  void (*clearRect)(GlColorBuffer* buffer, GLint x0, GLint y0, GLint x1, GLint y1);

  bool alphaTestTable[kAlphaTestTableSize];  // Whether an alpha passes. Kept in the front record.
};

struct GlDepthBuffer : GlBufferHeader {
  GLuint maximum;                   // Window z = 1 in depth-buffer units.
  GLenum effectiveFunc;             // The GL function, mirrored while the z-count runs inverted.
  GLfloat minResolvableDifference;  // The unit of polygon offset, in depth-buffer units.

  void (*pick)(GlContext* gc, GlDepthBuffer* buffer, GLint index);
  bool (*store)(GlDepthBuffer* buffer, GLint x, GLint y, GLuint z);  // Tests too; true when z passed.
  bool (*storeAlways)(GlDepthBuffer* buffer, GLint x, GLint y, GLuint z);
  GLuint (*fetch)(GlDepthBuffer* buffer, GLint x, GLint y);
  void (*clear)(GlDepthBuffer* buffer);
};

// Any byte may lie in a buffer that was never cleared, so the tables cover them all.
inline constexpr GLint kStencilTableSize = 256;

struct GlStencilBuffer : GlBufferHeader {
  void (*pick)(GlContext* gc, GlStencilBuffer* buffer);
  void (*store)(GlStencilBuffer* buffer, GLint x, GLint y, GLint value);
  GLubyte (*fetch)(GlStencilBuffer* buffer, GLint x, GLint y);
  bool (*test)(GlStencilBuffer* buffer, GLint x, GLint y);
  void (*failOp)(GlStencilBuffer* buffer, GLint x, GLint y);
  void (*depthFailOp)(GlStencilBuffer* buffer, GLint x, GLint y);
  void (*depthPassOp)(GlStencilBuffer* buffer, GLint x, GLint y);
  void (*clear)(GlStencilBuffer* buffer);

  // Indexed by the stored value.
  bool testTable[kStencilTableSize];
  GLubyte failTable[kStencilTableSize];
  GLubyte depthFailTable[kStencilTableSize];
  GLubyte depthPassTable[kStencilTableSize];
};

struct GlAccumBuffer : GlBufferHeader {
  using Operation = void (*)(GlAccumBuffer* buffer, GLfloat value);

  GlColor scale;  // From colour-buffer units to accumulation units.
  GlColor inverseScale;

  void (*clear)(GlAccumBuffer* buffer);
  Operation accumulate, load, returnToColor, mult, add;
};
