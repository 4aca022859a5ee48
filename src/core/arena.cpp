// The arena's chain of blocks. Allocations come from the last block only, and carry no header.
#include "core/arena.h"

#include "core/memory.h"

struct GlArenaBlock {
  size_t size;
  // Never exceeds size and stays a multiple of kGranule, so the free space can be found by
  // subtraction without wrapping.
  size_t used;
  GLubyte* data;
  GlArenaBlock* next;
};

struct GlArena {
  GlContext* owner;
  GlArenaBlock* first;
  // The end of the chain, so its next is null.
  GlArenaBlock* current;
};

namespace {

constexpr size_t kStandardBlockSize = 256 * 1024;
constexpr size_t kGranule = 8;

GlArenaBlock* NewBlock(GlContext* gc, size_t size) {
  auto* block = allocate<GlArenaBlock>(gc);
  if (!block) return nullptr;
  *block = {size, 0, allocate<GLubyte>(gc, size), nullptr};
  // Data is null when only the second allocation failed; the header is then given back on its own.
  if (block->data) return block;
  release(gc, block);
  return nullptr;
}

void DeleteBlock(GlContext* gc, GlArenaBlock* block) {
  release(gc, block->data);
  release(gc, block);
}

void deleteChain(GlContext* gc, GlArenaBlock* block) {
  while (block) {
    // Read before the block that holds it is released.
    GlArenaBlock* next = block->next;
    DeleteBlock(gc, block);
    block = next;
  }
}

}  // namespace

GlArena* __glNewArena(GlContext* gc) {
  auto* arena = allocate<GlArena>(gc);
  if (!arena) return nullptr;
  GlArenaBlock* block = NewBlock(gc, kStandardBlockSize);
  if (!block) {
    release(gc, arena);
    return nullptr;
  }
  *arena = {gc, block, block};
  return arena;
}

void __glDeleteArena(GlArena* arena) {
  GlContext* gc = arena->owner;
  deleteChain(gc, arena->first);
  release(gc, arena);
}

// Clearing the low bits and adding a granule turns 0 into 8, 13 into 16 and 16 into 24. A sum that
// overflows yields null.
void* __glArenaAlloc(GlArena* arena, size_t bytes) {
  // Always more than was asked for, so that even an empty request has an address of its own.
  const CheckedSize rounded = CheckedSize(bytes & ~(kGranule - 1)) + kGranule;
  if (!rounded.valid()) return nullptr;
  const size_t size = rounded.value();

  GlArenaBlock* block = arena->current;
  if (block->size - block->used < size) {
    // A larger request gets a block of exactly its size. The space left in the old block stays
    // unused until the arena is emptied.
    block = NewBlock(arena->owner, size > kStandardBlockSize ? size : kStandardBlockSize);
    if (!block) return nullptr;
    arena->current->next = block;
    arena->current = block;
  }
  void* storage = block->data + block->used;
  block->used += size;
  return storage;
}

void __glArenaFreeAll(GlArena* arena) {
  GlArenaBlock* first = arena->first;
  // Every pointer handed out before this is dead, including those into the first block.
  deleteChain(arena->owner, first->next);
  first->next = nullptr;
  first->used = 0;
  arena->current = first;
}
