// The life of a name: unknown, reserved by generation, bound to a record, deleted. Only bound ranges have
// a slot for each name, so reserving a million names costs one leaf.
#include "core/names.h"

#include <cstdint>
#include <cstring>
#include <new>

#include "base/convert.h"
#include "base/mutex.h"
#include "base/unaligned.h"
#include "core/command.h"
#include "core/memory.h"
#include "core/name_tree.h"

struct GlNamesArray {
  const GlNamesTypeInfo* kind;
  GLint userCount = 1;
  GlNamesTree tree = {};
  Mutex mutex = {};
};

namespace {

constexpr GLuint kLastName = UINT32_MAX;

// Binding one name of a reserved range gives slots to about this many names around it.
constexpr GLuint kBindingWindow = 16;

// Bounds the copying that one merge can cost.
constexpr GLuint kLargestMergedLeaf = 1024;

bool outOfMemory(GlContext* gc) {
  recordError(gc, GL_OUT_OF_MEMORY);
  return false;
}

GlNamesRecord** newSlots(GlContext* gc, const GlNamesArray* array, GLuint count) {
  auto** slots = allocate<GlNamesRecord*>(gc, count);
  for (GLuint i = 0; slots && i < count; ++i) slots[i] = array->kind->empty;
  return slots;
}

void moveSlots(GlNamesRecord** to, GlNamesRecord* const* from, GLuint count) {
  std::memmove(to, from, count * sizeof *to);
}

void emptySlot(GlContext* gc, const GlNamesArray* array, GlNamesRecord*& slot) {
  if (slot != array->kind->empty) array->kind->dispose(gc, slot);
  slot = array->kind->empty;
}

// Moves `upper` into `lower` if they touch and are alike. Without the memory for it they stay apart.
void mergePair(GlContext* gc, GlNamesTree& tree, GlNamesLeaf* lower, GlNamesLeaf* upper) {
  if (!lower || !upper || lower->last + 1 != upper->first || lower->bound() != upper->bound()) return;
  if (lower->bound()) {
    const GLuint size = lower->size() + upper->size();
    if (size > kLargestMergedLeaf || !reallocate(gc, lower->slots, size)) return;
    moveSlots(lower->slots + lower->size(), upper->slots, upper->size());
  }
  const GLuint last = upper->last;
  tree.erase(gc, upper);
  tree.setLast(lower, last);
}

void mergeWithNeighbours(GlContext* gc, GlNamesTree& tree, GlNamesLeaf* leaf) {
  mergePair(gc, tree, leaf, tree.after(leaf));
  mergePair(gc, tree, tree.find(leaf->first - 1), leaf);
}

struct NameRange {
  GLuint first;
  GLuint last;
};

// The names around `name` that get slots. It leaves no reserved remainder smaller than itself.
NameRange bindingWindow(const GlNamesLeaf* leaf, GLuint name) {
  GLuint first = name - leaf->first < kBindingWindow / 2 ? leaf->first : name - kBindingWindow / 2;
  GLuint last = leaf->last - first < kBindingWindow ? leaf->last : first + kBindingWindow - 1;
  if (first - leaf->first < kBindingWindow) first = leaf->first;
  if (leaf->last - last < kBindingWindow) last = leaf->last;
  return {first, last};
}

// Takes the names out of the leaf, which holds them all. False when that needs a split and memory is
// exhausted.
bool cutOut(GlContext* gc, GlNamesArray* array, GlNamesLeaf* leaf, NameRange cut) {
  GlNamesTree& tree = array->tree;
  const bool keepsLower = cut.first > leaf->first;
  const GLuint upperSize = leaf->last - cut.last;
  if (!keepsLower && upperSize == 0) {
    tree.erase(gc, leaf);
    return true;
  }

  if (!keepsLower) {
    if (leaf->bound()) moveSlots(leaf->slots, &leaf->slot(cut.last + 1), upperSize);
    leaf->first = cut.last + 1;
  } else if (upperSize == 0) {
    tree.setLast(leaf, cut.first - 1);
  } else {
    if (!tree.restock(gc)) return false;
    GlNamesRecord** upperSlots = nullptr;
    if (leaf->bound()) {
      upperSlots = newSlots(gc, array, upperSize);
      if (!upperSlots) return false;
      moveSlots(upperSlots, &leaf->slot(cut.last + 1), upperSize);
    }
    tree.setLast(leaf, cut.first - 1);
    tree.insert(cut.last + 1, cut.last + upperSize, upperSlots);
  }
  // If this fails, the larger array serves as well.
  if (leaf->bound()) reallocate(gc, leaf->slots, leaf->size());
  return true;
}

// Binds a name that is unknown (`reserved` is null) or lies in a reserved leaf.
bool bindInNewLeaf(GlContext* gc, GlNamesArray* array, GlNamesLeaf* reserved, GLuint name,
                   GlNamesRecord* record) {
  const NameRange window = reserved ? bindingWindow(reserved, name) : NameRange{name, name};
  GlNamesRecord** slots = newSlots(gc, array, window.last - window.first + 1);
  if (!slots) return outOfMemory(gc);
  slots[name - window.first] = record;

  // This cannot fail, since the stock is full and a reserved leaf has no slots to copy.
  if (reserved) cutOut(gc, array, reserved, window);
  mergeWithNeighbours(gc, array->tree, array->tree.insert(window.first, window.last, slots));
  return true;
}

// Reserves `count` names in the gap between two leaves, either of which may be missing, by growing a
// reserved one where that is possible.
GLuint reserveBetween(GlContext* gc, GlNamesTree& tree, GlNamesLeaf* lower, GlNamesLeaf* upper,
                      GLuint count) {
  const GLuint first = lower ? lower->last + 1 : 1;
  if (lower && !lower->bound()) {
    tree.setLast(lower, lower->last + count);
    mergePair(gc, tree, lower, upper);
    return first;
  }
  if (upper && !upper->bound()) return upper->first -= count;
  tree.insert(first, first + count - 1);
  return first;
}

template <class Integer>
GLuint nativeName(const void* names, GLsizei i, GLuint base) {
  return base + static_cast<GLuint>(loadUnaligned<Integer>(static_cast<const Integer*>(names) + i));
}

template <int kBytes>
GLuint bigEndianName(const void* names, GLsizei i, GLuint base) {
  const GLubyte* bytes = static_cast<const GLubyte*>(names) + i * kBytes;
  GLuint offset = 0;
  for (int byte = 0; byte < kBytes; ++byte) offset = offset << 8 | bytes[byte];
  return base + offset;
}

GLuint floatName(const void* names, GLsizei i, GLuint base) {
  const double offset = loadUnaligned<GLfloat>(static_cast<const GLfloat*>(names) + i);
  return wrapToUint(roundToFloat(static_cast<GLfloat>(base)) + offset);
}

// Indexed by type - GL_BYTE.
constexpr GLuint (*kNameReaders[])(const void*, GLsizei, GLuint) = {
    nativeName<GLbyte>, nativeName<GLubyte>, nativeName<GLshort>, nativeName<GLushort>, nativeName<GLint>,
    nativeName<GLuint>, floatName,           bigEndianName<2>,    bigEndianName<3>,     bigEndianName<4>};

GlNamesRecord* retained(GlNamesRecord* record) {
  if (record) __glNamesRetainData(record);
  return record;
}

}  // namespace

