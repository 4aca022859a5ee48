// The float constant pool: a chain of tables, each twice the size of the one before.
#include "codegen/constant_pool.h"

#include "core/memory.h"

struct GlConstantPool::Table {
  Table* older;
  float* entries;
};

bool growConstantPool(GlContext* gc) {
  constexpr int kFirstCapacity = 1000;
  GlConstantPool& pool = gc->code.constants;
  const int capacity = pool.newest ? 2 * pool.capacity : kFirstCapacity;
  auto* table = allocate<GlConstantPool::Table>(gc);
  if (!table) return false;
  *table = {pool.newest, allocate<float>(gc, capacity)};
  if (!table->entries) {
    release(gc, table);
    return false;
  }
  pool = {table, 0, capacity};
  return true;
}

const float* poolConstant(GlContext* gc, float value) {
  GlConstantPool& pool = gc->code.constants;
  for (int i = 0; i < pool.count; ++i) {
    if (floatBits(pool.newest->entries[i]) == floatBits(value)) return &pool.newest->entries[i];
  }
  if (pool.count == pool.capacity && !growConstantPool(gc)) return nullptr;

  float* entry = &pool.newest->entries[pool.count++];
  *entry = value;
  return entry;
}

void freeConstantPool(GlContext* gc) {
  GlConstantPool& pool = gc->code.constants;
  while (GlConstantPool::Table* table = pool.newest) {
    pool.newest = table->older;
    release(gc, table->entries);
    release(gc, table);
  }
  pool = {};
}
