// Which states the fast rasterizer takes, its switches, and that cached code follows the context around.
#include <functional>

#include "raster/raster_test.h"

namespace {

// Each test draws rectangles through the fast rasterizer and judges it by counting or comparing
// pixels. The first two boot with an environment switch that turns one drawing stage into nothing,
// so the pixels that still appear tell which route a state took. The others change the target
// under a live context, by another window, another viewport or a smaller size, and check where the
// pixels land.
constexpr int kSize = 8, kAll = kSize * kSize;

class FastPick : public GlTest {
 protected:
  // Counts pixels that differ from the background_ that openWith sampled, so openWith must come
  // first. Index 255 serves colour-index formats, and RGB ones use the current colour.
  int pixelsFilled() {
    glIndexi(255);
    glRecti(0, 0, kSize, kSize);
    return kAll - image().count(background_);
  }

  void openWith(const char* onSwitch, const Format& format = {}, int screenDepth = 32) {
    boot({.screenDepth = screenDepth, .environment = {{onSwitch, "1"}}});
    open(format, kSize, kSize);
    background_ = pixel(0, 0);
  }

 private:
  Color background_;
};

// With the fast fill switched to nothing, only a refused triangle shows.
TEST_F(FastPick, TakesThePlainFormatsAndLeavesTheRestToTheGenericFill) {
  const struct {
    const char* name;
    bool taken;
    int screenDepth;
    Format format;
    std::function<void()> setUp = [] {};
  } cases[] = {
      {"3-3-2", true, 8, {}},
      {"colour index", true, 8, {.colorIndex = true}},
      {"5-5-5", true, 15, {}},
      {"5-6-5", true, 16, {.depth = 16}},
      {"24 bits", true, 24, {}},
      {"32 bits", true, 32, {.depth = 32}},
      {"stored alpha", false, 32, {.alpha = true}},
      {"24 bits of depth", false, 32, {.depth = 24}},
      {"antialiasing", false, 32, {}, [] { glEnable(GL_POLYGON_SMOOTH); }},
      {"the widest viewport", false, 32, {}, [] { usePixelCoordinates(2048, 2048); }},
  };
  for (const auto& c : cases) {
    openWith("__GL_NULL_TRIANGLE_FILL", c.format, c.screenDepth);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    c.setUp();
    // A taken state leaves 0 of the 64 pixels filled, while a refused one reaches the generic fill
    // and gets all 64.
    EXPECT_EQ(pixelsFilled(), c.taken ? 0 : kAll) << c.name;
  }
}

TEST_F(FastPick, NullSwitchesCutOffTheirOwnStage) {
  openWith("__GL_NULL_TRIANGLE_RENDER");
  EXPECT_EQ(pixelsFilled(), 0);

  openWith("__GL_NULL_SPANLETS");
  // The default alpha function is GL_ALWAYS, so this rejects no pixel and only moves the drawing
  // from inline spans to spanlets.
  glEnable(GL_ALPHA_TEST);
  EXPECT_EQ(pixelsFilled(), 0);
  glDisable(GL_ALPHA_TEST);
  EXPECT_EQ(pixelsFilled(), kAll) << "inline spans use no spanlets";
}

TEST_F(FastPick, DrawsIntoTheWindowThatTheContextHasMovedTo) {
  const Format format = {.depth = 16, .stencil = 8};
  TestWindow& first = open(format, kSize, kSize);
  TestWindow& second = addWindow(format, {.width = kSize, .height = kSize, .x = 100});
  first.makeCurrent();
  glEnable(GL_DEPTH_TEST);
  glColor3f(1, 0, 0);
  glRecti(0, 0, kSize, kSize);

  ASSERT_TRUE(wglMakeCurrent(second.dc(), first.context()));
  // Both rectangles lie at the same depth, and the default GL_LESS rejects equal depths, so green
  // needs cleared ones.
  glClear(GL_DEPTH_BUFFER_BIT);
  glColor3f(0, 1, 0);
  glRecti(0, 0, kSize, kSize);
  glFinish();
  EXPECT_EQ(first.onScreen().count(kRed), kAll);
  EXPECT_EQ(second.onScreen().count(kGreen), kAll);
}

TEST_F(FastPick, FollowsTheViewportFromOneCornerToAnother) {
  open({}, 2 * kSize, 2 * kSize);
  for (int corner : {0, kSize}) {
    // The rectangle spans all 16 units of the projection, which the viewport squeezes into its own
    // 8 x 8 pixels.
    glViewport(corner, corner, kSize, kSize);
    glRecti(0, 0, 2 * kSize, 2 * kSize);
  }
  EXPECT_IMAGE(
      image(),
      Image(2 * kSize, 2 * kSize).fill(0, 0, kSize, kSize, kWhite).fill(kSize, kSize, kSize, kSize, kWhite));
}

TEST_F(FastPick, StaysInsideAWindowThatShrinksUnannounced) {
  for (bool insidePrimitive : {false, true}) {
    TestWindow& target = open({.depth = 32}, 100, 100);
    const RECT before = target.screenRect();
    const auto shrink = [&] { MoveWindow(target.handle(), before.left, before.top, kSize, kSize, FALSE); };
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_ALWAYS);
    glRecti(0, 0, 1, 1);
    if (!insidePrimitive) shrink();
    glBegin(GL_QUADS);
    if (insidePrimitive) shrink();
    for (const Point& p : {Point{0, 0}, {100, 0}, {100, 100}, {0, 100}}) glVertex2d(p.x, p.y);
    glEnd();
    glFinish();
    // The window keeps its top left 8 x 8 pixels, 64 in all. The extra one allows for the first
    // small rectangle, drawn at the old bottom left, which may stay on the screen.
    EXPECT_LE(readScreen(before).count(kWhite), kAll + 1) << insidePrimitive;
  }
}

}  // namespace
