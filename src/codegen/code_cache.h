// Keeps generated routines, so that a state seen before costs no new generation. Two words describe the
// state, and a miss takes over the slot that was used least recently.
#pragma once

#include <cstddef>
#include <cstdint>

#include "codegen/name_space.h"

struct GlContext;

struct GlCodeCacheEntry {
  static constexpr uint32_t kFree = UINT32_MAX;  // As key1.

  uint32_t key1, key2;
  uint8_t* code;
  GlCodeCacheEntry* next;  // Less recently used.
  GlCodeNamespace data;    // Where the routine keeps its variables.
};

struct GlCodeCache {
  GlCodeCacheEntry* entries;
  GlCodeCacheEntry* head;
  uint8_t* code;
  size_t slotSize;
};

// False when memory ran out. The release accepts what was built so far.
bool __glDoInitializeCodeCache(GlContext* gc, GlCodeCache* cache, int entryCount, size_t slotSize);
void releaseCodeCache(GlContext* gc, GlCodeCache* cache);

// Finds the slot for a state, or assigns one. True when it holds that state's routine already; otherwise
// the caller generates it now. `data` may be null.
bool __glAllocCodeSpace(GlCodeCache* cache, uint32_t key1, uint32_t key2, GlCodeNamespace** data,
                        uint8_t** code);

// After a generation that failed: the slot just assigned holds nothing.
void abandonCodeSpace(GlCodeCache* cache);
