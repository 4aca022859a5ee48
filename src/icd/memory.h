// The window-system layer's memory, and the import record that lends it to the core.
// Blocks come zero-filled from the system's global heap; null means no memory, or a size of zero.
#pragma once

#include <cstddef>
#include <type_traits>

#include "core/imports.h"

void* __wglMalloc(size_t bytes);
void* __wglCalloc(size_t count, size_t size);
void* __wglRealloc(void* block, size_t bytes);  // Failure keeps the old block.
void __wglFree(void* block);                    // Ignores null.

template <class Record>
Record* allocateRecord() {
  static_assert(std::is_trivially_destructible_v<Record>);
  return static_cast<Record*>(__wglMalloc(sizeof(Record)));
}

// The import record for the GL context that `owner` is about to get.
GlImports importsFor(WglContext* owner);
