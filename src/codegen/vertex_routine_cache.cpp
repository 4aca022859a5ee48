// Lookup and eviction in the cache of vertex routines.
#include "codegen/vertex_routine_cache.h"

#include "core/context.h"

namespace {

bool isInstalled(const GlContext* gc, const uint8_t* code) {
  const auto routine = reinterpret_cast<GlCompileProc>(reinterpret_cast<uintptr_t>(code));
  for (GlCompileProc installed : gc->vertexCache.compile) {
    if (installed == routine) return true;
  }
  return routine == gc->vertexArray.generatedCompile;
}

// Random eviction does not thrash on a frame that cycles through more states than there are slots. The
// sequence is our own because the C library's belongs to the application.
int drawSlot(GlVcacheRoutineCache& cache) {
  cache.random = cache.random * 1664525 + 1013904223;
  return (cache.random >> 16) % kVertexRoutineCount;
}

}  // namespace

int gimme_space(GlContext* gc, const GlVcacheKey& key, bool* hit) {
  GlVcacheRoutineCache& cache = gc->code.vertexRoutines;
  *hit = true;
  if (cache.keys[cache.recent] == key) return cache.recent;
  for (int slot = 0; slot < kVertexRoutineCount; ++slot) {
    if (cache.keys[slot] == key) return cache.recent = slot;
  }

  *hit = false;
  do {
    cache.recent = drawSlot(cache);
  } while (isInstalled(gc, cache.routine(cache.recent)));
  cache.keys[cache.recent] = key;
  return cache.recent;
}
