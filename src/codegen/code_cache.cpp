// The code caches: a most-recently-used list over fixed slots of executable memory.
#include "codegen/code_cache.h"

#include <atomic>

#include "base/environment.h"
#include "codegen/executable_memory.h"
#include "core/memory.h"

namespace {

// Makes every lookup a miss, in all contexts. Each new context may change it.
std::atomic<bool> disable_cache;

}  // namespace

bool __glDoInitializeCodeCache(GlContext* gc, GlCodeCache* cache, int entryCount, size_t slotSize) {
  disable_cache = environmentNumber("__GL_DISABLE_OG_CACHE", disable_cache) != 0;

  *cache = {allocate<GlCodeCacheEntry>(gc, entryCount), nullptr, allocateExecutable(entryCount * slotSize),
            slotSize};
  if (!cache->entries || !cache->code) return false;

  for (int i = 0; i < entryCount; ++i) {
    GlCodeCacheEntry& entry = cache->entries[i];
    entry.key1 = GlCodeCacheEntry::kFree;
    entry.code = cache->code + i * slotSize;
    entry.next = cache->head;
    cache->head = &entry;
  }
  return true;
}

void releaseCodeCache(GlContext* gc, GlCodeCache* cache) {
  release(gc, cache->entries);
  releaseExecutable(cache->code);
  cache->head = nullptr;
}

bool __glAllocCodeSpace(GlCodeCache* cache, uint32_t key1, uint32_t key2, GlCodeNamespace** data,
                        uint8_t** code) {
  const auto matches = [=](const GlCodeCacheEntry* entry) {
    return entry->key1 == key1 && entry->key2 == key2;
  };
  const bool bypass = disable_cache.load(std::memory_order_relaxed);

  // Free entries follow all the used ones, so the first of them ends the search.
  GlCodeCacheEntry** link = &cache->head;
  while (!bypass && !matches(*link) && (*link)->key1 != GlCodeCacheEntry::kFree && (*link)->next) {
    link = &(*link)->next;
  }

  GlCodeCacheEntry* entry = *link;
  *link = entry->next;
  entry->next = cache->head;
  cache->head = entry;

  const bool hit = !bypass && entry->key1 != GlCodeCacheEntry::kFree && matches(entry);
  entry->key1 = key1;
  entry->key2 = key2;
  if (data) *data = &entry->data;
  *code = entry->code;
  return hit;
}

void abandonCodeSpace(GlCodeCache* cache) {
  GlCodeCacheEntry* entry = cache->head;
  entry->key1 = GlCodeCacheEntry::kFree;

  GlCodeCacheEntry** link = &cache->head;
  *link = entry->next;
  while (*link) link = &(*link)->next;
  *link = entry;
  entry->next = nullptr;
}
