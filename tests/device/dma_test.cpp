// Posts under pressure: full buffers and lists, refusals, changes of kind, and windows that change while
// posts are pending.

#include "device/chip_test.h"

namespace {

using zelhost::ChipCounters;
using zelhost::chipSettings;
using DmaTest = ChipTest;

// The smallest buffer that holds a register image and a whole batch of a strip.
constexpr uint32_t kSmallBuffer = 464;

Image blank() { return Image(ChipTest::kSize, ChipTest::kSize); }

// Each of the 160 squares is one pixel in a colour of its own, 32 to a row over five rows, so a
// lost or misplaced post shows at its own pixel.
TEST_F(DmaTest, NothingIsLostWhenBuffersOrListsFillUp) {
  for (const uint32_t words : {kSmallBuffer, 65536u}) {
    open(kChipFormat);
    chipSettings().dmaBufferWords = words;
    Image expected = blank();
    const int submissions = countDuring(&ChipCounters::submissions, [&] {
      for (int i = 0; i < 160; ++i) {
        glDepthFunc(i % 2 ? GL_LESS : GL_LEQUAL);  // two more posts each time
        drawRect(i % kSize, i / kSize, 1, 1, {i, 255, 0});
        expected.at(i % kSize, i / kSize) = {i, 255, 0};
      }
    });
    // The closing glFinish in countDuring can account for one submission, so a higher count means
    // that work was also sent while the loop was still drawing.
    EXPECT_GT(submissions, words == kSmallBuffer ? 20 : 1);
    EXPECT_IMAGE(image(), expected);
  }
}

// Buffers are withheld in two ways, by an outright refusal and by leaving the escape that asks for
// them without effect. What is drawn meanwhile is given up for good: it must neither appear nor
// turn up later.
TEST_F(DmaTest, ARefusedBufferDropsPrimitivesUntilThereIsOneAgain) {
  const std::function<void(bool)> kRefusals[] = {
      [](bool on) { chipSettings().refuseDmaBuffers = on; },
      [](bool on) {
        chipSettings().muteEscape = on ? std::optional(zel64::Escape::kGetDmaBuffer) : std::nullopt;
      },
  };
  for (const auto& refuse : kRefusals) {
    open(kChipFormat);
    // Without smoothing, the line strip below would be drawn in software, which needs no buffer,
    // and would show in the picture.
    glEnable(GL_LINE_SMOOTH);
    chipSettings().dmaBufferWords = 100;
    // This square was accepted before the refusal, so it must survive even if it is still pending
    // when buffers run out.
    drawRect(0, 10, 4, 4, kRed);
    refuse(true);
    drawRect(8, 10, 4, 4, kRed);
    drawArray(GL_TRIANGLE_STRIP, bandStrip(6));
    drawArray(GL_LINE_STRIP, bandStrip(6));
    refuse(false);
    drawRect(16, 10, 4, 4, kGreen);
    EXPECT_IMAGE(image(), blank().fill(0, 10, 4, 4, kRed).fill(16, 10, 4, 4, kGreen));
  }
}

// 242 vertices at a quarter pixel per pair reach column 120 * 0.25 = 30, and make 240 triangles or
// 241 lines, far more than one small buffer takes. Locked arrays must give the same picture
// without counting as strip triangles.
TEST_F(DmaTest, StripsOfAnyLengthFitSmallBuffers) {
  for (const bool locked : {false, true}) {
    open(kChipFormat);
    chipSettings().dmaBufferWords = kSmallBuffer;
    glEnable(GL_CULL_FACE);
    glEnable(GL_LINE_SMOOTH);
    const std::vector<TestVertex> strip = bandStrip(242, 1, 0.25f);
    // Called for its side effect of enabling both client arrays. Its vertex vector is a temporary
    // that is gone after this statement, so the pointers have to be set to the lasting strip
    // before anything else is drawn. The clear then removes the point.
    drawArray(GL_POINTS, {strip.begin(), strip.begin() + 1});
    glVertexPointer(3, GL_FLOAT, sizeof(TestVertex), &strip[0].x);
    glColorPointer(4, GL_FLOAT, sizeof(TestVertex), &strip[0].r);
    glClear(GL_COLOR_BUFFER_BIT);
    if (locked) extension<void(GLint, GLsizei)>("glLockArraysEXT")(0, strip.size());

    // The mode is captured by value because the returned closure outlives the call that made it.
    const auto draw = [&](GLenum mode) { return [&strip, mode] { glDrawArrays(mode, 0, strip.size()); }; };
    EXPECT_EQ(countDuring(&ChipCounters::stripTriangles, draw(GL_TRIANGLE_STRIP)), locked ? 0 : 240);
    EXPECT_IMAGE(image(), blank().fill(0, 1, 30, 4, kWhite));
    EXPECT_EQ(linesOnChip(draw(GL_LINE_STRIP)), 241);
  }
}

// A strip whose triangles all have no area must leave no posts behind, and undoing it must not
// remove what was posted just before.
TEST_F(DmaTest, AStripWithoutAreaTakesBackOnlyItsOwnPosts) {
  open(kChipFormat);
  const std::vector<TestVertex> flat = {{1, 20}, {2, 20}, {3, 20}};
  EXPECT_TRUE(trace([&] { drawArray(GL_TRIANGLE_STRIP, flat); }).posts.empty());

  // The middle of this strip is degenerate too.
  std::vector<TestVertex> joined = bandStrip(4);
  joined.insert(joined.end(), {{1, 0}, {8, 12}, {8, 12}, {8, 8}, {12, 12}, {12, 8}});
  const int triangles = trianglesOnChip([&] {
    drawArray(GL_TRIANGLE_STRIP, joined);
    drawArray(GL_TRIANGLE_STRIP, flat);
    drawRect(20, 20, 2, 2, kRed);
    drawArray(GL_TRIANGLE_STRIP, flat);
    drawRect(24, 20, 2, 2, kRed);
  });
  // The joined strip has ten vertices and so eight triangles, but the four across the joint are
  // degenerate, which leaves two at each end. The two squares add two each, and the flat strips
  // none: 4 + 4 = 8.
  EXPECT_EQ(triangles, 8);
  EXPECT_IMAGE(image(), blank()
                            .fill(0, 0, 1, 4, kWhite)
                            .fill(8, 8, 4, 4, kWhite)
                            .fill(20, 20, 2, 2, kRed)
                            .fill(24, 20, 2, 2, kRed));
}

// Triangles, a line, a strip, a line, the other context's square and a last line make six changes
// of kind or context, hence six loads with virtual setup.
TEST_F(DmaTest, EachKindIsDecodedByItsOwnPipe) {
  for (const bool virtualSetup : {false, true}) {
    restart();
    chipSettings().virtualSetup = virtualSetup;
    const TestWindow& first = open(kChipFormat);
    glEnable(GL_LINE_SMOOTH);
    drawRect(0, 8, 4, 4, kRed);
    drawVertices(GL_LINES, {{0, 20.5f}, {8, 20.5f}});
    drawArray(GL_TRIANGLE_STRIP, bandStrip(8));
    drawVertices(GL_LINES, {{0, 24.5f}, {8, 24.5f}});

    // Another context loads its own pipe in between.
    addWindow(kChipFormat, {.x = 100});
    drawRect(0, 0, 4, 4, kBlue);
    first.makeCurrent();
    drawVertices(GL_LINES, {{0, 28.5f}, {8, 28.5f}});

    // Eight vertices end at column 3, so the band is three pixels wide. The blue square belongs to
    // the other window and must not show here.
    Image expected = blank().fill(0, 8, 4, 4, kRed).fill(0, 0, 3, 4, kWhite);
    EXPECT_IMAGE(image(),
                 expected.fill(0, 20, 8, 1, kWhite).fill(0, 24, 8, 1, kWhite).fill(0, 28, 8, 1, kWhite));
    EXPECT_EQ(zelhost::chipCounters().pipeLoads, virtualSetup ? 6 : 0);
  }
}

// The chip model runs posts as late as it may, so any missing wait reverses the order of two of these.
TEST_F(DmaTest, ChipAndSoftwareDrawInOrder) {
  open(kChipFormat);
  glEnable(GL_DEPTH_TEST);
  drawRect(0, 0, 32, 32, kBlue, 0.1f);
  glClear(GL_DEPTH_BUFFER_BIT);  // by the processor, since depth words are narrower than pixels
  // Passes the depth test only if the clear ran after the blue square, which left 0.1 here, and
  // before this one.
  drawRect(0, 0, 16, 16, kRed, 0.9f);
  glDisable(GL_DEPTH_TEST);
  // The second point lies under the green square that follows, while the point at 5.5 lies on top
  // of it. Each overlap thus fixes the order of one pair.
  drawVertices(GL_POINTS, {{2.5f, 2.5f}, {6.5f, 6.5f}});
  drawRect(4, 4, 4, 4, kGreen);
  drawVertices(GL_POINTS, {{5.5f, 5.5f}});
  drawArray(GL_TRIANGLE_STRIP, bandStrip(4, 20));
  drawVertices(GL_POINTS, {{0.5f, 21.5f, 0.5f, 1, 0, 0}});
  drawRect(10, 10, 2, 2, kYellow);
  EXPECT_COLOR(readPixels(10, 10, 1, 1).at(0, 0), kYellow);

  Image expected = Image(kSize, kSize, kBlue).fill(0, 0, 16, 16, kRed).fill(2, 2, 1, 1, kWhite);
  expected.fill(4, 4, 4, 4, kGreen)
      .fill(5, 5, 1, 1, kWhite)
      .fill(0, 20, 1, 4, kWhite)
      .fill(0, 21, 1, 1, kRed);
  EXPECT_IMAGE(image(), expected.fill(10, 10, 2, 2, kYellow));
}

TEST_F(DmaTest, PostsForSurfacesThatHaveGoneAreDropped) {
  // Each step is the first thing to happen after the resize, so the change is met at a different
  // place every time.
  const std::pair<const char*, std::function<void()>> kNextSteps[] = {
      {"flush", [] { glFlush(); }},
      {"finish", [] { glFinish(); }},
      {"scissor", [] { glScissor(0, 0, 4, 4); }},
      {"read", [] { readPixels(0, 0, 1, 1); }},
      {"release", [this] { wglMakeCurrent(nullptr, nullptr), window().makeCurrent(); }},
      {"nothing", [] {}},
  };
  for (const auto& [name, step] : kNextSteps) {
    SCOPED_TRACE(name);
    open(kChipFormat);
    const int triangles = trianglesOnChip([&] {
      drawArray(GL_TRIANGLES, {{0, 0}, {32, 0}, {0, 32}});
      MoveWindow(window().handle(), 50, 30, 40, 48, FALSE);
      step();
      drawArray(GL_TRIANGLE_STRIP, bandStrip(4, 8, 4));
    });
    // The large triangle was still pending when its surfaces went, so only the strip's two are
    // counted, not three.
    EXPECT_EQ(triangles, 2);
    EXPECT_EQ(image().at(3, 8), kWhite);
  }
}

TEST_F(DmaTest, BuffersOutsideVideoMemoryAreDrawnInSoftware) {
  // With AGP, a low heap address must not pass for the aperture.
  boot({.agpMemory = 0xF0000000});
  open(kChipFormat);
  glEnable(GL_DEPTH_TEST);
  // Every call uses a width unlike the one before, so the buffers have to be allocated anew under
  // the limit just set.
  const auto resizeAndDraw = [this](int width, size_t videoMemory) {
    zelhost::limitVideoMemory(videoMemory);
    MoveWindow(window().handle(), 37, 23, width, kSize, FALSE);
    const int triangles = trianglesOnChip(
        [] { glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT), drawRect(2, 2, 4, 4, kRed); });
    EXPECT_IMAGE(image(), Image(width, kSize).fill(2, 2, 4, 4, kRed));
    return triangles;
  };
  EXPECT_EQ(resizeAndDraw(40, 1 << 20), 2);
  // With no video memory the same picture must come from software, and the next call shows that
  // the chip takes over again once there is room.
  EXPECT_EQ(resizeAndDraw(48, 0), 0);
  EXPECT_EQ(resizeAndDraw(32, 1 << 20), 2);
}

TEST_F(DmaTest, AWindowMayLoseItsSurfacesInTheMiddleOfAPrimitive) {
  open(kChipFormat);
  drawRect(0, 0, 1, 1, kWhite);
  const int triangles = trianglesOnChip([this] {
    glBegin(GL_TRIANGLES);
    glVertex2f(0, 0);
    glVertex2f(32, 0);
    // The memory goes between the second and third vertices, so the triangle is completed when its
    // surfaces no longer exist. Only the absence of chip triangles and of GL errors is asked for,
    // not a picture.
    zelhost::limitVideoMemory(0);
    MoveWindow(window().handle(), 32, 23, 8, 8, FALSE);
    glVertex2f(32, 32);
    glEnd();
  });
  EXPECT_EQ(triangles, 0);
  EXPECT_NO_GL_ERROR();
}

}  // namespace
