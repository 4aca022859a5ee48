// Storing texels and reading them back: formats, borders, sub-images, copies, proxies and bad arguments.
#include <climits>
#include <numeric>

#include "texture/texture_queries.h"

namespace {

// Loads small images whose texels are known byte values, changes or copies over parts of them,
// then reads the whole level back and compares every byte, so a texel in the wrong place shows as
// clearly as a wrong value. SetUp gives each test a small window and an unpack alignment of 1, so
// rows of odd widths can be passed without padding. Within a test each step works on the image and
// pixel state that the step before it left, so the order of statements matters. Proxies are
// checked by their level queries alone, since they hold no texels.
class TextureImages : public GlTest {
 protected:
  void SetUp() override {
    open({}, 4, 4);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  }
};

// Counts up from 1 and wraps as a byte: element 255 holds 0, and element 2048 holds 1 again.
Bytes ramp(size_t count) {
  Bytes bytes(count);
  std::iota(bytes.begin(), bytes.end(), 1);
  return bytes;
}

// Width and height include the border, so 4 by 3 with a border of 1 has an interior of 2 by 1.
void loadGreys(GLsizei width, GLsizei height, GLint border = 0) {
  glTexImage2D(GL_TEXTURE_2D, 0, GL_LUMINANCE, width, height, border, GL_LUMINANCE, GL_UNSIGNED_BYTE,
               ramp(width * height).data());
}

TEST_F(TextureImages, EachInternalFormatKeepsItsComponents) {
  const struct {
    GLenum format;
    Bytes texel;
    // In the order red, green, blue, alpha, luminance, intensity, which is the order of the six
    // consecutive size enums that the loop below steps through.
    std::vector<GLint> bits;
  } kCases[] = {
      {GL_RGBA, {255, 0, 255, 0x66}, {8, 8, 8, 8, 0, 0}},
      {3, {255, 0, 255, 255}, {8, 8, 8, 0, 0, 0}},
      {GL_RGB5, {255, 0, 255, 255}, {5, 6, 5, 0, 0, 0}},
      {GL_RGBA4, {255, 0, 255, 0x66}, {4, 4, 4, 4, 0, 0}},
      {GL_RGB5_A1, {255, 0, 255, 0}, {5, 5, 5, 1, 0, 0}},
      {GL_LUMINANCE12, {255, 0, 0, 255}, {0, 0, 0, 0, 8, 0}},
      {GL_LUMINANCE4, {255, 0, 0, 255}, {0, 0, 0, 0, 5, 0}},
      {2, {255, 0, 0, 0x66}, {0, 0, 0, 8, 8, 0}},
      {GL_LUMINANCE4_ALPHA4, {255, 0, 0, 0x66}, {0, 0, 0, 4, 4, 0}},
      {GL_ALPHA, {0, 0, 0, 0x66}, {0, 0, 0, 8, 0, 0}},
      {GL_ALPHA4, {0, 0, 0, 0x66}, {0, 0, 0, 4, 0, 0}},
      {GL_INTENSITY, {255, 0, 0, 255}, {0, 0, 0, 0, 0, 8}},
      {GL_INTENSITY4, {255, 0, 0, 255}, {0, 0, 0, 0, 0, 4}},
  };
  // Alpha 0x66 is 102, which four bits hold exactly (6 * 17), so the 4-bit formats return it
  // unchanged. One bit rounds it down to 0. Luminance and intensity are taken from red, and come
  // back in red alone.
  const GLubyte given[] = {255, 0, 255, 0x66};
  for (const auto& [format, texel, bits] : kCases) {
    SCOPED_TRACE(format);
    glTexImage2D(GL_TEXTURE_2D, 0, format, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, given);
    EXPECT_EQ(texelsAs(GL_RGBA, 4), texel);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(levelValue(GL_TEXTURE_RED_SIZE + i), bits[i]);
  }
}

TEST_F(TextureImages, OffsetsCountFromInsideTheBorder) {
  const GLubyte patch[] = {100, 101};
  loadGreys(4, 3, 1);
  // Offset -1 is the left border column and offset 0 the first interior row, which is stored row
  // 1. The patch thus lands on elements 1 * 4 + 0 = 4 and 2 * 4 + 0 = 8.
  glTexSubImage2D(GL_TEXTURE_2D, 0, -1, 0, 1, 2, GL_LUMINANCE, GL_UNSIGNED_BYTE, patch);
  EXPECT_EQ(texelsAs(GL_LUMINANCE, 1), (Bytes{1, 2, 3, 4, 100, 6, 7, 8, 101, 10, 11, 12}));

  // The widest row there can be, through a conversion.
  Bytes row = ramp(2050);
  // 2050 is 2048 texels and a border texel at each end.
  glTexImage1D(GL_TEXTURE_1D, 0, GL_RGBA, 2050, 1, GL_GREEN, GL_UNSIGNED_BYTE, row.data());
  // Offset 2047 is the last interior texel, element 2048 with the border counted, so the patch
  // covers it and the right border.
  glTexSubImage1D(GL_TEXTURE_1D, 0, 2047, 2, GL_GREEN, GL_UNSIGNED_BYTE, patch);
  row[2048] = 100, row[2049] = 101;
  EXPECT_EQ(texelsAs(GL_GREEN, 1, GL_TEXTURE_1D), row);
}

TEST_F(TextureImages, ReadingBackAppliesTheTransferAtOnce) {
  loadGreys(2, 1);
  // Set only after the load, because a load applies the transfer too: set earlier, the scale would
  // count twice and give 9 and 18.
  glPixelTransferf(GL_RED_SCALE, 3);
  EXPECT_EQ(texelsAs(GL_RED, 1), (Bytes{3, 6}));
}

TEST_F(TextureImages, ACopyCutByTheWindowLandsWhereItBelongs) {
  for (const bool doubleBuffer : {false, true}) {
    open({.doubleBuffer = doubleBuffer}, 4, 4);
    glColor3ub(70, 0, 0);
    glRecti(0, 0, 1, 1);
    glCopyTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, 0, 0, 2, 2, 0);
    EXPECT_EQ(texelsAs(GL_RED, 1), (Bytes{70, 0, 0, 0}));

    loadGreys(4, 2);
    // The rectangle starts one pixel left of and below the window. Pixel (0, 0) is its column 1,
    // row 1, and so belongs at texel (1 + 1, 0 + 1), element 6. Texels whose source lies outside
    // keep their greys, such as 5 and 6.
    glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 1, 0, -1, -1, 3, 2);
    EXPECT_EQ(texelsAs(GL_RED, 1), (Bytes{1, 2, 3, 4, 5, 6, 70, 0}));