GlNamesArray* __glNamesNewArray(GlContext* gc, const GlNamesTypeInfo* kind) {
  void* block = gc->imports.malloc(gc, sizeof(GlNamesArray));
  if (!block) {
    recordError(gc, GL_OUT_OF_MEMORY);
    return nullptr;
  }
  auto* array = new (block) GlNamesArray{kind};
  array->tree.restock(gc);  // Whatever is missing is asked for again before the first change.
  return array;
}

GlNamesArray* __glNamesShareArray(GlNamesArray* array) {
  __atomic_add_fetch(&array->userCount, 1, __ATOMIC_RELAXED);
  return array;
}

void __glNamesFreeArray(GlContext* gc, GlNamesArray* array) {
  if (!array || __atomic_sub_fetch(&array->userCount, 1, __ATOMIC_ACQ_REL) > 0) return;
  while (GlNamesLeaf* leaf = array->tree.atOrAfter(0)) {
    for (GLuint i = 0; leaf->bound() && i < leaf->size(); ++i) emptySlot(gc, array, leaf->slots[i]);
    array->tree.erase(gc, leaf);
  }
  array->tree.freeStock(gc);
  array->~GlNamesArray();
  gc->imports.free(gc, array);
}

bool __glNamesNewData(GlContext* gc, GlNamesArray* array, GLuint name, GlNamesRecord* record) {
  const MutexLock lock(array->mutex);
  GlNamesTree& tree = array->tree;
  GlNamesLeaf* leaf = tree.find(name);
  if (leaf && leaf->bound()) {
    emptySlot(gc, array, leaf->slot(name));
    if (record) leaf->slot(name) = record;
    return true;
  }

  if (!tree.restock(gc)) return outOfMemory(gc);
  if (record) return bindInNewLeaf(gc, array, leaf, name, record);
  if (!leaf) mergeWithNeighbours(gc, tree, tree.insert(name, name));
  return true;
}

