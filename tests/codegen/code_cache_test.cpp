// What the code caches keep and evict, and how the constant pool and the name spaces hand out places.
#include "codegen/code_cache.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "core/context.h"

namespace {

class CodeMachine : public testing::Test {
 protected:
  CodeMachine() {
    gc->imports.malloc = [](GlContext*, size_t bytes) { return std::calloc(1, bytes); };
    gc->imports.free = [](GlContext*, void* block) { std::free(block); };
    initialize("0");
  }
  ~CodeMachine() override { __glReleaseCodeCache(gc); }

  void initialize(const char* disabled) {
    __glReleaseCodeCache(gc);
    setenv("__GL_DISABLE_OG_CACHE", disabled, 1);
    EXPECT_TRUE(__glInitializeCodeCache(gc));
    unsetenv("__GL_DISABLE_OG_CACHE");
  }

  // In the cache of four.
  bool hits(uint32_t key) { return __glAllocCodeSpace(&gc->code.depthTests, 7, key, nullptr, &code); }

  const std::unique_ptr<GlContext> owner = std::make_unique<GlContext>();
  GlContext* const gc = owner.get();
  uint8_t* code = nullptr;
};

}  // namespace

TEST_F(CodeMachine, AMissTakesTheSlotUsedLeastRecently) {
  uint8_t* slots[4];
  for (uint32_t key = 0; key < 4; ++key) {
    EXPECT_FALSE(hits(key));
    slots[key] = code;
  }
  EXPECT_TRUE(hits(0));
  EXPECT_FALSE(hits(4));
  EXPECT_EQ(code, slots[1]);
  for (uint32_t key : {0, 2, 3}) {
    EXPECT_TRUE(hits(key));
    EXPECT_EQ(code, slots[key]);
  }
  EXPECT_FALSE(hits(1));
}

TEST_F(CodeMachine, AFreeSlotIsNeverAHit) {
  EXPECT_FALSE(__glAllocCodeSpace(&gc->code.depthTests, GlCodeCacheEntry::kFree, 0, nullptr, &code));
}

TEST_F(CodeMachine, AnAbandonedSlotHidesNoOther) {
  hits(1);
  hits(2);
  abandonCodeSpace(&gc->code.depthTests);
  EXPECT_TRUE(hits(1));
  EXPECT_FALSE(hits(2));
}

TEST_F(CodeMachine, TheBypassLeavesNoKeyOnCodeThatItOverwrote) {
  initialize("1");
  EXPECT_FALSE(hits(1));
  EXPECT_FALSE(hits(1));
  EXPECT_FALSE(hits(2));

  GlCodeCache another;  // As when a later context is created.
  setenv("__GL_DISABLE_OG_CACHE", "0", 1);
  __glDoInitializeCodeCache(gc, &another, 1, 1);
  unsetenv("__GL_DISABLE_OG_CACHE");
  releaseCodeCache(gc, &another);
  EXPECT_TRUE(hits(2));
  EXPECT_FALSE(hits(1));
}

TEST_F(CodeMachine, ConstantsAreSharedAndNeverMove) {
  const float* tenth = poolConstant(gc, 0.1f);
  EXPECT_EQ(poolConstant(gc, 0.1f), tenth);
  EXPECT_NE(poolConstant(gc, -0.0f), poolConstant(gc, 0.0f));
  for (int i = 0; i < 1100; ++i) ASSERT_EQ(*poolConstant(gc, i), i);
  EXPECT_EQ(*tenth, 0.1f);
}

TEST(NameSpace, PacksVariablesInTheOrderOfFirstRequest) {
  GlCodeNamespace space, other;
  __glNSOpenSpace(&space);
  __glNSOpenSpace(&other);
  EXPECT_EQ(__glNSWhereIs(&space, 12, 4), 0u);
  EXPECT_EQ(__glNSWhereIs(&space, 216, 8), 4u);
  EXPECT_EQ(__glNSWhereIs(&space, 12, 4), 0u);
  EXPECT_EQ(space.size, 12u);

  __glNSWhereIs(&other, 216, 8);
  __glNSWhereIs(&other, 12, 4);
  EXPECT_NE(other.hash, space.hash);
}
