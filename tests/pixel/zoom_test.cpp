// Where pixels land: zooms of either sign, cut by the window and the scissor box, and copies whose
// source and destination overlap.
#include <climits>
#include <cmath>
#include <random>

#include "pixel/pixel_test.h"

namespace {

constexpr int kSize = 20;
// These are multiples of a quarter, which a float holds exactly, so the tests can place pixel
// edges against centres without rounding.
constexpr float kZooms[] = {1, -1, 2, -2, 1.25f, -1.75f, 3.5f, 0.5f, -0.5f, 0.25f, -0.75f};

// Rows run downwards in a window and upwards in a bitmap.
class PixelZoom : public GlTest, public testing::WithParamInterface<bool> {
 protected:
  // googletest sets the parameter before it constructs the fixture, so the constructor can already
  // choose its target by it.
  PixelZoom() {
    if (GetParam()) {
      addBitmap({.depth = 16, .stencil = 8}, kSize, kSize);
    } else {
      open({.depth = 16, .stencil = 8}, kSize, kSize);
    }
  }

  // Both ends are included, and high must not lie below low. The generator's result is unsigned,
  // so a negative low wraps in the sum and the conversion to int brings it back: -3 plus a
  // remainder of 2 gives -1.
  int between(int low, int high) { return low + random() % (high - low + 1); }
  float anyZoom() { return kZooms[random() % std::size(kZooms)]; }
  static Image everything() { return readPixels(0, 0, kSize, kSize); }

