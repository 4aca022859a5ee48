// Textures in video memory: when they are copied there, which one gives way, and what happens when
// DirectDraw fails. The picture must be right whoever draws it.

#include <zelhost_chip.h>

#include "texture/textured_drawing.h"

namespace {

using zelhost::Call;

constexpr int kSide = 64;
// At 4 bytes a texel this is 64 * 64 * 4 = 16384 bytes, the unit in which the tests below limit
// video memory.
constexpr size_t kTextureBytes = kSide * kSide * 4;
constexpr Color kColors[] = {kBlack, kRed, kGreen, kBlue};  // By texture name.

// What drawing with a texture took.
enum Road { kAlreadyResident, kCopied, kSoftware };

class ResidencyTest : public GlTest {
 protected:
  void SetUp() override {
    open({.doubleBuffer = true}, 4, 4);
    useEnvironment(GL_REPLACE);
  }

  // The name doubles as an index into kColors, so it must lie between 0 and 3. The texture stays
  // bound.
  static void create(GLuint name, int side = kSide) {
    glBindTexture(GL_TEXTURE_2D, name);
    loadLevel(Image(side, side, kColors[name]), GL_RGB);
    useFilters(GL_NEAREST, GL_NEAREST);
  }

  // Leaves a texture whose 4 x 4 level is yellow, for a quad of the window's size to pick.
  static void addMipmaps() {
    // Levels 1 to 6 run from 32 x 32 down to 1 x 1. The window is 4 pixels wide, so a quad across
    // it takes 64 / 4 = 16 texels a pixel, which is level 4, the yellow one. Cyan would betray
    // another level.
    for (int level = 1; kSide >> level; ++level) {
      loadLevel(Image(kSide >> level, kSide >> level, kSide >> level == 4 ? kYellow : kCyan), GL_RGB, level);
    }
  }

  static void drawQuad() {
    glBegin(GL_QUADS);
    for (const auto& [x, y] : {std::pair{0, 0}, {1, 0}, {1, 1}, {0, 1}})
      glTexCoord2i(x, y), glVertex2i(4 * x, 4 * y);
    glEnd();
    // Everything must have been carried out before draw() compares the counters.
    glFinish();
  }

  // Tells the road from two counters: no new triangle on the chip means software, whatever was
  // locked, and a new lock beside new triangles means a copy.
  Road draw(GLuint name, Color expected) {
    const int locks = zelhost::callCount(Call::kLock);
    const int triangles = zelhost::chipCounters().triangles;
    glBindTexture(GL_TEXTURE_2D, name);
    drawQuad();
    const bool onChip = zelhost::chipCounters().triangles > triangles;
    // Both counters are compared before readPixels(), so that no lock taken for reading back can
    // pass for a copy.
    const bool copied = zelhost::callCount(Call::kLock) > locks;
    EXPECT_COLOR(readPixels(1, 2, 1, 1).at(0, 0), expected) << "texture " << name;
    return !onChip ? kSoftware : copied ? kCopied : kAlreadyResident;
  }
  Road draw(GLuint name) { return draw(name, kColors[name]); }

  static long surfaces() { return zelhost::ledger()["surface"]; }
};

TEST_F(ResidencyTest, TheLeastRecentlyUsedTextureGivesWay) {
  // Room for two and a half textures: two fit, the third must push one out.
  zelhost::limitVideoMemory(kTextureBytes * 5 / 2);
  for (const GLuint name : {1, 2, 3}) create(name);
  // Drawing 1 again before 3 makes 2 the oldest, so 3 replaces 2 and 1 stays. Giving way in order
  // of arrival would drop 1 instead, and the fifth step would copy.
  const std::pair<GLuint, Road> kSteps[] = {
      {1, kCopied},          {2, kCopied}, {1, kAlreadyResident}, {3, kCopied},
      {1, kAlreadyResident}, {2, kCopied}, {1, kAlreadyResident}, {3, kCopied}};
  for (const auto& step : kSteps) EXPECT_EQ(draw(step.first), step.second) << "step " << &step - kSteps;
}

TEST_F(ResidencyTest, ATextureThatCanNeverFitIsDrawnInSoftware) {
  // 8192 bytes hold the 4 x 4 texture, but not one of 64 x 64.
  zelhost::limitVideoMemory(kTextureBytes / 2);
  create(1, 4);
  create(2);
  EXPECT_EQ(draw(1), kCopied);
  EXPECT_EQ(draw(2), kSoftware);
  // Either chip road will do, since the attempt to place texture 2 may have pushed this one out.
  EXPECT_NE(draw(1), kSoftware);
}

TEST_F(ResidencyTest, ChangingOrDeletingATextureDropsItsSurface) {
  const long before = surfaces();
  // With a single texel, the one-texel update below replaces the whole picture.
  create(1, 1);
  EXPECT_EQ(draw(1), kCopied);
  const GLubyte white[] = {255, 255, 255};
  glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 1, 1, GL_RGB, GL_UNSIGNED_BYTE, white);
  // Counted before the next draw: the change itself must release the surface.
  EXPECT_EQ(surfaces(), before);
  EXPECT_EQ(draw(1, kWhite), kCopied);
  const GLuint name = 1;
  glDeleteTextures(1, &name);
  EXPECT_EQ(surfaces(), before);
}