    glCopyTexImage1D(GL_TEXTURE_1D, 0, GL_LUMINANCE, 0, 0, 4, 1);
    // Source pixel -1 is outside, so offset 1 keeps its 0. Pixel 0 goes to offset 2, which is the
    // right border, element 3.
    glCopyTexSubImage1D(GL_TEXTURE_1D, 0, 1, -1, 0, 2);
    EXPECT_EQ(texelsAs(GL_RED, 1, GL_TEXTURE_1D), (Bytes{70, 0, 0, 70}));
  }
}

TEST_F(TextureImages, AProxyDescribesWhatFitsAndEmptiesForTheRest) {
  // Level 1 may be half as wide as level 0, so 1024 and two border texels just fit, while 2048
  // below would imply a level 0 of 4096.
  glTexImage2D(GL_PROXY_TEXTURE_2D, 1, GL_RGB5, 1026, 4, 1, GL_RGB, GL_FLOAT, nullptr);
  EXPECT_EQ(levelValue(GL_TEXTURE_WIDTH, GL_PROXY_TEXTURE_2D, 1), 1026);
  glTexImage2D(GL_PROXY_TEXTURE_2D, 1, GL_RGB5, 2048, 4, 0, GL_RGB, GL_FLOAT, nullptr);
  for (const GLenum pname :
       {GL_TEXTURE_WIDTH, GL_TEXTURE_BORDER, GL_TEXTURE_COMPONENTS, GL_TEXTURE_RED_SIZE}) {
    EXPECT_EQ(levelValue(pname, GL_PROXY_TEXTURE_2D, 1), 0);
  }
  // A proxy that does not fit reports it through zeroed values, not through an error.
  EXPECT_NO_GL_ERROR();
}