  // The fixed seed repeats the same cases on each run, and since a test gets its own fixture, its
  // sequence doesn't depend on the tests before it.
  std::mt19937 random{11};
};

// The source pixel whose image holds a window pixel's centre.
int sourceOf(int pixel, float raster, float zoom) { return std::floor((pixel + 0.5 - raster) / zoom); }

TEST_P(PixelZoom, DrawsThePixelsWhoseCentresAreCovered) {
  for (int round = 0; round < 300; ++round) {
    // No edge of a source pixel passes through a centre.
    const float x = between(-6, kSize + 5) + 0.125f, y = between(-6, kSize + 5) + 0.625f;
    // With zooms in steps of 0.25 and these offsets, edges fall at .125, .375, .625 or .875 of a
    // window pixel, so the centre at .5 is never in doubt.
    const float zoomX = anyZoom(), zoomY = anyZoom();
    const int width = between(1, 24), height = between(1, 24), inset = round % 3;
    SCOPED_TRACE(testing::Message() << width << "x" << height << " at " << x << "," << y << " zoom " << zoomX
                                    << "," << zoomY);
    glClear(GL_COLOR_BUFFER_BIT);
    // The box differs in x and y, so swapped axes would show. An inset of 2 leaves columns 2 to 15
    // and rows 4 to 17, the same limits as in the loops below.
    glScissor(inset, 2 * inset, kSize - 3 * inset, kSize - 3 * inset);
    glEnable(GL_SCISSOR_TEST);
    moveRasterTo(x, y);
    glPixelZoom(zoomX, zoomY);
    drawImage(numberedImage(width, height));
    glDisable(GL_SCISSOR_TEST);

    const Image actual = everything();
    Image expected(kSize, kSize);
    for (int row = 2 * inset; row < kSize - inset; ++row) {
      for (int column = inset; column < kSize - 2 * inset; ++column) {
        // The floor matters just before the image, where truncation would turn -0.3 into source
        // pixel 0. Negative zooms need no special case: pixel 0 with the raster at 3.125 and zoom
        // -2 gives -2.625 / -2 = 1.3125, source pixel 1.
        const int i = sourceOf(column, x, zoomX), j = sourceOf(row, y, zoomY);
        if (i < 0 || i >= width || j < 0 || j >= height) continue;
        // A shrinking zoom may take its pixel from as far back as the column before.
        const int slack = std::abs(zoomX) < 1 ? std::ceil(1 / std::abs(zoomX)) : 0;
        // Red holds the source column and green the source row. The clamp accepts a drawn column
        // within the slack and turns others into a mismatch: at zoom 0.25 the slack is 4, so for i
        // = 9 columns 5 to 9 pass. Rows get no slack.
        expected.at(column, row) = {std::clamp(actual.at(column, row).r, i - slack, i), j, 255};
      }
    }
    ASSERT_TRUE(sameImage(actual, expected));
  }
}

TEST_P(PixelZoom, ShrinksEveryKindOfRowAlike) {
  constexpr int kWidth = 16;
  glPixelZoom(0.25f, 1);
  moveRasterTo(0.375f, 0);  // Pixel 0 alone reaches the first centre, so pixels 0, 4, 8 and 12 are kept.
  const auto drawnStencil = [](GLenum type, int size, bool swap, int misalignment) {
    GuardedBuffer<GLubyte> row(kWidth * size + misalignment);
    // The index goes into the low byte, or into the high one if GL is to swap the bytes. Values up
    // to 115 stay positive even as GL_BYTE.
    for (int i = 0; i < kWidth; ++i) row[i * size + (swap ? size - 1 : 0)] = 100 + i;
    glPixelStorei(GL_UNPACK_SWAP_BYTES, swap);
    // Without this clear, a variant that drew nothing would pass on the row left by the one
    // before. It also supplies the 0 expected in the fifth column.
    glClear(GL_STENCIL_BUFFER_BIT);
    glDrawPixels(kWidth, 1, GL_STENCIL_INDEX, type, row.data());
    return readRow<GLubyte>(GL_STENCIL_INDEX, GL_UNSIGNED_BYTE, 5);
  };
  for (const auto& [type, size] :
       {std::pair{GL_BYTE, 1}, {GL_UNSIGNED_BYTE, 1}, {GL_UNSIGNED_SHORT, 2}, {GL_INT, 4}}) {
    for (int variant = 0; variant < 3; ++variant) {
      EXPECT_EQ(drawnStencil(type, size, variant == 1, variant == 2),
                (std::vector<GLubyte>{100, 104, 108, 112, 0}))
          << type << " " << variant;
    }
  }

  glPixelStorei(GL_UNPACK_SWAP_BYTES, GL_FALSE);
  // Bits count from the highest, so pixels 0, 4, 8 and 12 are 1, 0, 0 and 1. The pixel after each
  // has the opposite bit, so being one off would show.
  glDrawPixels(kWidth, 1, GL_STENCIL_INDEX, GL_BITMAP,
               GuardedBuffer<GLubyte>{0b1000'0111, 0b0111'1000}.data());
  EXPECT_EQ(readRow<GLubyte>(GL_STENCIL_INDEX, GL_UNSIGNED_BYTE, 4), (std::vector<GLubyte>{1, 0, 0, 1}));

  std::vector<GLushort> packed(kWidth, 0x000F);
  // Red is the top four bits and alpha the lowest. Pixel 4 alone is red, the others opaque black,
  // and it must land in column 1.
  packed[4] = 0xF00F;
  drawRow(GL_RGBA, GL_UNSIGNED_SHORT_4_4_4_4_EXT, packed);
  EXPECT_IMAGE(readPixels(0, 0, 4, 1), Image(4, 1).fill(1, 0, 1, 1, kRed));
}

TEST_P(PixelZoom, CopiesAsIfAllWasReadFirst) {
  const Image background = numberedImage(kSize, kSize);
  const auto reset = [&] {
    glPixelZoom(1, 1);
    moveRasterTo(0, 0);
    drawImage(background);
  };
  struct Copy {
    int left, bottom, width, height;
    float x, y, zoomX, zoomY;
  };
  // Flips in which a row's edge lands on a pixel centre, or one float step beside it.
  std::vector<Copy> copies = {{7, 9, 8, 11, 2, 11.5f - 1 / 2048.0f, 1, -1},
                              {5, 1, 8, 12, 4, 10.5f - 2 / 2048.0f, 1, -1}};
  while (copies.size() < 400) {
    // Braces evaluate from left to right, so the seed fixes each case. Corners go down to -3 while
    // sizes start at 4, so some part of the source always lies inside.
    copies.push_back({between(-3, 8), between(-3, 12), between(4, 16), between(4, 20),
                      between(0, 4 * 14) / 4.0f, between(-8, 4 * kSize + 8) / 4.0f,
                      random() % 2 ? 1 : anyZoom(), anyZoom()});
  }
  for (const auto& [left, bottom, width, height, x, y, zoomX, zoomY] : copies) {
    SCOPED_TRACE(testing::Message() << width << "x" << height << " from " << left << "," << bottom << " to "
                                    << x << "," << y << " zoom " << zoomX << "," << zoomY);
    reset();
    // The expected picture comes from reading the source into memory and then drawing it, which
    // cannot suffer from overlap. In the first case source row 9 goes to row 10 and row 10 to row
    // 9, so a copy that wrote one before reading the other would differ.
    const int x0 = std::max(left, 0), y0 = std::max(bottom, 0);
    const Image source =
        readPixels(x0, y0, std::min(left + width, kSize) - x0, std::min(bottom + height, kSize) - y0);
    glPixelZoom(zoomX, zoomY);
    // Columns cut from the source still take up room in the image. With left -3, x 5 and zoom 2,
    // the first column read belongs at 5 + 3 * 2 = 11.
    moveRasterTo(x + (x0 - left) * zoomX, y + (y0 - bottom) * zoomY);
    drawImage(source);
    const Image expected = everything();

    reset();
    glPixelZoom(zoomX, zoomY);
    moveRasterTo(x, y);
    glCopyPixels(left, bottom, width, height, GL_COLOR);
    ASSERT_TRUE(sameImage(everything(), expected));
  }
}

TEST_P(PixelZoom, CopiesDepthAndStencilThroughTheZoomAndTheTransfer) {
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_ALWAYS);
  drawRow<GLushort>(GL_DEPTH_COMPONENT, GL_UNSIGNED_SHORT, {1000, 2000, 3000, 4000});
  drawRow<GLubyte>(GL_STENCIL_INDEX, GL_UNSIGNED_BYTE, {1, 2, 3, 4});
  glPixelTransferi(GL_INDEX_OFFSET, 10);
  glPixelTransferf(GL_DEPTH_SCALE, 2);
  glPixelZoom(0.5f, 1);
  // Pixel 0 spans 1.25 to 1.75 and holds the centre of column 1, and pixel 2 holds that of column
  // 2. Pixels 1 and 3 reach no centre. So column 2 gets depth 3000 * 2 and stencil 3 + 10.
  moveRasterTo(1.25f, 0);
  glCopyPixels(0, 0, 4, 1, GL_DEPTH);
  glCopyPixels(0, 0, 4, 1, GL_STENCIL);

