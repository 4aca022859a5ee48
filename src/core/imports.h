// What the core and the window-system layer know of each other: two records at the head of a context.
#pragma once

#include <GL/gl.h>

#include <cstddef>

struct GlContext;
struct GlDispatchTable;
struct GlDrawablePrivate;
struct WglContext;

struct GlImports {
  // Blocks come zero-filled. Null means no memory, or a size of zero.
  void* (*malloc)(GlContext* gc, size_t bytes);
  void* (*calloc)(GlContext* gc, size_t count, size_t size);
  void* (*realloc)(GlContext* gc, void* block, size_t bytes);  // Failure keeps the old block.
  void (*free)(GlContext* gc, void* block);                    // Ignores null.
  void (*warning)(GlContext* gc, const char* text);
  void (*fatal)(GlContext* gc, const char* text);
  GlDrawablePrivate* (*getDrawablePrivate)(GlContext* gc);
  WglContext* wglContext;
};

static_assert(sizeof(GlImports) == 32);

struct GlExports {
  bool (*destroyContext)(GlContext* gc);
  bool (*loseCurrent)(GlContext* gc);
  bool (*makeCurrent)(GlContext* gc);
  bool (*shareContext)(GlContext* gc, GlContext* other);
  bool (*copyContext)(GlContext* destination, const GlContext* source, GLuint mask);

  // Delivered on the context's own thread, when it next takes its drawable's lock.
  bool (*notifySwapBuffers)(GlContext* gc);
  bool (*notifyChangeBufferSize)(GlContext* gc);
  bool (*notifyDestroyBuffers)(GlContext* gc);

  GlDispatchTable* (*dispatchExec)(GlContext* gc);
  void (*beginDispatchOverride)(GlContext* gc);
  void (*endDispatchOverride)(GlContext* gc);
};
