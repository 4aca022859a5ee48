// The arena and the names array, driven directly with an allocator that counts its blocks and can refuse.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <map>
#include <random>
#include <set>
#include <thread>
#include <vector>

#include "core/arena.h"
#include "core/context.h"
#include "core/names.h"

// Never used. Defining it keeps the window-system layer, and a second set of gl* entries, out of this
// program.
uint32_t __wglTLSCXOffset;

namespace {

std::atomic<int> liveBlocks, liveRecords;
int refusalPercent;
std::minstd_rand refusals;

bool refuses() { return refusalPercent > 0 && int(refusals() % 100) < refusalPercent; }

class AllocationTest : public testing::Test {
 protected:
  AllocationTest() {
    refusalPercent = 0;
    gc->imports.malloc = [](GlContext*, size_t bytes) -> void* {
      if (refuses()) return nullptr;
      ++liveBlocks;
      return std::calloc(1, bytes);
    };
    gc->imports.realloc = [](GlContext*, void* block, size_t bytes) {
      return refuses() ? nullptr : std::realloc(block, bytes);
    };
    gc->imports.free = [](GlContext*, void* block) {
      if (block) --liveBlocks;
      std::free(block);
    };
  }

  ~AllocationTest() override {
    std::free(gc);
    EXPECT_EQ(liveBlocks.exchange(0), 0);
    EXPECT_EQ(liveRecords.exchange(0), 0);
  }