  // Reading back goes through the same transfer, so it must be neutral again before the buffers
  // are checked.
  glPixelTransferi(GL_INDEX_OFFSET, 0);
  glPixelTransferf(GL_DEPTH_SCALE, 1);
  EXPECT_EQ(readRow<GLushort>(GL_DEPTH_COMPONENT, GL_UNSIGNED_SHORT, 4),
            (std::vector<GLushort>{1000, 2000, 6000, 4000}));
  EXPECT_EQ(readRow<GLubyte>(GL_STENCIL_INDEX, GL_UNSIGNED_BYTE, 4), (std::vector<GLubyte>{1, 11, 13, 4}));
}

TEST_P(PixelZoom, ReadsOnlyWhatLiesInsideAndLeavesTheRest) {
  drawImage(numberedImage(kSize, kSize));
  const Color untouched = {1, 2, 3, 4};
  for (const auto& [left, bottom] : {std::pair{-2, -3}, {kSize - 2, kSize - 1}, {-5, 0}, {0, kSize}}) {
    Image expected(5, 5, untouched);
    // The buffer is filled before the loop changes the expected image, so bytes that the read must
    // leave alone still hold the untouched colour. The last two corners only touch the window's
    // edge and read nothing.
    const GuardedBuffer<GLubyte> actual = rgbaBytes(expected);
    for (int y = std::max(bottom, 0); y < std::min(bottom + 5, kSize); ++y) {
      for (int x = std::max(left, 0); x < std::min(left + 5, kSize); ++x)
        expected.at(x - left, y - bottom) = {x, y, 255};
    }
    glReadPixels(left, bottom, 5, 5, GL_RGBA, GL_UNSIGNED_BYTE, actual.data());
    EXPECT_TRUE(std::ranges::equal(actual, rgbaBytes(expected))) << left << "," << bottom;
  }
}

