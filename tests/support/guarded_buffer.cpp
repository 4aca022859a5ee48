/*
 * Wraps a guarded block in a shared pointer whose last owner frees it.
 */
#include "support/guarded_buffer.h"

#include <new>

std::shared_ptr<void> allocateGuarded(size_t bytes, Guard guard) {
  void* block = zelhost::allocateGuardedBlock(bytes, guard);
  if (!block) throw std::bad_alloc();
  return {block, zelhost::freeBlock};
}
