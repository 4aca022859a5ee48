// The vertex cache, the usual way in for immediate-mode vertices. glVertex only stores a record; a batch
// of them is then compiled in place and drawn by the vertex arrays' machinery.
#pragma once

#include <GL/gl.h>

#include "geometry/vertex_array.h"

struct GlContext;
struct GlPackedPrimitive;
struct GlVertex;

// Why the cache is being emptied.
enum class GlFlushKind { kEnd, kFull };

using GlPackedPrimitiveProc = void (*)(GlContext* gc, const GlPackedPrimitive* primitive);

// The sizes among a primitive's vertices.
enum GlVertexSizeBits : GLuint { kSawSize2 = 0x1, kSawSize3 = 0x2, kSawSize4 = 0x4 };

struct GlVertexCacheState {
  bool enabled;

  GlVertex* buffer;  // The vertex arrays' buffer.
  GLint count;
  GLint limit;  // kVertexBatchSize between glBegin and glEnd, otherwise 0.
  GLenum mode;
  GLuint sizeMask;

  // The leading vertices that were lit ahead of a material change. While there are any, generated code
  // must not light the batch.
  GLint validatedUpTo;

  void (*save)(GlContext* gc, GlVertex* v);  // Copies the current attributes that the state needs.
  GlPackedPrimitiveProc listProc;            // Does the same for a display list's packed primitive.
  GlCompileProc compile[3];                  // For 2, 3 and 4 components.
};

void __glInitVertexCacheState(GlContext* gc);

// Draws the cached vertices. Whoever adds one to a full cache calls this with kFull first, which keeps
// those that the primitive still needs.
void __glProcessVertexCacheLock(GlContext* gc, GlFlushKind kind);

void APIENTRY __glim_VertexCacheBegin(GLenum mode);
void APIENTRY __glim_VertexCacheEnd();
