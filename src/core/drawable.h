// A window or bitmap as the core sees it: five buffers, the visible rectangles, and a lock. The
// window-system layer owns these records and fills in their procedures.
#pragma once

#include <GL/gl.h>

#include <cstddef>
#include <cstdint>

#include "core/modes.h"

struct GlContext;
struct GlDrawablePrivate;
struct WglDrawableMutex;
struct WglDrawablePrivate;

enum GlBufferBits : GLuint {
  kFrontBufferBit = 0x01,
  kBackBufferBit = 0x04,
  kAccumBufferBit = 0x10,
  kDepthBufferBit = 0x20,
  kStencilBufferBit = 0x40,
};

// x1 and y1 are exclusive.
struct GlRect {
  GLint x0, y0, x1, y1;

  bool empty() const { return x0 >= x1 || y0 >= y1; }
  bool contains(GLint x, GLint y) const { return x >= x0 && x < x1 && y >= y0 && y < y1; }
  GlRect movedBy(GLint dx, GLint dy) const { return {x0 + dx, y0 + dy, x1 + dx, y1 + dy}; }
  GlRect intersection(const GlRect& r) const {
    return {x0 > r.x0 ? x0 : r.x0, y0 > r.y0 ? y0 : r.y0, x1 < r.x1 ? x1 : r.x1, y1 < r.y1 ? y1 : r.y1};
  }
  bool operator==(const GlRect&) const = default;
};

enum GlBufferUpdate : GLuint {
  kBufferUpdateFailed = 0,
  kBufferUpdated = 0x01,
  kBufferFellBack = 0x10,  // It is plain memory now.
};

struct GlDrawableBuffer;
using GlDrawableBufferProc = void (*)(GlDrawableBuffer* buffer, GlDrawablePrivate* drawable);
using GlFallbackInitProc = void (*)(GlDrawableBuffer* buffer, GlDrawablePrivate* drawable, GLint elementBits);

struct GlDrawableBuffer {
  GLint width, height;  // In elements. A window's front buffer is the whole screen.
  GLint elementBits;
  uintptr_t base;  // Of element (0, 0). An integer, since off screen it lies outside the surface.
  GLuint size;     // Bytes allocated, for plain memory.
  GLint elementSize;
  GLint elementShift;  // floor(log2(elementSize))
  GLint outerWidth;    // Elements from row to row...
  GLint pitch;         // ...and bytes.
  void* handle;        // The surface or the memory block.

  GlBufferUpdate (*update)(GlDrawableBuffer* buffer, GLint x, GLint y, GLint width, GLint height,
                           GlDrawablePrivate* drawable, GLuint bufferBit);
  GlDrawableBufferProc lock, unlock;  // Either may be null, and so may fill and free.
  void (*fill)(GlDrawableBuffer* buffer, GlDrawablePrivate* drawable, GLuint value, GLint x, GLint y,
               GLint width, GLint height);
  GlDrawableBufferProc free;
  void* bufferPrivate;

  GlDrawableBufferProc coreFree;  // Frees coreData.
  void* coreData;

  void (*init)(GlDrawableBuffer* buffer, GlDrawablePrivate* drawable, GLint elementBits,
               GlFallbackInitProc fallbackInit);
  GlFallbackInitProc fallbackInit;
};

struct GlDrawablePrivate {
  GlContextModes* modes;

  // Buffers start at an aligned screen position. The offset is the client area's corner within them,
  // and the origin of the core's window coordinates.
  GLint bufferWidth, bufferHeight;
  GLint bufferX, bufferY;
  GLint offsetX, offsetY;
  GLint alignX, alignY;
  bool topDown;           // Rows run from the window's top.
  GLuint changedBuffers;  // GlBufferBits of the buffers that have not fallen back to plain memory.

  GlDrawableBuffer front, back, accum, depth, stencil;

  // What is visible of the core's clip rectangle, relative to the client area's corner.
  GLint clipCount;
  GlRect* clipRects;

  WglDrawableMutex* mutex;

  void* (*malloc)(size_t bytes);
  void* (*calloc)(size_t count, size_t size);
  void* (*realloc)(void* block, size_t bytes);
  void (*free)(void* block);
  bool (*addSwapHintRect)(GlDrawablePrivate* drawable, GLint x, GLint y, GLint width, GLint height);
  void (*setCoreClipRect)(GlDrawablePrivate* drawable, GLint x, GLint y, GLint width, GLint height);
  void (*updateClipList)(GlDrawablePrivate* drawable);
  bool (*drawableUpdate)(GlDrawablePrivate* drawable);
  void (*drawableGetSize)(GlDrawablePrivate* drawable, GLint* x, GLint* y, GLint* width, GLint* height);

  // Recursive. Taking it delivers the notifications that are pending for the context.
  void (*lock)(GlDrawablePrivate* drawable, GlContext* gc);
  void (*unlock)(GlDrawablePrivate* drawable);

  WglDrawablePrivate* owner;
  void (*freePrivate)(GlDrawablePrivate* drawable);  // Frees what the core keeps with the buffers.
  void* corePrivate;
};
