// Memory from the global heap, and the services that the core imports.

#include "icd/memory.h"

#include <windows.h>

#include <cstdlib>
#include <cstring>

#include "base/checked_size.h"
#include "core/context.h"
#include "icd/context_list.h"
#include "icd/drawable.h"
#include "icd/log.h"

// Serves the layer's allocations from the global heap, and lends the same functions to the core
// through the GlImports record. New blocks all come from __wglMalloc, which gives null for a size
// of zero or one that CheckedSize rejects, and they go back through __wglFree. The core's
// callbacks add a context argument, which only __wglImpGetDrawablePrivate uses.
void* __wglMalloc(size_t bytes) {
  return bytes != 0 && CheckedSize(bytes).valid() ? GlobalAlloc(GPTR, bytes) : nullptr;
}

void* __wglCalloc(size_t count, size_t size) { return __wglMalloc((CheckedSize(count) * size).value()); }

void* __wglRealloc(void* block, size_t bytes) {
  if (bytes == 0) {
    __wglFree(block);
    return nullptr;
  }
  // Even a smaller size moves the block, so old pointers into it are stale after success. Both
  // blocks exist during the copy. When the block grows, the bytes past the copied part are zero.
  void* moved = __wglMalloc(bytes);
  if (!moved || !block) return moved;

  const size_t oldBytes = GlobalSize(block);
  std::memcpy(moved, block, oldBytes < bytes ? oldBytes : bytes);
  __wglFree(block);
  return moved;
}

void __wglFree(void* block) {
  if (block) GlobalFree(block);
}

namespace {

void* __wglImpMalloc(GlContext*, size_t bytes) { return __wglMalloc(bytes); }
void* __wglImpCalloc(GlContext*, size_t count, size_t size) { return __wglCalloc(count, size); }
void* __wglImpRealloc(GlContext*, void* block, size_t bytes) { return __wglRealloc(block, bytes); }
void __wglImpFree(GlContext*, void* block) { __wglFree(block); }
void __wglImpWarning(GlContext*, const char* text) { __wglError(text); }

void __wglImpFatal(GlContext*, const char* text) {
  __wglError(text);
  std::abort();
}

GlDrawablePrivate* __wglImpGetDrawablePrivate(GlContext* gc) {
  // Looked up on every call, so the core follows a change of drawable and gets null while none is
  // bound.
  WglDrawablePrivate* drawable = gc->imports.wglContext->drawable;
  return drawable ? &drawable->view : nullptr;
}

}  // namespace

GlImports importsFor(WglContext* owner) {
  return {.malloc = __wglImpMalloc,
          .calloc = __wglImpCalloc,
          .realloc = __wglImpRealloc,
          .free = __wglImpFree,
          .warning = __wglImpWarning,
          .fatal = __wglImpFatal,
          .getDrawablePrivate = __wglImpGetDrawablePrivate,
          .wglContext = owner};
}
