// The DMA stream, word for word. The numbers are written out rather than taken from include/zel64, so that
// the driver and the chip model cannot agree on a mistake.

#include <bit>

#include "device/chip_test.h"

namespace {

using Words = std::vector<uint32_t>;
using StreamTest = ChipTest;

// Floats are compared by bit pattern, so a vertex word either matches exactly or fails: bits(2) is
// 0x40000000.
uint32_t bits(float value) { return std::bit_cast<uint32_t>(value); }
float real(uint32_t word) { return std::bit_cast<float>(word); }

// Both ends go through at(), so a post that is too short throws instead of being read past its
// end. The end pointer is one past the last element, because at(first + count) would itself throw
// for a slice that reaches the end. The count must be at least 1.
Words slice(const Words& words, size_t first, size_t count) {
  return {&words.at(first), &words.at(first + count - 1) + 1};
}

void drawTriangle() { drawVertices(GL_TRIANGLES, {{2, 2}, {20, 2}, {2, 20}}); }

// The fixture's window starts five pixels into an aligned row of its buffers, and the chip's surfaces start
// at the window's corner, so that the chip's dither hangs from the window.
constexpr int kOffsetX = 5;
// Both are in bytes. With four-byte colour the window's corner lies 5 * 4 = 20 bytes into a
// 32-byte unit, and with two-byte depth 10 bytes into a 16-byte one.
constexpr uint32_t kColorRowAlignment = 32, kDepthRowAlignment = 16;

TEST_F(StreamTest, ATriangleIsARegisterPostAndThreeVertices) {
  open(kChipFormat);
  glEnable(GL_DEPTH_TEST);
  const auto posts =
      trace([] {
        drawVertices(GL_TRIANGLES,
                     {{2, 4, 0.25f, 1, 0, 0, 1}, {18, 4, 0.5f, 0, 0.5f, 0, 1}, {2, 20, 0.75f, 0, 0, 1, 0}});
      }).posts;
  ASSERT_EQ(posts.size(), 2u);
  EXPECT_EQ(posts[0].flags, 0x86000520u);
  const Words& r = posts[0].words;
  ASSERT_EQ(r.size(), 30u);
  // The pitch and the two surface addresses are taken from the post itself, since no literal can
  // be given for them. The pitch is still tied down by the 31 * pitch further on, and the
  // addresses by their remainders below.
  const uint32_t pitch = r[3];
  // clang-format off
  EXPECT_EQ(r, (Words{0x25237271, 0, 0x1606, pitch, 0,
                      0x262003AE, r[6], r[7], 31 << 16, 0,
                      0xFCEAD927, 31 * pitch, 0x100, 0xFFFF, 0x7FFF,
                      0x8F9F0107, 0x00FFFFFF, 0x40000002, 0x01000101, 0x34,
                      0x1515933D, 0, 0, 0, 0,
                      0x70730070, 0, 0xC4C34, 7, 0x0F020003}));
  // clang-format on
  EXPECT_EQ(r[6] % kColorRowAlignment, kOffsetX * 4u);
  EXPECT_EQ(r[7] % kDepthRowAlignment, kOffsetX * 2u);

  EXPECT_EQ(posts[1].flags, 0x04000000u);
  const Words& v = posts[1].words;
  // Three vertices of eight words: x, y and z come first, and the colour is the fifth word, with
  // alpha in the top byte, then red, green and blue. A green of 0.5 becomes 0x80, and the last
  // vertex keeps its blue although its alpha is 0.
  ASSERT_EQ(v.size(), 24u);
  EXPECT_EQ((Words{v[0], v[2], v[4]}), (Words{bits(2), bits(0.25f), 0xFFFF0000}));
  EXPECT_EQ((Words{v[8], v[10], v[12]}), (Words{bits(18), bits(0.5f), 0xFF008000}));
  EXPECT_EQ((Words{v[16], v[18], v[20]}), (Words{bits(2), bits(0.75f), 0x000000FF}));
  // The chip counts rows from the top of the 32-row window, so y = 4 becomes 28 and y = 20 becomes
  // 12.
  EXPECT_NEAR(real(v[1]), 28, 0.001);
  EXPECT_NEAR(real(v[17]), 12, 0.001);
}

// An origin with bit 0 set is a bus address, so with one-byte pixels the surfaces of a window at an odd
// column start a column before it. Without dithering the chip draws there, counting from that column; with
// it, the chip's dither would be a column out, and software draws.
TEST_F(StreamTest, OneBytePixelsAtAnOddColumnStartOnTheColumnBefore) {
  boot({.screenDepth = 8});
  open(kChipFormat);
  const auto posts = trace(drawTriangle).posts;
  ASSERT_EQ(posts.size(), 2u);
  const Words& r = posts[0].words;
  EXPECT_EQ(r[6] % kColorRowAlignment, kOffsetX - 1u);
  EXPECT_EQ(r[7] % kDepthRowAlignment, (kOffsetX - 1) * 2u);
  // The upper half is the last column drawn and the lower half the first. Columns 0 to 31 of the
  // window are 1 to 32 when counted from the column before it, and the vertices move with them: x
  // = 2 becomes 3 and x = 20 becomes 21.
  EXPECT_EQ(r[8], 32u << 16 | 1);
  const Words& v = posts[1].words;
  EXPECT_EQ((Words{v[0], v[8], v[16]}), (Words{bits(3), bits(21), bits(3)}));

  glEnable(GL_DITHER);
  EXPECT_EQ(trianglesOnChip(drawTriangle), 0);
}

TEST_F(StreamTest, StateBecomesRegisterWords) {
  struct Case {
    const char* name;
    void (*set)();
    size_t word;
    uint32_t value;
  };
  // The scissor starts at column 3 and is 7 wide, so its last column is 3 + 7 - 1 = 9. In word 18
  // the lowest digit is the source factor and the next the destination factor. A window without
  // destination alpha reads it as 1, which turns the factors into zero and one, hence the ending
  // 10.
  const Case kCases[] = {
      {"no depth test", [] {}, 27, 0xC4874},
      {"depth read only", [] { glEnable(GL_DEPTH_TEST), glDepthFunc(GL_GEQUAL), glDepthMask(GL_FALSE); }, 27,
       0xC4F74},
      {"logic op", [] { glEnable(GL_COLOR_LOGIC_OP), glLogicOp(GL_AND); }, 27, 0x84874},
      {"alpha test", [] { glEnable(GL_ALPHA_TEST), glAlphaFunc(GL_LEQUAL, 0.5f); }, 18, 0x0180A101},
      {"alpha pipe", [] { glEnable(GL_ALPHA_TEST); }, 29, 0x0F020003 + 1280},
      {"blend", [] { glEnable(GL_BLEND), glBlendFunc(GL_SRC_ALPHA_SATURATE, GL_ONE_MINUS_SRC_COLOR); }, 18,
       0x01000138},
      {"no destination alpha", [] { glEnable(GL_BLEND), glBlendFunc(GL_ONE_MINUS_DST_ALPHA, GL_DST_ALPHA); },
       18, 0x01000110},
      {"cull back", [] { glEnable(GL_CULL_FACE); }, 1, 0x10820},
      {"cull clockwise front", [] { glEnable(GL_CULL_FACE), glFrontFace(GL_CW); }, 1, 0x800},
      {"scissor", [] { glEnable(GL_SCISSOR_TEST), glScissor(3, 0, 7, 9); }, 8, 9 << 16 | 3},
  };
  for (const auto& [name, set, word, value] : kCases) {
    // A new context for each case keeps the state of one from showing in the words of the next.
    open(kChipFormat);
    set();
    EXPECT_EQ(trace(drawTriangle).posts.at(0).words.at(word), value) << name;
  }
}

TEST_F(StreamTest, TheScreenGivesThePlaneMaskAndPixelFormat) {
  struct Case {
    int screen, depth;
    uint32_t planeMask, pixelFormat;
  };
  constexpr Case kCases[] = {{8, 0, 0xFFFFFFFF, 0},
                             {15, 16, 0x7FFF7FFF, 0x80000001},
                             {16, 16, 0xFFFFFFFF, 1},
                             {24, 0, 0x00FFFFFF, 0x40000003},
                             {32, 32, 0x00FFFFFF, 0x4000000A}};
  for (const auto& [screen, depth, planeMask, pixelFormat] : kCases) {
    boot({.screenDepth = screen});
    // With one-byte pixels, dithering at an odd column is left to software, and then there would
    // be no post to look at.
    openOnEvenColumn({.doubleBuffer = true, .depth = depth});
    glEnable(GL_DITHER);
    EXPECT_EQ(slice(trace(drawTriangle).posts.at(0).words, 16, 2), (Words{planeMask, pixelFormat})) << screen;
  }
}

TEST_F(StreamTest, LinesHaveTheirOwnImageAndComeInCountedGroups) {
  open(kChipFormat);
  glEnable(GL_LINE_SMOOTH);
  const auto posts = trace([] {
                       drawArray(GL_LINE_STRIP, {{1, 1}, {9, 1}, {9, 9, 0.5f, 0, 1, 0}});
                       drawVertices(GL_LINES, {{1, 5}, {5, 5}});
                     }).posts;
  ASSERT_EQ(posts.size(), 2u);
  ASSERT_EQ(posts[0].words.size(), 30u);
  // The group that ends the triangles' image leads this one, so the others sit five words later:
  // the blend word is at 23 instead of 18.
  EXPECT_EQ(slice(posts[0].words, 0, 6), (Words{0x70730070, 0, 0xC4870, 3, 0x0F020003 + 2560, 0x25237271}));
  EXPECT_EQ(posts[0].words[23], 0x01000114u);

  const Words& data = posts[1].words;
  // Each group is a count followed by four words a vertex: 1 + 3 * 4 = 13 for the strip and 1 + 2
  // * 4 = 9 for the single line. The strip's third vertex therefore starts at word 9 and has its
  // colour at word 12, and the next count is at word 13.
  ASSERT_EQ(data.size(), 13u + 9u);
  EXPECT_EQ((Words{data[0], data[9], data[12], data[13]}), (Words{3, bits(9), 0xFF00FF00, 2}));
}

TEST_F(StreamTest, AStripNamesEachSharedVertexByItsAddress) {
  open(kChipFormat);
  const auto posts = trace([] { drawArray(GL_TRIANGLE_STRIP, bandStrip(4)); }).posts;
  ASSERT_EQ(posts.size(), 2u);
  EXPECT_EQ(posts[1].flags, 0x05000000u);
  const uint32_t top = posts[1].words.at(0);
  // Vertices are 32 bytes apart and go down in memory. The second triangle is named as vertices 2,
  // 1, 3, which keeps the winding of the first.
  EXPECT_EQ(posts[1].words, (Words{top, top - 32, top - 64, top - 64, top - 32, top - 96}));
}

TEST_F(StreamTest, PolygonOffsetIsAddedToEveryVertex) {
  open(kChipFormat);
  glEnable(GL_LINE_SMOOTH);
  glEnable(GL_DEPTH_TEST);
  glEnable(GL_POLYGON_OFFSET_FILL);
  glEnable(GL_POLYGON_OFFSET_LINE);
  glPolygonOffset(2, 8);
  const auto posts = trace([] {
                       // Word 10 is the z of the second vertex, 8 + 2. The offset is the factor 2
                       // times the steeper of the two slopes, 1/60, plus 8 units of 1/4096. For
                       // the line, word 7 is the second z after the count, and the slope is 0.25
                       // over 8 pixels, taken as positive although z falls.
                       drawVertices(GL_TRIANGLES, {{0, 0, 0.25f}, {16, 4, 0.5f}, {4, 16, 0.25f}});
                       drawVertices(GL_LINES, {{1, 5, 0.5f}, {9, 5, 0.25f}});
                     }).posts;
  // The triangle's plane rises by 1/60 a pixel in x and falls by 1/240 in y; a line has its slope.
  EXPECT_NEAR(real(posts.at(1).words.at(10)), 0.5 + 8.0 / 4096 + 2.0 / 60, 1e-5);
  EXPECT_NEAR(real(posts.at(3).words.at(7)), 0.25 + 8.0 / 4096 + 2 * 0.25 / 8, 1e-5);
}

TEST_F(StreamTest, RegistersArePostedOnlyAfterAChange) {
  open(kChipFormat);
  const auto registerPosts = [](auto draw) {
    return countDuring(&zelhost::ChipCounters::registerPosts, draw);
  };
  drawTriangle();
  // Counted after a first draw, so that whatever is allocated once is already there; the two draws
  // that follow must add nothing.
  const int allocations = zelhost::callCount(zelhost::Call::kGlobalAlloc);
  // The matrix is applied before the vertices reach the chip, so moving it between two draws costs
  // no second post. Blending is in the registers, so enabling it does.
  EXPECT_EQ(registerPosts([] { drawTriangle(), glTranslatef(1, 0, 0), drawTriangle(); }), 1);
  EXPECT_EQ(zelhost::callCount(zelhost::Call::kGlobalAlloc), allocations);
  EXPECT_EQ(registerPosts([] { drawTriangle(), glEnable(GL_BLEND), drawTriangle(); }), 2);
  // No fragment can pass GL_NEVER, so the triangle is dropped before it causes a post.
  EXPECT_EQ(registerPosts([] { glEnable(GL_ALPHA_TEST), glAlphaFunc(GL_NEVER, 0), drawTriangle(); }), 0);
}

}  // namespace