  GlContext* const gc = static_cast<GlContext*>(std::calloc(1, sizeof(GlContext)));
};

using ArenaTest = AllocationTest;

TEST_F(ArenaTest, GrowsByBlocksAndStartsOverAfterFreeAll) {
  GlArena* arena = __glNewArena(gc);
  const auto take = [&](size_t bytes) { return static_cast<char*>(__glArenaAlloc(arena, bytes)); };
  char* const start = take(0);
  EXPECT_EQ(take(8) - start, 8);
  EXPECT_EQ(take(13) - start, 24);

  refusalPercent = 100;
  EXPECT_EQ(take(256 * 1024 - 40), nullptr);
  EXPECT_EQ(take(256 * 1024 - 41) - start, 40) << "what is left of the block is still usable";
  refusalPercent = 0;
  EXPECT_EQ(take(SIZE_MAX - 3), nullptr);

  const int blocksOfAnEmptyArena = liveBlocks;
  std::memset(take(300'000), 1, 300'000);
  std::memset(take(100), 1, 100);
  __glArenaFreeAll(arena);
  EXPECT_EQ(liveBlocks, blocksOfAnEmptyArena);
  EXPECT_EQ(take(1), start);
  __glDeleteArena(arena);
}

GlNamesRecord emptyRecord = {1, [](GlContext*, GlNamesRecord*) {}};
constexpr GlNamesTypeInfo kKind = {&emptyRecord, __glNamesUnlockData};

GlNamesRecord* newRecord() {
  ++liveRecords;
  return new GlNamesRecord{1, [](GlContext*, GlNamesRecord* record) {
                             --liveRecords;
                             delete record;
                           }};
}

class NamesTest : public AllocationTest {
 protected:
  ~NamesTest() override { __glNamesFreeArray(gc, names); }

  GLuint generate(GLuint count) { return __glNamesGenRange(gc, names, count); }
  void remove(GLuint first, GLuint count) { __glNamesDeleteRange(gc, names, first, count); }
  bool exists(GLuint name) { return __glNamesIsName(gc, names, name); }

  GlNamesRecord* bind(GLuint name) {
    GlNamesRecord* record = newRecord();
    if (__glNamesNewData(gc, names, name, record)) return record;
    __glNamesUnlockData(gc, record);
    return nullptr;
  }

  GlNamesRecord* lookUp(GLuint name) {
    GlNamesRecord* record = __glNamesLockData(gc, names, name);
    if (record) __glNamesUnlockData(gc, record);
    return record == &emptyRecord ? nullptr : record;
  }

  GlNamesArray* const names = __glNamesNewArray(gc, &kKind);
};

TEST_F(NamesTest, GeneratesFromTheFirstGapThatFits) {
  EXPECT_EQ(generate(5), 1u);
  EXPECT_EQ(generate(3), 6u);
  remove(3, 2);
  EXPECT_EQ(generate(3), 9u);
  EXPECT_EQ(generate(2), 3u);
  remove(1, 6);
  EXPECT_EQ(generate(2), 5u) << "a reserved range grows downwards";
}

TEST_F(NamesTest, CoversTheWholeNameSpaceWithoutWrapping) {
  ASSERT_EQ(generate(UINT32_MAX - 1), 1u);
  EXPECT_NE(bind(UINT32_MAX - 3), nullptr);
  EXPECT_EQ(generate(2), 0u);
  EXPECT_EQ(gc->error, GLenum{GL_NO_ERROR});

  GLuint two[] = {7, 7};
  __glNamesGenNames(gc, names, 2, two);
  EXPECT_EQ(two[0] | two[1], 0u);
  EXPECT_EQ(gc->error, GLenum{GL_OUT_OF_MEMORY});

  EXPECT_EQ(generate(1), UINT32_MAX);
  remove(UINT32_MAX - 5, 100);
  EXPECT_FALSE(exists(UINT32_MAX));
  EXPECT_TRUE(exists(UINT32_MAX - 6));
  EXPECT_TRUE(exists(1));
  EXPECT_EQ(liveRecords, 0);
}

TEST_F(NamesTest, ARecordInUseOutlivesItsName) {
  bind(4);
  GlNamesRecord* held = __glNamesLockData(gc, names, 4);
  remove(4, 1);
  EXPECT_EQ(liveRecords, 1);
  __glNamesUnlockData(gc, held);
  EXPECT_EQ(liveRecords, 0);
}

TEST_F(NamesTest, ResolvesEveryTypeOfNameList) {
  GlNamesRecord* const record = bind(1258);
  const auto resolves = [&]<class T>(GLenum type, GLuint base, std::vector<T> list) {
    GlNamesRecord* found[2] = {};
    __glNamesLockDataList(gc, names, 2, type, base, list.data(), found);
    __glNamesUnlockDataList(gc, 2, found);
    return found[0] == &emptyRecord && found[1] == record;
  };
  EXPECT_TRUE(resolves(GL_BYTE, 1260, std::vector<GLbyte>{0, -2}));
  EXPECT_TRUE(resolves(GL_UNSIGNED_BYTE, 1004, std::vector<GLubyte>{0, 254}));
  EXPECT_TRUE(resolves(GL_SHORT, 2000, std::vector<GLshort>{0, -742}));
  EXPECT_TRUE(resolves(GL_UNSIGNED_INT, 0, std::vector<GLuint>{0, 1258}));
  EXPECT_TRUE(resolves(GL_FLOAT, 1260, std::vector<GLfloat>{1e30f, -1.5f}));
  EXPECT_TRUE(resolves(GL_2_BYTES, 1000, std::vector<GLubyte>{2, 1, 1, 2}));
  EXPECT_TRUE(resolves(GL_3_BYTES, 1000, std::vector<GLubyte>{2, 1, 0, 0, 1, 2}));
  EXPECT_TRUE(resolves(GL_4_BYTES, 1000, std::vector<GLubyte>{2, 1, 0, 0, 0, 0, 1, 2}));
}

TEST_F(NamesTest, AgreesWithAPlainMapThroughRandomChangesAndRefusedAllocations) {
  constexpr GLuint kNameSpace = 3000;
  std::map<GLuint, GlNamesRecord*> model;
  std::minstd_rand random;
  refusalPercent = 5;

  for (int step = 1; step <= 30'000; ++step) {
    const GLuint name = 1 + random() % kNameSpace;
    const GLuint count = 1 + random() % (step % 7 ? 3 : 60);
    // The tree grows and shrinks by turns.
    const bool deletes = random() % 10 < (step / 5000 % 2 ? 8u : 2u);
    bool succeeded = true;
    gc->error = GL_NO_ERROR;

    if (deletes) {
      remove(name, count);
      succeeded = gc->error == GL_NO_ERROR;
      // A range that could not be split keeps its names, but not their records.
      for (GLuint i = name; i < name + count; ++i)
        succeeded ? void(model.erase(i)) : void(model.at(i) = nullptr);
    } else if (step % 8 == 0) {
      const GLuint first = generate(count);
      succeeded = first != 0;
      for (GLuint i = 0; succeeded && i < count; ++i) ASSERT_TRUE(model.emplace(first + i, nullptr).second);
    } else {
      GlNamesRecord* record = bind(name);
      succeeded = record != nullptr;
      if (succeeded) model[name] = record;
    }
    ASSERT_EQ(gc->error, GLenum(succeeded ? GL_NO_ERROR : GL_OUT_OF_MEMORY));

    for (GLuint i = 0; step % 1000 == 0 && i < 2 * kNameSpace; ++i) {
      ASSERT_EQ(exists(i), model.contains(i)) << "name " << i << " at step " << step;
      ASSERT_EQ(lookUp(i), model.contains(i) ? model[i] : nullptr) << "name " << i << " at step " << step;
    }
  }
}

TEST_F(NamesTest, ThreadsNeverGetTheSameName) {
  std::vector<GLuint> kept[2];
  const auto work = [&](std::vector<GLuint>& mine) {
    for (int i = 0; i < 3000; ++i) {
      const GLuint first = generate(2);
      bind(first);
      remove(first + 1, 1);
      mine.push_back(first);
    }
  };
  std::thread other([&] { work(kept[1]); });
  work(kept[0]);
  other.join();

  std::set<GLuint> all(kept[0].begin(), kept[0].end());
  all.insert(kept[1].begin(), kept[1].end());
  EXPECT_EQ(all.size(), 6000u);
  EXPECT_EQ(liveRecords, 6000);
}

}  // namespace
