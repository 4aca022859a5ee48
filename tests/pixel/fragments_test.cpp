// What happens to a rectangle's fragments: the fast writers for 16-bit and index buffers, and the state
// that must send an image down the general road.
#include <algorithm>
#include <cmath>
#include <functional>
#include <numeric>

#include "pixel/pixel_test.h"

namespace {

using PixelFragments = GlTest;

constexpr int kDitherSide = 4;

// The arguments are field values, up to 31, 63 and 31, not bytes.
uint32_t rgb565(int red, int green, int blue) { return red << 11 | green << 5 | blue; }

TEST_F(PixelFragments, FastWritersTruncateOrDither) {
  boot({.screenDepth = 16});
  open();
  // Rounding, as on the general road, would give a blue of 1.
  drawRow<GLubyte>(GL_RGB, GL_UNSIGNED_BYTE, {255, 128, 7}, 3);
  // The expected fields are the bytes' top bits: 255 >> 3 = 31, 128 >> 2 = 32 and 7 >> 3 = 0.
  EXPECT_EQ(pixelValue(0, 0), rgb565(31, 32, 0));

  glEnable(GL_DITHER);
  drawRow<GLubyte>(GL_RGBA, GL_UNSIGNED_BYTE, {7, 255, 128, 0}, 4);
  EXPECT_EQ(pixelValue(0, 0), rgb565(0, 63, 16));

  // A red of 128 is 15.5 steps, so half of the dither's cells are one step up, in a chequer.
  const std::vector<GLubyte> grey(3 * 12 * 4, 128);
  glRasterPos2i(1, 0);
  // A row is 36 bytes, a multiple of the default alignment of 4, so the packed vector has the
  // layout that GL expects.
  glDrawPixels(12, 4, GL_RGB, GL_UNSIGNED_BYTE, grey.data());
  for (int i = 0; i < 11 * 4; ++i) {
    const int x = 1 + i % 11, y = i / 11;
    // The upper five bits are red. Of two horizontal neighbours one must hold 15 and the other 16,
    // whichever comes first.
    EXPECT_EQ((pixelValue(x, y) >> 11) + (pixelValue(x + 1, y) >> 11), 15 + 16u) << x << "," << y;
  }
}

// A dithered channel is one of the two values nearest to the byte's, and over the dither's 16 cells they
// average it to a 16th of a step. Each byte is drawn over a 4x4 block, in every channel.
TEST_F(PixelFragments, TheDitheringFastWriterStoresANearestValue) {
  constexpr int kBlocks = 16, kSide = kBlocks * kDitherSide;
  // There are 256 blocks, and each of the three expressions takes every byte value once over them.
  // At x = 9, y = 5 the block is 18, so red is 18, green 237 and blue 18 ^ 0x5A = 72.
  const auto byteAt = [](int x, int y, int channel) {
    const int block = y / kDitherSide * kBlocks + x / kDitherSide;
    return channel == 0 ? block : channel == 1 ? 255 - block : block ^ 0x5A;
  };
  std::vector<GLubyte> image;
  for (int i = 0; i < kSide * kSide; ++i) {
    for (int c = 0; c < 3; ++c) image.push_back(byteAt(i % kSide, i / kSide, c));
  }
  for (const int screenDepth : {15, 16}) {
    SCOPED_TRACE(testing::Message() << screenDepth << " bits");
    boot({.screenDepth = screenDepth});
    open({}, kSide, kSide);
    glEnable(GL_DITHER);
    glDrawPixels(kSide, kSide, GL_RGB, GL_UNSIGNED_BYTE, image.data());
    window().present();
    const int greenBits = screenDepth == 16 ? 6 : 5;
    // From red to blue. Red starts above green and blue, at bit 11 for 5-6-5 and bit 10 for 5-5-5.
    const int shifts[] = {5 + greenBits, 5, 0}, bits[] = {5, greenBits, 5};
    int misses = 0;
    std::string first;
    for (int block = 0; block < kBlocks * kBlocks; ++block) {
      const int x0 = block % kBlocks * kDitherSide, y0 = block / kBlocks * kDitherSide;
      for (int c = 0; c < 3; ++c) {
        // The byte's place on the channel's scale, before rounding: 100 in five bits is 12.16. Its
        // cells must hold 12 or 13, and a mean within a 16th allows two or three of the sixteen to
        // hold 13. For 0 and 255 floor and ceil agree, so every cell must be exact.
        const double exact = byteAt(x0, y0, c) * double((1 << bits[c]) - 1) / 255;
        std::vector<int> stored;
        for (int cell = 0; cell < kDitherSide * kDitherSide; ++cell) {
          const int x = x0 + cell % kDitherSide, y = y0 + cell / kDitherSide;
          stored.push_back(window().valueOnScreen(x, y) >> shifts[c] & ((1 << bits[c]) - 1));
        }
        const bool nearest = std::ranges::all_of(
            stored, [&](int value) { return value == std::floor(exact) || value == std::ceil(exact); });
        const double mean = std::accumulate(stored.begin(), stored.end(), 0.0) / stored.size();
        // The count goes up just for a miss, because && skips the increment otherwise. The first
        // miss is described and the rest are merely counted, which keeps a broken dither from
        // flooding the log.
        if ((!nearest || std::abs(mean - exact) > 1.0 / 16) && misses++ == 0) {
          first = testing::PrintToString(stored) + " for byte " + std::to_string(byteAt(x0, y0, c)) +
                  " in channel " + std::to_string(c);
        }
      }
    }
    EXPECT_EQ(misses, 0) << "the first: " << first;
  }
}

TEST_F(PixelFragments, FastWritersTestAlphaInEveryOrder) {
  boot({.screenDepth = 16});
  open();
  glEnable(GL_ALPHA_TEST);
  glAlphaFunc(GL_GREATER, 0.5f);
  // The same two pixels in three byte orders. The first has an alpha of 200/255 = 0.78 and passes;
  // the second is white with 100/255 = 0.39 and must leave the cleared 0. A writer that took alpha
  // from the wrong byte would fail at one of them.
  const std::pair<GLenum, std::vector<GLubyte>> cases[] = {
      {GL_RGBA, {255, 128, 7, 200, 255, 255, 255, 100}},
      {GL_BGRA_EXT, {7, 128, 255, 200, 255, 255, 255, 100}},
      {GL_ABGR_EXT, {200, 7, 128, 255, 100, 255, 255, 255}},
  };
  for (const auto& [format, bytes] : cases) {
    glClear(GL_COLOR_BUFFER_BIT);
    drawRow(format, GL_UNSIGNED_BYTE, bytes, 4);
    EXPECT_EQ(pixelValue(0, 0), rgb565(31, 32, 0)) << format;
    EXPECT_EQ(pixelValue(1, 0), 0u) << format;
  }
}

// A zoom of 1 or -1 in each direction, from raster positions that put a 12x12 image over the edges.
void forEachUnitZoom(const std::function<void()>& check) {
  for (const float zoomX : {1, -1}) {
    for (const float zoomY : {1, -1}) {
      // For the caller's 16x16 window, -3 and 8 cut the image at the low and high edges under a
      // zoom of 1, and 8 and 19 do so under -1. The remaining position of each direction puts the
      // image wholly outside, where nothing may be drawn.
      for (const float position : {-3, 8, 19}) {
        SCOPED_TRACE(testing::Message() << zoomX << "," << zoomY << " at " << position);
        glPixelZoom(zoomX, zoomY);
        moveRasterTo(position, position);
        check();
      }
    }
  }
}

TEST_F(PixelFragments, FastWritersCoverWhatTheGeneralRoadCovers) {
  for (const bool colorIndex : {false, true}) {
    boot({.screenDepth = colorIndex ? 8 : 16});
    open({.doubleBuffer = colorIndex, .colorIndex = colorIndex}, 16, 16);
    const RECT rect = window().screenRect();
    // Lies over a part of the GL window, so the visible region is no longer one rectangle and the
    // writers have to clip around a hole.
    const HWND cover =
        createPlainWindow({.width = 3, .height = 4, .x = int(rect.left) + 6, .y = int(rect.top) + 5});

    const GLenum format = colorIndex ? GL_COLOR_INDEX : GL_RGB;
    GuardedBuffer<GLubyte> bytes(12 * 12 * (colorIndex ? 1 : 3));
    std::vector<GLushort> shorts(bytes.size());
    for (size_t i = 0; i < bytes.size(); ++i) {
      // Colours are just 0 or 255, since the two roads round differently in between. Indices run
      // from 1 to 144, so each pixel is distinct and none is 0.
      bytes[i] = colorIndex ? i + 1 : i * i % 7 < 3 ? 255 : 0;
      // 255 * 257 = 65535, so a full byte becomes a full short. Indices are not fractions of a
      // range and keep their value.
      shorts[i] = colorIndex ? bytes[i] : bytes[i] * 257;
    }
    forEachUnitZoom([&] {
      glClear(GL_COLOR_BUFFER_BIT);
      // The same picture as shorts takes the general road and serves as the reference for the
      // bytes that follow. The clear between the two keeps the first drawing from hiding pixels
      // that the second leaves out.
      glDrawPixels(12, 12, format, GL_UNSIGNED_SHORT, shorts.data());
      const Image expected = image();
      glClear(GL_COLOR_BUFFER_BIT);
      glDrawPixels(12, 12, format, GL_UNSIGNED_BYTE, bytes.data());
      EXPECT_IMAGE(image(), expected);
    });
    DestroyWindow(cover);
  }
}

TEST_F(PixelFragments, GoToTheBuffersThatAreDrawn) {
  boot({.screenDepth = 16});
  open({.doubleBuffer = true});
  // Leaves the read buffer changed, which the copy further down has to undo.
  const auto colorIn = [](GLenum buffer) {
    glReadBuffer(buffer);
    return readPixels(0, 0, 1, 1).at(0, 0);
  };
  glDrawBuffer(GL_FRONT_AND_BACK);
  drawImage(Image(1, 1, kRed));
  // With no buffer selected the green image must vanish, so both buffers still hold red.
  glDrawBuffer(GL_NONE);
  drawImage(Image(1, 1, kGreen));
  EXPECT_COLOR(colorIn(GL_FRONT), kRed);
  EXPECT_COLOR(colorIn(GL_BACK), kRed);

  glDrawBuffer(GL_BACK);
  drawImage(Image(1, 1, kBlue));
  EXPECT_COLOR(colorIn(GL_FRONT), kRed);
  // The last check left GL_FRONT as the read buffer; the copy is to take blue from the back.
  glReadBuffer(GL_BACK);
  glDrawBuffer(GL_FRONT);
  glCopyPixels(0, 0, 1, 1, GL_COLOR);
  EXPECT_COLOR(colorIn(GL_FRONT), kBlue);
}

TEST_F(PixelFragments, AreFoggedAndDepthTestedAtTheRasterPosition) {
  boot({.screenDepth = 16});
  open({.depth = 16});
  glEnable(GL_FOG);
  glFogi(GL_FOG_MODE, GL_LINEAR);
  glFogfv(GL_FOG_COLOR, std::vector<GLfloat>{0, 0, 1, 1}.data());
  glRasterPos3f(0, 0, 0.25f);
  drawImage(Image(2, 2, kRed));
  // Fog runs from 0 to 1 by default, so a distance of 0.25 keeps 0.75 of the red (191) and adds
  // 0.25 of the blue (64). The tolerance covers the coarse steps of a 16-bit screen.
  EXPECT_COLOR(pixel(1, 1), {191, 0, 64}, 4);

  glDisable(GL_FOG);
  glEnable(GL_DEPTH_TEST);
  // The red image was drawn with the depth test off and so wrote no depth. Green passes at 0.25
  // and stores it; blue at 0.75 then fails at the first pixel and passes at the second, where the
  // depth is still the cleared one.
  drawImage(Image(1, 1, kGreen));
  glRasterPos3f(0, 0, 0.75f);
  drawImage(Image(2, 1, kBlue));
  EXPECT_IMAGE(readPixels(0, 0, 2, 1), Image(2, 1, kGreen).fill(1, 0, 1, 1, kBlue));
}

TEST_F(PixelFragments, AreTexturedWithTheRasterPositionsTexel) {
  boot({.screenDepth = 16});
  open();
  const GLubyte texels[] = {255, 0, 0, 0, 255, 255};
  glTexImage1D(GL_TEXTURE_1D, 0, GL_RGB, 2, 0, GL_RGB, GL_UNSIGNED_BYTE, texels);
  // The default minifying filter wants mipmaps, and without them this texture would be incomplete
  // and have no effect.
  glTexParameteri(GL_TEXTURE_1D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_1D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glEnable(GL_TEXTURE_1D);
  // Must come before glRasterPos, which captures the current coordinate. Divided by q it is 0.375
  // / 0.5 = 0.75, the cyan texel, and cyan times yellow is green. Without the division the red
  // texel would be hit and the result would be red.
  glTexCoord4f(0.375f, 0, 0, 0.5f);
  glRasterPos2i(0, 0);
  drawImage(Image(2, 2, kYellow));
  EXPECT_IMAGE(readPixels(0, 0, 2, 2), Image(2, 2, kGreen));
}

TEST_F(PixelFragments, OfADepthImageNeedNoDepthBuffer) {
  open();
  // Depth pixels become fragments with the raster position's colour, which is white by default,
  // and with no depth test all of them pass.
  drawRow<GLuint>(GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, {0xFFFFFFFF});
  EXPECT_COLOR(pixel(0, 0), kWhite);
  EXPECT_NO_GL_ERROR();
}

TEST_F(PixelFragments, ComeAfterTheChipsTriangles) {
  open({.doubleBuffer = true});
  const auto fill = [](GLfloat red, GLfloat green) {
    glColor3f(red, green, 0);
    glBegin(GL_TRIANGLES);
    glVertex2f(0, 0);
    glVertex2f(30, 0);
    glVertex2f(0, 30);
    glEnd();
  };
  fill(1, 0);
  EXPECT_COLOR(readPixels(1, 1, 1, 1).at(0, 0), kRed);
  fill(0, 1);
  drawImage(Image(2, 2, kBlue));
  EXPECT_COLOR(pixel(1, 1), kBlue);
  fill(1, 1);
  // Since 28 + 28 is beyond the triangle's slanted edge at 30, yellow can get there just by the
  // copy, which must wait until the triangle it reads has been drawn.
  glRasterPos2i(28, 28);
  glCopyPixels(0, 0, 2, 2, GL_COLOR);
  EXPECT_COLOR(pixel(29, 29), kYellow);
}

}  // namespace