TEST_F(TextureImages, ARefusedCommandLeavesTheImageWhole) {
  static GLubyte data[64];
  const auto image = [](GLint level, GLint internal, GLsizei size, GLint border, GLenum format = GL_RGB,
                        GLenum type = GL_BYTE) {
    // Captures by value, since the command runs after the call that made it has returned; data is
    // static and needs no capture.
    return [=] { glTexImage2D(GL_TEXTURE_2D, level, internal, size, size, border, format, type, data); };
  };
  const auto subImage = [](GLint level, GLint offset, GLsizei size) {
    return [=] { glTexSubImage2D(GL_TEXTURE_2D, level, offset, 0, size, 1, GL_RED, GL_BYTE, data); };
  };
  loadGreys(2, 2);
  // Gives level 3 an index image, so that the GL_RED sub-image below meets the wrong kind of texel
  // there, while level 1 has no image at all.
  glTexImage2D(GL_TEXTURE_2D, 3, GL_COLOR_INDEX8_EXT, 1, 1, 0, GL_COLOR_INDEX, GL_BYTE, data);
  // Several sizes probe arithmetic as well as limits: 1 << 30 at level 2 stands for a level 0 of
  // 2^32, and INT_MAX + 2 overflows an int. Size 6 with border 2 has a valid interior of 2, so
  // only the border can be at fault.
  expectRefusals({
      {GL_INVALID_VALUE, image(0, 3, 3, 0)},
      {GL_INVALID_VALUE, image(0, 3, INT_MIN, 0)},
      {GL_INVALID_VALUE, image(0, 3, 4096, 0)},
      {GL_INVALID_VALUE, image(2, 3, 1 << 30, 0)},
      {GL_INVALID_VALUE, image(12, 3, 1, 0)},
      {GL_INVALID_VALUE, image(0, 3, 6, 2)},
      {GL_INVALID_VALUE, image(0, GL_COLOR_INDEX8_EXT, 1, 0)},
      {GL_INVALID_ENUM, image(0, GL_RGB2_EXT, 1, 0)},
      {GL_INVALID_ENUM, image(0, 3, 1, 0, GL_DEPTH_COMPONENT)},
      {GL_INVALID_ENUM, image(0, 3, 1, 0, GL_RGB, GL_BITMAP)},
      {GL_INVALID_OPERATION, image(0, 3, 1, 0, GL_RGB, GL_UNSIGNED_SHORT_4_4_4_4_EXT)},
      {GL_INVALID_VALUE, subImage(0, -1, 1)},
      {GL_INVALID_VALUE, subImage(0, INT_MAX, 2)},
      {GL_INVALID_OPERATION, subImage(1, 0, 1)},
      {GL_INVALID_OPERATION, subImage(3, 0, 1)},
      {GL_INVALID_ENUM, [] { glTexImage1D(GL_TEXTURE_2D, 0, 3, 1, 0, GL_RGB, GL_BYTE, data); }},
      {GL_INVALID_ENUM, [] { glCopyTexImage2D(GL_TEXTURE_2D, 0, 3, 0, 0, 1, 1, 0); }},
      {GL_INVALID_ENUM, [] { glGetTexImage(GL_PROXY_TEXTURE_2D, 0, GL_RGB, GL_BYTE, data); }},
      {GL_OUT_OF_MEMORY, [&] { zelhost::failCall(zelhost::Call::kGlobalAlloc), image(0, 3, 4, 0)(); }},
  });
  EXPECT_EQ(texelsAs(GL_RED, 1), ramp(4));
}

}  // namespace
