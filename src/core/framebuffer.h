// The tie between a context and its drawable: binding the buffer records, following the window's size, and
// the procedures behind the guards of core/locks.h.
#pragma once

#include <GL/gl.h>

struct GlBufferHeader;
struct GlContext;
struct GlDrawableBuffer;
struct GlDrawablePrivate;
struct GlWindow;

void __glInitBuffer(GlBufferHeader* buffer, GlContext* gc);
bool __glMakeCurrentBuffer(GlBufferHeader* buffer, GlDrawableBuffer* drawableBuffer, GlContext* gc);
void __glLoseCurrentBuffer(GlBufferHeader* buffer, GlContext* gc);

// False when a buffer could not be bound; the context is then left without a drawable.
bool __glMakeCurrentBuffers(GlContext* gc);
void __glLoseCurrentBuffers(GlContext* gc);
void __glFreeBufData(GlContext* gc);
void __glFreePrivate(GlDrawablePrivate* drawable);

// False when a buffer could not follow.
bool __glUpdateWindowSize(GlContext* gc);

// Carries the raster position over from the window coordinates of `from` to the context's own.
void __glRebaseRasterPos(GlContext* gc, const GlWindow& from);

// Brings the flag of that name up to date, and asks for validation when it changes.
void __glCheckViewportInsideClipBox(GlContext* gc);

// The applyViewport and applyScissor procedure of a context that draws in software alone.
bool __glGenericApplyViewport(GlContext* gc);

// Whether the pixel at these biased window coordinates is visible.
bool __glTestOwnership(const GlContext* gc, GLint x, GLint y);

void __glLockBuffers(GlContext* gc, GLuint bufferBits);
void __glUnlockBuffers(GlContext* gc, GLuint bufferBits);

// The render locks that the buffer pick chooses from: the general one, and two for one colour buffer.
void __glLockRenderBuffers(GlContext* gc);
void __glUnlockRenderBuffers(GlContext* gc);
void __glLockColorBuffer(GlContext* gc);
void __glUnlockColorBuffer(GlContext* gc);
void __glLockColorBufferDepthBuffer(GlContext* gc);
void __glUnlockColorBufferDepthBuffer(GlContext* gc);