TEST_F(ResidencyTest, TheSurfaceFollowsLevelZeroAndGrowsWithTheFilter) {
  create(1);
  // A lone smallest level in another format. Without a mipmap filter it must affect neither the
  // surface nor the colour.
  loadLevel(Image(1, 1), GL_RGB5, 6);
  EXPECT_EQ(draw(1), kCopied);
  addMipmaps();
  EXPECT_EQ(draw(1), kCopied);
  useFilters(GL_NEAREST_MIPMAP_NEAREST, GL_NEAREST);
  // The levels are unchanged since the last copy, but that surface was made for a filter that
  // needs level 0 alone.
  EXPECT_EQ(draw(1, kYellow), kCopied);
  useFilters(GL_NEAREST, GL_NEAREST);
  // The larger surface still serves the plain filter, so going back costs no copy.
  EXPECT_EQ(draw(1), kAlreadyResident);
}

TEST_F(ResidencyTest, ALostSurfaceIsFilledAgainEvenWhileItsTextureStaysBound) {
  create(1);
  create(2);
  draw(1), draw(2);
  zelhost::loseSurfaces();
  // The first swap finds the window's own surfaces lost.
  window().present();
  // Texture 2 is still bound from the last draw(), and no bind intervenes that could prompt the
  // refill.
  drawQuad();
  EXPECT_COLOR(pixel(1, 2), kColors[2]);
  EXPECT_EQ(draw(1), kCopied);
  // Resident without a new copy, so the bare drawQuad() above must have refilled it.
  EXPECT_EQ(draw(2), kAlreadyResident);
}

TEST_F(ResidencyTest, AFailedCopyIsNeverSampled) {
  create(1);
  // DirectDraw reaches the smaller levels through GetAttachedSurface, so that failure needs a
  // mipmapped surface.
  useFilters(GL_NEAREST_MIPMAP_NEAREST, GL_NEAREST);
  for (const Call call : {Call::kCreateSurface, Call::kLock, Call::kUnlock, Call::kGetAttachedSurface}) {
    SCOPED_TRACE(int(call));
    // Loading levels drops the surface of the previous round, which gives this round a copy to
    // fail.
    addMipmaps();
    zelhost::failCall(call);
    // Which road is taken does not matter here, only that the picture is right.
    draw(1, kYellow);
    EXPECT_TRUE(zelhost::stopFailing(call));
    // One failure must not shut the texture out of the chip for good.
    EXPECT_NE(draw(1, kYellow), kSoftware);
  }
}

TEST_F(ResidencyTest, SharersUseOneSurfaceWhichOutlivesItsMaker) {
  create(1);
  EXPECT_EQ(draw(1), kCopied);
  TestWindow& second = addWindow({.doubleBuffer = true}, {.width = 4, .height = 4, .x = 90});
  useEnvironment(GL_REPLACE);
  // The default texture is resident with a manager that the sharing does away with.
  create(0);
  EXPECT_EQ(draw(0), kCopied);
  ASSERT_TRUE(wglShareLists(window().context(), second.context()));
  EXPECT_EQ(draw(0), kCopied);
  // The second context has never drawn texture 1, yet finds the first one's copy.
  EXPECT_EQ(draw(1), kAlreadyResident);

  window().deleteContext();
  second.makeCurrent();
  drawQuad();  // Locks the window's buffers, which would pass for a copy.
  EXPECT_EQ(draw(1), kAlreadyResident);
}

}  // namespace
