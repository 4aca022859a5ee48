// Typed allocation through a context's import record. Blocks come zero-filled, and any may be refused.
#pragma once

#include <type_traits>

#include "base/checked_size.h"
#include "core/context.h"

// Null when memory ran out, when the size overflowed, and for a count of zero.
template <class T>
T* allocate(GlContext* gc, CheckedSize count = 1) {
  static_assert(std::is_trivially_destructible_v<T>);
  const CheckedSize bytes = count * sizeof(T);
  return bytes.valid() ? static_cast<T*>(gc->imports.malloc(gc, bytes.value())) : nullptr;
}

// `block` may be null, and on failure stays as it was. The count must not be zero.
template <class T>
bool reallocate(GlContext* gc, T*& block, CheckedSize count) {
  const CheckedSize bytes = count * sizeof(T);
  if (!bytes.valid()) return false;
  void* moved = block ? gc->imports.realloc(gc, block, bytes.value()) : gc->imports.malloc(gc, bytes.value());
  if (moved) block = static_cast<T*>(moved);
  return moved != nullptr;
}

template <class T>
void release(GlContext* gc, T*& block) {
  gc->imports.free(gc, block);
  block = nullptr;
}

// An array that lives until the end of its scope.
template <class T>
class ScratchArray {
 public:
  ScratchArray(GlContext* gc, CheckedSize count) : gc_(gc), items_(allocate<T>(gc, count)) {}
  ScratchArray(const ScratchArray&) = delete;
  ~ScratchArray() { release(gc_, items_); }

  explicit operator bool() const { return items_ != nullptr; }
  T* data() const { return items_; }
  T& operator[](size_t index) const { return items_[index]; }

 private:
  GlContext* gc_;
  T* items_;
};
