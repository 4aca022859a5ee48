// The colour buffers: every pixel size, blending, logic ops, masks, dithering, clears, the choice of
// buffers, pixel ownership and accumulation.
#include <algorithm>
#include <array>
#include <stdexcept>

#include <zelhost_chip.h>

#include "raster/raster_test.h"

namespace {

using Colors = RasterTest;
using Rgba = std::array<double, 4>;

struct Screen {
  int depth;
  std::array<int, 3> bits;

  // With the channels rounded down after `bias` is added.
  uint32_t pack(const Rgba& color, double bias = 0.5) const {
    uint32_t pixel = 0;
    // Red ends up in the highest bits and alpha is ignored. Channels must lie in 0 to 1 and the
    // bias below 1, or one would spill into its neighbour. In 5, 6, 5 bits, {0.83, 0.45, 0.12}
    // gives 26, 28 and 4, packed as 0xD384.
    for (int c = 0; c < 3; ++c) pixel = pixel << bits[c] | int(color[c] * ((1 << bits[c]) - 1) + bias);
    return pixel;
  }
};

class ColorFormats : public RasterTest, public testing::WithParamInterface<Screen> {
 protected:
  ColorFormats() : RasterTest(GetParam().depth) {}

  template <class Function>
  void expectValues(int width, int height, Function valueAt) {
    // Presenting comes first because the values are read from the screen, in its own pixel format.
    window().present();
    const std::vector<uint32_t> values = zelhost::readScreenValues(window().screenRect());
    for (int i = 0; i < width * height; ++i) {
      // The screen's rows run downwards while valueAt takes GL's y, which runs upwards: in a 12 by
      // 5 window, value 13 is x 1, y 3. The mask drops the top byte of a 32-bit pixel, which holds
      // no colour that pack knows.
      ASSERT_EQ(values[i] & 0xFFFFFF, valueAt(i % width, height - 1 - i / width))
          << "column " << i % width << ", row " << i / width;
    }
  }
};

INSTANTIATE_TEST_SUITE_P(Screens, ColorFormats,
                         testing::Values(Screen{8, {3, 3, 2}}, Screen{15, {5, 5, 5}}, Screen{16, {5, 6, 5}},
                                         Screen{24, {8, 8, 8}}, Screen{32, {8, 8, 8}}),
                         [](const auto& screen) { return std::to_string(screen.param.depth); });

constexpr Rgba kOchre = {0.83, 0.45, 0.12, 1};

TEST_P(ColorFormats, RoundAndMaskWhatIsDrawnOrCleared) {
  open({}, 12, 5);
  glColor4dv(kOchre.data());
  for (const bool masked : {false, true}) {
    // The previous pass leaves a scissor box and possibly a mask behind, and either would limit
    // the white clear.
    glDisable(GL_SCISSOR_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    clearTo(kWhite);
    glColorMask(GL_TRUE, !masked, GL_TRUE, GL_TRUE);
    scissor(0, 0, 10, 4);
    for (int y = 0; y < 3; ++y) coverRow(kEveryPipeline[y], y, 10);
    glClearColor(kOchre[0], kOchre[1], kOchre[2], 1);
    // Row 3 is filled by a clear, in the same colour as the primitives in rows 0 to 2. Columns 10
    // and 11 and row 4 stay white and show whether something spilled over.
    scissor(0, 3, 10, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    expectValues(12, 5, [&](int x, int y) {
      // A masked green keeps the 1 of the white clear.
      const Rgba drawn = {kOchre[0], masked ? 1 : kOchre[1], kOchre[2]};
      return GetParam().pack(x < 10 && y < 4 ? drawn : Rgba{1, 1, 1});
    });
  }
}

TEST_P(ColorFormats, DitherOnlyBelowThreeBytes) {
  constexpr int kMatrix[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
  constexpr Rgba kByteOchre = {212 / 255.0, 115 / 255.0, 31 / 255.0, 1};  // The chip takes colours as bytes.
  // The generic rasterizer's pipelines, then the fast rasterizer's roads and the chip, which take the quads.
  const struct {
    std::map<std::string, std::string> environment;
    bool chip = false;
  } kRoads[] = {{{{"__GL_DISABLE_FASTPATH", "1"}}},
                {{}},
                {{{"__GL_DISABLE_OG", "1"}}},
                {{{"__GL_GENERIC_SETUP", "1"}}},
                {{}, true}};
  for (const auto& road : kRoads) {
    // The environment variables choose the road, so each road needs a boot of its own.
    boot({.screenDepth = GetParam().depth, .environment = road.environment});
    // The matrix hangs from the window's top left corner, and the window from no aligned column of the
    // screen.
    addWindow({.doubleBuffer = road.chip}, {.width = 9, .height = 8, .x = 66, .y = 21});
    glEnable(GL_DITHER);
    glColor4dv(kByteOchre.data());
    const bool generic = &road == &kRoads[0];
    for (const GLenum mode : kEveryPipeline) {
      // The other roads are tested with quads alone, while the generic one has a pipeline for each
      // of the modes.
      if (!generic && mode != GL_QUADS) continue;
      SCOPED_TRACE(testing::Message() << "road " << &road - kRoads << ", mode " << mode);
      clearTo(kBlack);
      // The ninth column is left undrawn and must stay 0.
      for (int y = 0; y < 8; ++y) coverRow(mode, y, 8);
      expectValues(9, 8, [&](int x, int y) {
        // The thresholds run from 1/32 to 31/32. In 16 bits, red 212 / 255 * 31 is 25.77, so
        // matrix entries 0 to 3 give 25 and the other twelve give 26. Here 7 - y counts rows from
        // the top of the 8-row window. From 24 bits on, the colour is simply rounded.
        const double bias = GetParam().depth < 24 ? (2 * kMatrix[(7 - y) % 4][x % 4] + 1) / 32.0 : 0.5;
        return x < 8 ? GetParam().pack(kByteOchre, bias) : 0;
      });
    }
  }
}

// GL lets the dither depend on a fragment's window coordinates and nothing else, so a window that moves
// shows the same picture. Buffers start at an aligned screen x, and every road must count from the window.
TEST_F(Colors, DitherTheSameWhereverTheWindowLies) {
  constexpr int kWidth = 37, kHeight = 9;
  const Road kRoads[] = {
      {"generic", {{"__GL_DISABLE_FASTPATH", "1"}}},
      {"generated spans", {}},
      {"spanlets", {{"__GL_DISABLE_OG", "1"}}},
      {"portable set-up", {{"__GL_GENERIC_SETUP", "1"}}},
      {"the chip", {}, true},
  };
  // Both triangles of a sheet cover the window, and their spans run in opposite directions.
  static const auto sheet = [] {
    glBegin(GL_TRIANGLE_STRIP);
    for (int i = 0; i < 4; ++i) {
      const int right = i % 2, top = i / 2;
      // Colour and index are both set, so the same scene serves RGB and index screens. The
      // fractions leave the dither something to decide.
      glColor3f(0.2f + 0.6f * right, 0.7f - 0.5f * top, 0.45f);
      glIndexf(40.3f + 50 * right + 30 * top);
      glVertex3f(right * kWidth, top * kHeight, 0.5f);
    }
    glEnd();
  };
  const struct {
    const char* name;
    // Plain function pointers take only lambdas without captures, which is why the sheet above is
    // static.
    void (*draw)();
    bool chipDraws = false;
  } kScenes[] = {
      {"smooth triangles", [] { sheet(); }, true},
      {"depth-tested triangles", [] { glEnable(GL_DEPTH_TEST), sheet(); }, true},
      {"flat triangles", [] { glShadeModel(GL_FLAT), sheet(); }, true},
      {"lines",
       [] {
         glBegin(GL_LINES);
         for (int y = 0; y < kHeight; ++y) {
           glColor3f(0.1f, 0.3f, 0.6f), glIndexf(70.4f), glVertex2f(0, y + 0.5f);
           glColor3f(0.9f, 0.6f, 0.2f), glIndexf(99.6f), glVertex2f(kWidth, y + 0.5f);
         }
         glEnd();
       }},
      {"points",
       [] {
         glBegin(GL_POINTS);
         for (int i = 0; i < kWidth * kHeight; ++i) {
           glColor3f(0.53f, 0.47f, 0.41f), glIndexf(60.5f), glVertex2f(i % kWidth + 0.5f, i / kWidth + 0.5f);
         }
         glEnd();
       }},
      {"a clear",
       [] {
         glClearColor(0.53f, 0.47f, 0.41f, 1);
         glClearIndex(60.5f);
         glClear(GL_COLOR_BUFFER_BIT);
       }},
      {"pixels",
       [] {
         // A row has 3 * 37 = 111 bytes of colour and is padded to 112.
         constexpr int kRowBytes = (3 * kWidth + 3) / 4 * 4;  // Rows are unpacked from 4-byte boundaries.
         GLubyte pixels[kHeight * kRowBytes];
         // The cast wraps at 256, which spreads the bytes over the whole range.
         for (int i = 0; i < kHeight * kRowBytes; ++i) pixels[i] = GLubyte(i * 7 + 50);
         glRasterPos2i(0, 0);
         glDrawPixels(kWidth, kHeight, GL_RGB, GL_UNSIGNED_BYTE, pixels);
       }},
  };
  const struct {
    int screenDepth;
    bool index = false;
  } kScreens[] = {{8}, {8, true}, {15}, {16}};

  for (const auto& screen : kScreens) {
    for (const auto& road : kRoads) {
      if (road.chip && screen.index) continue;
      boot({.screenDepth = screen.screenDepth, .environment = road.environment});
      TestWindow& target =
          open({.doubleBuffer = road.chip, .depth = 16, .colorIndex = screen.index}, kWidth, kHeight);
      for (const auto& scene : kScenes) {
        SCOPED_TRACE(testing::Message() << scene.name << ", " << road.name << ", " << screen.screenDepth
                                        << (screen.index ? " index bits" : " bits"));
        // The tests compare positions relative to this one, so it is taken before the window
        // moves.
        const RECT first = target.screenRect();
        const auto picture = [&](POINT corner) {
          MoveWindow(target.handle(), corner.x, corner.y, kWidth, kHeight, FALSE);
          // Scenes switch on depth testing or flat shading and change the clear colour. Saving the
          // state keeps that from reaching the next picture.
          glPushAttrib(GL_ALL_ATTRIB_BITS);
          glEnable(GL_DITHER);
          // This follows the move, so the window's pixels are wiped at the new place and the depth
          // test starts afresh there.
          glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
          const int chipTriangles = zelhost::chipCounters().triangles;
          scene.draw();
          glPopAttrib();
          target.present();
          // The chip's surfaces start on an even byte, and it dithers by their columns, so on one-byte pixels
          // a window at an odd column goes to software.
          const bool chipCanFollow = screen.screenDepth != 8 || corner.x % 2 == 0;
          // Equal pictures would prove little if the chip had silently handed over to software, so
          // the triangle counter must rise exactly when the chip is expected to draw.
          EXPECT_EQ(zelhost::chipCounters().triangles > chipTriangles,
                    road.chip && scene.chipDraws && chipCanFollow);
          return zelhost::readScreenValues(target.screenRect());
        };
        const std::vector<uint32_t> expected = picture({first.left, first.top});
        for (const POINT corner : {POINT{first.left + 1, first.top}, POINT{first.left + 2, first.top + 1}}) {
          const std::vector<uint32_t> moved = picture(corner);
          // The mismatch position equals the pixel count, 333, when the pictures agree. Otherwise
          // position n is column n % 37 of row n / 37 from the top.
          EXPECT_EQ(std::ranges::mismatch(moved, expected).in1 - moved.begin(), kWidth * kHeight)
              << "the first pixel that differs, at " << corner.x << ", " << corner.y;
        }
        // Otherwise each scene would start two columns and one row further on than the last, and
        // the reference picture would no longer come from the same place.
        MoveWindow(target.handle(), first.left, first.top, kWidth, kHeight, FALSE);
      }
    }
  }
}

// A bitmap has no hardware fill. Its rows start at every alignment, and its clears dither like drawing.
TEST_P(ColorFormats, MemoryClearsFillExactlyWhatARectangleWould) {
  TestBitmap& bitmap = addBitmap({}, 14, 7, GetParam().depth);
  glColor4dv(kOchre.data());
  for (int variant = 0; variant < 10; ++variant) {
    (variant % 2 ? glEnable : glDisable)(GL_DITHER);
    const auto render = [&](bool byClear) {
      glDisable(GL_SCISSOR_TEST);
      clearTo(kBlue);
      // Odd variants dither and even ones don't. The box starts at column 0 to 4 and is 1 to 10
      // wide, so both of its ends meet different alignments. Variant 9 ends exactly at the right
      // edge, 4 + 10 = 14.
      scissor(variant / 2, 1, 1 + variant, 5);
      glClearColor(kOchre[0], kOchre[1], kOchre[2], 1);
      byClear ? glClear(GL_COLOR_BUFFER_BIT) : glRecti(0, 0, 14, 7);
      return bitmap.image();
    };
    const Image cleared = render(true);
    EXPECT_IMAGE(cleared, render(false)) << variant;
    // Two equal pictures could both be wrong in extent, so the blue left over is counted too.
    // Variant 3 covers 4 columns of 5 rows and leaves 98 - 20 = 78.
    EXPECT_EQ(cleared.count(kBlue), 14 * 7 - std::min(1 + variant, 14 - variant / 2) * 5);
  }
}

double blendWeight(GLenum factor, int c, const Rgba& source, const Rgba& dest) {
  switch (factor) {
    case GL_ONE: return 1;
    case GL_SRC_COLOR: return source[c];
    case GL_DST_COLOR: return dest[c];
    case GL_SRC_ALPHA: return source[3];
    case GL_DST_ALPHA: return dest[3];
    // With the alphas used below, 0.7 and 0.6, the colour weight is min(0.7, 0.4) = 0.4, while
    // alpha itself takes 1.
    case GL_SRC_ALPHA_SATURATE: return c == 3 ? 1 : std::min(source[3], 1 - dest[3]);
    case GL_ZERO: return 0;
    // GL numbers each one-minus factor directly after the factor it complements, so one step back
    // finds the weight to subtract. Pass only blend factors, since other values would recurse
    // through unrelated numbers.
    default: return 1 - blendWeight(factor - 1, c, source, dest);
  }
}

TEST_F(Colors, BlendWithEveryPairOfFactors) {
  open({.alpha = true}, 2, 1);
  const Rgba source = {0.9, 0.5, 0.1, 0.7}, dest = {0.8, 0.2, 0.4, 0.6};
  glColor4dv(source.data());
  for (const GLenum s :
       {GL_ZERO, GL_ONE, GL_DST_COLOR, GL_ONE_MINUS_DST_COLOR, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA,
        GL_DST_ALPHA, GL_ONE_MINUS_DST_ALPHA, GL_SRC_ALPHA_SATURATE}) {
    for (const GLenum d : {GL_ZERO, GL_ONE, GL_SRC_COLOR, GL_ONE_MINUS_SRC_COLOR, GL_SRC_ALPHA,
                           GL_ONE_MINUS_SRC_ALPHA, GL_DST_ALPHA, GL_ONE_MINUS_DST_ALPHA}) {
      // Each pair needs a fresh destination. Blending is still on from the previous pair, but
      // glClear ignores it.
      clearTo(Color::fromUnit(dest[0], dest[1], dest[2], dest[3]));
      blend(s, d);
      coverRow(GL_QUADS, 0, 2);
      const auto mix = [&](int c) {
        return source[c] * blendWeight(s, c, source, dest) + dest[c] * blendWeight(d, c, source, dest);
      };
      // The tolerance of 1 is needed because the destination was rounded to bytes before it was
      // blended, while mix works on the exact fractions.
      EXPECT_COLOR(readPixels(1, 0, 1, 1).at(0, 0), Color::fromUnit(mix(0), mix(1), mix(2), mix(3)), 1)
          << s << " " << d;
    }
  }
}

// A format that offers alpha keeps it on every road, or GL_DST_ALPHA would blend with a 1 that nothing wrote.
// Cleared to 0, alpha reads 0 and blends as 0.
TEST_F(Colors, EveryFormatThatOffersAlphaKeepsIt) {
  const auto expectAlphaKept = [](const TestTarget& target, const char* what, int depth) {
    target.makeCurrent();
    SCOPED_TRACE(testing::Message() << what << ", " << depth << " bits");
    EXPECT_GT(integer(GL_ALPHA_BITS), 0);
    glClearColor(1, 1, 1, 0);
    glClear(GL_COLOR_BUFFER_BIT);
    // With a stored alpha of 0, red gets weight 0 and white weight 1, so the rectangle must leave
    // no trace. If alpha were read as 1, the rectangle would come out red.
    blend(GL_DST_ALPHA, GL_ONE_MINUS_DST_ALPHA);
    drawRect(0, 0, 4, 2, kRed);
    EXPECT_IMAGE(readPixels(0, 0, 4, 4), Image(4, 4, {255, 255, 255, 0}));
  };
  for (const int depth : {8, 15, 16, 24, 32}) {
    boot({.screenDepth = depth});
    int kept = 0;
    // Software draws a single-buffered window, and the chip a double-buffered one.
    for (const bool doubleBuffer : {false, true}) {
      // A runtime_error here counts as a target that offers no alpha. It must not end the test,
      // because the count below decides whether that was right for the depth.
      try {
        expectAlphaKept(addWindow({.doubleBuffer = doubleBuffer, .alpha = true}, {.width = 4, .height = 4}),
                        doubleBuffer ? "the chip" : "software", depth);
        ++kept;
      } catch (const std::runtime_error&) {
      }
    }
    try {
      expectAlphaKept(addBitmap({.alpha = true}, 4, 4, depth), "a bitmap", depth);
      ++kept;
    } catch (const std::runtime_error&) {
    }
    // Only 32-bit pixels have room for an alpha channel worth the name.
    EXPECT_EQ(kept, depth == 32 ? 3 : 0) << depth << " bits";
  }
}

TEST_F(Colors, IndicesGoThroughLogicOpAndWriteMask) {
  // Each half of s and d contains all four pairs of bits, so two different logic ops cannot give
  // the same result.
  constexpr unsigned s = 0xCA, d = 0xA6, kMask = 0x7F;
  // The order follows GL's numbering from GL_CLEAR to GL_SET, because the table is indexed by op -
  // GL_CLEAR.
  constexpr unsigned kResults[] = {0,        s & d,    s & ~d, s,      ~s & d, d,      s ^ d,    s | d,
                                   ~(s | d), ~(s ^ d), ~d,     s | ~d, ~s,     ~s | d, ~(s & d), ~0u};
  useScreen(8);
  open({.colorIndex = true}, 4, 3);
  glEnable(GL_INDEX_LOGIC_OP);
  glIndexi(s);
  glClearIndex(d);
  for (GLenum op = GL_CLEAR; op <= GL_SET; ++op) {
    glLogicOp(op);
    // A clear obeys the index mask but not the logic op. The full mask lets it restore all bits of
    // d.
    glIndexMask(~0u);
    glClear(GL_COLOR_BUFFER_BIT);
    glIndexMask(kMask);
    for (int y = 0; y < 3; ++y) {
      coverRow(kEveryPipeline[y], y, 3);
      // The top bit is masked off and keeps d's 1. For GL_XOR, s ^ d is 0x6C and the pixel becomes
      // 0xEC.
      EXPECT_EQ(pixelValue(1, y), (kResults[op - GL_CLEAR] & kMask) | (d & ~kMask)) << op << " " << y;
    }
  }

  glIndexMask(0x0F);
  glClearIndex(0x31);
  glClear(GL_COLOR_BUFFER_BIT);
  // Column 3 was not drawn on, so it still held 0xA6. The masked clear replaces its low half with
  // that of 0x31.
  EXPECT_EQ(pixelValue(3, 0), 0xA1u);
}

TEST_F(Colors, GoToBothBuffersOrToNone) {
  open({.doubleBuffer = true, .depth = 16}, 6, 6);
  for (const auto& [buffer, color] : {std::pair{GL_FRONT, kRed}, {GL_BACK, kGreen}}) {
    glDrawBuffer(buffer);
    clearTo(color);
  }
  glDrawBuffer(GL_FRONT_AND_BACK);
  // Adding blue turns the red front magenta and the green back cyan, which shows that each buffer
  // blends with its own contents.
  blend(GL_ONE, GL_ONE);
  setColor(kBlue);
  scissor(1, 0, 5, 6);
  for (int y = 0; y < 3; ++y) coverRow(kEveryPipeline[y], y, 4);
  glLineWidth(2);
  // A line of width 2 centred on y = 4 fills rows 3 and 4. The scissor box cuts column 0 from it
  // and from the rows below.
  draw(GL_LINES, {{0.5, 4}, {4.5, 4}});
  scissor(5, 0, 1, 2);
  clearTo(kWhite);

  glDisable(GL_SCISSOR_TEST);
  glDrawBuffer(GL_NONE);
  glEnable(GL_DEPTH_TEST);
  // Without a colour buffer the primitives must still write depth, and the pictures compared at
  // the end must show no colour from them.
  for (int y = 0; y < 3; ++y) coverRow(kEveryPipeline[y], y, 4, 0.25);
  for (int y = 0; y < 3; ++y) EXPECT_NEAR(depthAt(0, y), 0.25, 1e-4);

  glFinish();
  EXPECT_IMAGE(window().onScreen(), Image(6, 6, kRed).fill(1, 0, 3, 5, kMagenta).fill(5, 0, 1, 2, kWhite));
  EXPECT_IMAGE(image(), Image(6, 6, kGreen).fill(1, 0, 3, 5, kCyan).fill(5, 0, 1, 2, kWhite));
}

TEST_F(Colors, TouchOnlyPixelsThatTheWindowOwns) {
  useScreen(16);
  TestWindow& covered = addWindow({}, {.width = 8, .height = 4, .x = 20, .y = 20});
  // The second window lies over columns 2 to 4 of the first, and its blue must survive the masked
  // clear and the primitives drawn for the window beneath.
  addWindow({}, {.width = 3, .height = 4, .x = 22, .y = 20});
  clearTo(kBlue);
  covered.makeCurrent();
  glColorMask(GL_TRUE, GL_TRUE, GL_FALSE, GL_TRUE);
  clearTo(kRed);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  for (int y = 0; y < 3; ++y) coverRow(kEveryPipeline[y], y, 7);
  EXPECT_IMAGE(image(), Image(8, 4, kRed).fill(0, 0, 7, 3, kWhite).fill(2, 0, 3, 4, kBlue));
}

TEST_F(Colors, ReadAsZeroOffTheScreenButNotOutsideTheScissor) {
  addWindow({.doubleBuffer = true}, {.width = 8, .height = 8, .x = -3, .y = -2});
  clearTo(kYellow);
  window().present();
  glReadBuffer(GL_FRONT);
  for (const GLenum drawBuffer : {GL_BACK, GL_FRONT}) {
    glDrawBuffer(drawBuffer);
    scissor(5, 1, 1, 1);
    const Image actual = readPixels(0, 0, 8, 8);
    // The window hangs 3 columns over the left edge of the screen and 2 rows over the top, so 5 by
    // 6 pixels are visible. The scissor box of one pixel must not limit the read.
    EXPECT_EQ(actual.count(kYellow), 5 * 6);
    EXPECT_COLOR(actual.at(2, 3), Color{0, 0, 0, 0});
  }
}

TEST_F(Colors, AccumulateWithinTheScissorAndReturnUnblended) {
  open({.alpha = true, .accum = true}, 6, 2);
  glClearAccum(0.5f, -1, 0, 1);
  glClear(GL_ACCUM_BUFFER_BIT);
  // Pixels outside this box keep the cleared accumulation values, which the return at the end must
  // bring out as red.
  scissor(1, 0, 3, 1);
  clearTo({200, 100, 40, 80});
  glAccum(GL_LOAD, 0.5f);
  clearTo({40, 200, 0, 240});
  glAccum(GL_ACCUM, 0.25f);
  glAccum(GL_MULT, 0.5f);
  // In bytes, red goes from 200 / 2 = 100 to 110, then 55, then 29.5, and returns doubled as 59.
  // Blue falls to -15.5, so the buffer must hold negative values, and returns as 0.
  glAccum(GL_ADD, -0.1f);
  scissor(3, 0, 1, 1);
  glAccum(GL_MULT, -0.0f);

  glDisable(GL_SCISSOR_TEST);
  // These factors discard whatever is drawn, so the returned colours can only arrive if GL_RETURN
  // bypasses blending.
  blend(GL_ZERO, GL_ONE);
  glAccum(GL_RETURN, 2);
  glRecti(0, 0, 6, 2);  // Changes nothing, if blending is on again.
  EXPECT_IMAGE(readPixels(0, 0, 6, 2),
               Image(6, 2, kRed).fill(1, 0, 2, 1, {59, 49, 0, 49}).fill(3, 0, 1, 1, {0, 0, 0, 0}), 1);
}

TEST_F(Colors, AccumRefusesBadCallsAndRestsOutsideRenderMode) {
  open({}, 2, 2);
  glAccum(GL_LOAD, 1);
  EXPECT_GL_ERROR(GL_INVALID_OPERATION);

  open({.accum = true}, 2, 2);
  // GL_ONE is no accumulation operation, so the context that does have the buffer must refuse it
  // for that reason.
  glAccum(GL_ONE, 1);
  EXPECT_GL_ERROR(GL_INVALID_ENUM);
  glBegin(GL_POINTS);
  glAccum(GL_ADD, 1);
  glEnd();
  EXPECT_GL_ERROR(GL_INVALID_OPERATION);

  GLuint hits[4];
  // GL requires the selection buffer to be set before select mode is entered.
  glSelectBuffer(4, hits);
  glRenderMode(GL_SELECT);
  // In select mode the call must do nothing and raise no error. Had it added 1, the return below
  // would turn the pixel white.
  glAccum(GL_ADD, 1);
  glRenderMode(GL_RENDER);
  glAccum(GL_RETURN, 1);
  EXPECT_NO_GL_ERROR();
  EXPECT_COLOR(pixel(0, 0), kBlack);
}

}  // namespace
