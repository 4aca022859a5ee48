// The tables that stand in for specular and spot powers. They are slow to build and applications switch
// among a few exponents, so each context keeps those it has built.
#include <cmath>
#include <cstring>

#include "core/command.h"
#include "core/memory.h"

namespace {

// A power below this cannot show in eight bits, even summed over several lights.
constexpr double kSmallestPower = 0.0007;

// From this many tables on, a new one displaces one that nobody uses.
constexpr GLint kCacheSoftLimit = 32;
constexpr GLint kCacheGrowth = 6;

constexpr GLfloat kNoPower[kSpecLUTSize] = {};

// Exponents are not negative, so their bits order as they do, and even a NaN has its place.
GLuint sortKey(GLfloat exponent) { return floatBits(exponent) & ~kFloatSignBit; }

// The first entry that does not come before the exponent.
GLint findPlace(const GlSpecLUTCache& cache, GLfloat exponent) {
  GLint low = 0;
  GLint high = cache.count;
  while (low < high) {
    const GLint middle = (low + high) / 2;
    if (sortKey(cache.entries[middle].exponent) < sortKey(exponent)) {
      low = middle + 1;
    } else {
      high = middle;
    }
  }
  return low;
}

void fillTable(GlSpecLUT* table, GLfloat exponent) {
  constexpr int kSteps = kSpecLUTSize - 1;
  const double threshold = exponent == 0 ? 0 : std::pow(kSmallestPower, 1.0 / exponent);
  table->exponent = exponent;
  table->threshold = static_cast<GLfloat>(threshold);
  table->scale = static_cast<GLfloat>(kSteps / (1 - threshold));

  const double step = (1 - threshold) / kSteps;
  double x = threshold;
  for (GLfloat& entry : table->entries) {
    entry = static_cast<GLfloat>(std::pow(x, double{exponent}));
    x += step;
  }
}

void evictUnusedTable(GlContext* gc) {
  GlSpecLUTCache& cache = gc->light.lutCache;
  for (GLint i = 0; i < cache.count; ++i) {
    if (__atomic_load_n(&cache.entries[i].table->refCount, __ATOMIC_ACQUIRE) != 1) continue;
    __glFreeSpecLUT(gc, cache.entries[i].table);
    --cache.count;
    std::memmove(cache.entries + i, cache.entries + i + 1, (cache.count - i) * sizeof *cache.entries);
    return;
  }
}

// False, with the cache as it was, when memory ran out.
bool makeRoom(GlContext* gc) {
  GlSpecLUTCache& cache = gc->light.lutCache;
  if (cache.count >= kCacheSoftLimit) evictUnusedTable(gc);
  if (cache.count < cache.capacity) return true;
  if (!reallocate(gc, cache.entries, cache.capacity + kCacheGrowth)) return false;
  cache.capacity += kCacheGrowth;
  return true;
}

GlSpecLUT* addTable(GlContext* gc, GLfloat exponent) {
  GlSpecLUT* table = allocate<GlSpecLUT>(gc);
  if (!table || !makeRoom(gc)) {
    release(gc, table);
    __glSetError(GL_OUT_OF_MEMORY);
    return nullptr;
  }
  fillTable(table, exponent);
  table->refCount = 1;

  GlSpecLUTCache& cache = gc->light.lutCache;
  const GLint place = findPlace(cache, exponent);
  std::memmove(cache.entries + place + 1, cache.entries + place,
               (cache.count - place) * sizeof *cache.entries);
  cache.entries[place] = {exponent, table};
  ++cache.count;
  return table;
}

}  // namespace

GlSpecLUT* __glCreateSpecLUT(GlContext* gc, GLfloat exponent) {
  const GlSpecLUTCache& cache = gc->light.lutCache;
  const GLint place = findPlace(cache, exponent);
  const bool found = place < cache.count && sortKey(cache.entries[place].exponent) == sortKey(exponent);
  GlSpecLUT* table = found ? cache.entries[place].table : addTable(gc, exponent);
  __glRetainSpecLUT(table);
  return table;
}

void __glRetainSpecLUT(GlSpecLUT* table) {
  if (table) __atomic_add_fetch(&table->refCount, 1, __ATOMIC_RELAXED);
}

void __glFreeSpecLUT(GlContext* gc, GlSpecLUT* table) {
  if (table && __atomic_sub_fetch(&table->refCount, 1, __ATOMIC_ACQ_REL) == 0) release(gc, table);
}

void __glSetPowerTable(GlContext* gc, GlPowerTable* holder, GlSpecLUT* table) {
  __glFreeSpecLUT(gc, holder->table);
  *holder = table ? GlPowerTable{table->entries, table->threshold, table->scale, table}
                  : GlPowerTable{kNoPower, 0, 0, nullptr};
}

void __glUsePowerTable(GlContext* gc, GlPowerTable* holder, GLfloat exponent) {
  if (holder->table && sortKey(holder->table->exponent) == sortKey(exponent)) return;
  __glSetPowerTable(gc, holder, nullptr);  // First, so that the old table can make way for the new.
  __glSetPowerTable(gc, holder, __glCreateSpecLUT(gc, exponent));
}

void __glFreeLUTCache(GlContext* gc) {
  GlSpecLUTCache& cache = gc->light.lutCache;
  for (GLint i = 0; i < cache.count; ++i) __glFreeSpecLUT(gc, cache.entries[i].table);
  release(gc, cache.entries);
  cache = {};
}