GlNamesRecord* __glNamesLockData(GlContext*, GlNamesArray* array, GLuint name) {
  const MutexLock lock(array->mutex);
  const GlNamesLeaf* leaf = array->tree.find(name);
  return leaf && leaf->bound() ? retained(leaf->slot(name)) : nullptr;
}

void __glNamesLockDataList(GlContext*, GlNamesArray* array, GLsizei count, GLenum type, GLuint base,
                           const void* names, GlNamesRecord** records) {
  if (type < GL_BYTE || type > GL_4_BYTES) return;
  const auto readName = kNameReaders[type - GL_BYTE];

  const MutexLock lock(array->mutex);
  const GlNamesLeaf* leaf = nullptr;
  for (GLsizei i = 0; i < count; ++i) {
    const GLuint name = readName(names, i, base);
    // The lists of one call, such as the glyphs of a font, usually share a leaf.
    if (!leaf || !leaf->contains(name)) leaf = array->tree.find(name);
    records[i] = retained(leaf && leaf->bound() ? leaf->slot(name) : array->kind->empty);
  }
}

void __glNamesUnlockDataList(GlContext* gc, GLsizei count, GlNamesRecord* const* records) {
  for (GLsizei i = 0; i < count; ++i) __glNamesUnlockData(gc, records[i]);
}

GLuint __glNamesGenRange(GlContext* gc, GlNamesArray* array, GLuint count) {
  if (count == 0) return 0;
  const MutexLock lock(array->mutex);
  GlNamesTree& tree = array->tree;
  if (!tree.restock(gc)) {
    recordError(gc, GL_OUT_OF_MEMORY);
    return 0;
  }

  GlNamesLeaf* lower = nullptr;
  for (GlNamesLeaf* upper = tree.atOrAfter(0);; lower = upper, upper = tree.after(upper)) {
    const GLuint gap = (upper ? upper->first - 1 : kLastName) - (lower ? lower->last : 0);
    if (gap >= count) return reserveBetween(gc, tree, lower, upper, count);
    if (!upper) return 0;
  }
}

void __glNamesGenNames(GlContext* gc, GlNamesArray* array, GLsizei count, GLuint* names) {
  if (!names || count <= 0) return;
  const GLuint first = __glNamesGenRange(gc, array, count);
  if (first == 0) recordError(gc, GL_OUT_OF_MEMORY);
  for (GLsizei i = 0; i < count; ++i) names[i] = first == 0 ? 0 : first + i;
}

void __glNamesDeleteRange(GlContext* gc, GlNamesArray* array, GLuint first, GLuint count) {
  if (count == 0) return;
  const GLuint last = count - 1 > kLastName - first ? kLastName : first + count - 1;

  const MutexLock lock(array->mutex);
  while (GlNamesLeaf* leaf = array->tree.atOrAfter(first)) {
    if (leaf->first > last) return;
    const NameRange cut = {first > leaf->first ? first : leaf->first, last < leaf->last ? last : leaf->last};
    for (GLuint i = 0; leaf->bound() && i <= cut.last - cut.first; ++i) {
      emptySlot(gc, array, leaf->slot(cut.first + i));
    }
    if (!cutOut(gc, array, leaf, cut)) return recordError(gc, GL_OUT_OF_MEMORY);
  }
}

bool __glNamesIsName(GlContext*, GlNamesArray* array, GLuint name) {
  const MutexLock lock(array->mutex);
  return array->tree.find(name) != nullptr;
}