TEST_P(PixelZoom, ExtremeNumbersAreClipped) {
  const Image block(4, 4, kRed);
  for (const float position : {1e30f, -1e30f, 3e9f, -3e9f, INFINITY, NAN}) {
    for (const float zoom : {1.0f, -1.0f, 0.25f, 1e30f}) {
      glPixelZoom(zoom, zoom);
      moveRasterTo(position, 2);
      drawImage(block);
      moveRasterTo(2, position);
      drawImage(block);
    }
  }
  moveRasterTo(2, 2);
  // Four rows at 0.0001 span 2 to 2.0004 and miss the centre at 2.5.
  for (const float zoom : {0.0f, 0.0001f, NAN}) {
    glPixelZoom(1, zoom);
    drawImage(block);
  }
  EXPECT_IMAGE(everything(), Image(kSize, kSize));

  glPixelZoom(1e30f, 1e30f);
  drawImage(block);
  Image expected = Image(kSize, kSize).fill(2, 2, kSize, kSize, kRed);
  EXPECT_IMAGE(everything(), expected);

  glPixelZoom(1, 1);
  // The raster is still at (2, 2), so the picture moves by two both ways and red now starts at 4.
  // The loop's copies lie wholly outside and must change nothing, though corner plus size would
  // overflow an int for INT_MAX.
  glCopyPixels(0, 0, INT_MAX, INT_MAX, GL_COLOR);
  expected = Image(kSize, kSize).fill(4, 4, kSize, kSize, kRed);
  for (const int corner : {INT_MIN, INT_MAX}) {
    glCopyPixels(corner, corner, INT_MAX, INT_MAX, GL_COLOR);
    glReadPixels(corner, corner, INT_MAX, INT_MAX, GL_RGBA, GL_FLOAT, GuardedBuffer<GLfloat>(0).data());
  }
  const GuardedBuffer<GLubyte> bytes(4 * kSize * kSize);
  // This sets the rows 80 bytes apart instead of INT_MAX pixels, so the part inside the window
  // fills exactly the 1600 bytes.
  glPixelStorei(GL_PACK_ROW_LENGTH, kSize);
  glReadPixels(0, 0, INT_MAX, INT_MAX, GL_RGBA, GL_UNSIGNED_BYTE, bytes.data());
  EXPECT_TRUE(std::ranges::equal(bytes, rgbaBytes(expected)));
  EXPECT_NO_GL_ERROR();
}

INSTANTIATE_TEST_SUITE_P(, PixelZoom, testing::Bool(),
                         [](auto test) { return test.param ? "Bitmap" : "Window"; });

using PixelRows = GlTest;

TEST_F(PixelRows, OrdinaryOnesAllocateNothingHoweverWideTheSource) {
  open();
  const std::vector<GLfloat> row(4 * 8192, 1.0f);
  glPixelZoom(1 / 512.0f, 1);
  drawRow(GL_RGBA, GL_FLOAT, row, 4);
  // The first drawing may allocate what is kept for later, so the count starts after it. 8192
  // pixels at 1/512 cover 16 columns.
  const int allocations = zelhost::callCount(zelhost::Call::kGlobalAlloc);
  drawRow(GL_RGBA, GL_FLOAT, row, 4);
  EXPECT_IMAGE(readPixels(0, 0, 32, 1), Image(32, 1).fill(0, 0, 16, 1, kWhite));
  EXPECT_EQ(zelhost::callCount(zelhost::Call::kGlobalAlloc), allocations);
}

TEST_F(PixelRows, MayBeWiderThanTheStackRows) {
  constexpr int kWidth = 2100;
  addBitmap({}, kWidth, 1);
  const Image numbered = numberedImage(kWidth, 1);
  drawImage(numbered);
  EXPECT_IMAGE(readPixels(0, 0, kWidth, 1), numbered);

  // An empty bitmap draws nothing but moves the raster one pixel to the right, so the copy
  // overlaps its source.
  glBitmap(0, 0, 0, 0, 1, 0, nullptr);
  zelhost::failCall(zelhost::Call::kGlobalAlloc);
  glCopyPixels(0, 0, kWidth, 1, GL_COLOR);
  EXPECT_GL_ERROR(GL_OUT_OF_MEMORY);
  // The raster has not moved, so had the failed copy drawn anything, this one would shift the
  // numbers a second time.
  glCopyPixels(0, 0, kWidth, 1, GL_COLOR);
  EXPECT_IMAGE(readPixels(1, 0, kWidth - 1, 1), numberedImage(kWidth - 1, 1));
}

TEST_F(PixelRows, AreClippedToAWindowThatHasJustShrunk) {
  for (const bool copies : {false, true}) {
    open({.doubleBuffer = true, .stencil = 8}, 120, 120);
    readPixels(0, 0, 1, 1);
    MoveWindow(window().handle(), 37, 23, 4, 4, FALSE);
    if (copies) glCopyPixels(0, 0, 120, 120, GL_STENCIL);
    std::vector<GLubyte> alpha(120 * 120);
    glReadPixels(0, 0, 120, 120, GL_ALPHA, GL_UNSIGNED_BYTE, alpha.data());
    // The format has no alpha, so pixels inside the window read 255, while the rest of the vector
    // keeps its zeros.
    EXPECT_EQ(std::ranges::count(alpha, 255), 4 * 4);
  }
}

}  // namespace
