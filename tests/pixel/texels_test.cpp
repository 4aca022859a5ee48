// The conversions between an application's image and texel storage. No GL call shows a texel's bits, so
// these run the image operations on a bare context.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "core/context.h"
#include "core/picks.h"
#include "pixel/copy_image.h"
#include "support/guarded_buffer.h"

namespace {

using Bytes = std::vector<GLubyte>;

// How one pixel lies in memory. Its size lets convert turn a row's length into a width; a packed
// type such as 5-6-5 counts as one element of two bytes.
struct Layout {
  GLenum format, type;

  int size() const { return __glElementsPerGroup(format, type) * __glBytesPerElement(type); }
};

constexpr Layout bytesOf(GLenum format) { return {format, GL_UNSIGNED_BYTE}; }
// Low byte first, as a little-endian machine stores it: 0x1234 becomes 0x34, 0x12.
Bytes word(GLushort value) { return {GLubyte(value), GLubyte(value >> 8)}; }

class Texels : public testing::Test {
 protected:
  // A 5-6-5 visual, whose scales must not show in any texel.
  Texels() {
    gc->modes.rgbMode = true;
    gc->frontBuffer.scale = {31, 63, 31, 255};
    gc->frontBuffer.inverseScale = {1 / 31.0f, 1 / 63.0f, 1 / 31.0f, 1 / 255.0f};
    __glInitPixelState(gc.get());
  }

  // Runs a row through the same steps as a real image: choose the procedures, describe both ends,
  // set up unpacking and packing, then pick the copy, which also carries it out. The procedures
  // are picked anew on each call, so a test may change the context's state between two calls. The
  // row must hold whole pixels.
  Bytes convert(Layout from, const Bytes& row, Layout to, bool applyTransfer = true) {
    __glGenericPickPixelProcs(gc.get());
    info.width = row.size() / from.size();
    info.height = 1;
    const GuardedBuffer<GLubyte> in(row), out(info.width * to.size());
    // Source and destination are replaced as a whole, while flags that a test set directly in
    // info, such as storeOpaque, stay in force for its later calls.
    info.src = {.format = from.format, .type = from.type, .image = in.data()};
    info.dst = {.format = to.format, .type = to.type, .image = out.data()};
    __glInitUnpacker(gc.get(), &info);
    __glInitPacker(gc.get(), &info);
    __glGenericPickCopyImage(gc.get(), &info, applyTransfer);
    return {out.begin(), out.end()};
  }

  std::unique_ptr<GlContext> gc = std::make_unique<GlContext>();
  // Kept as a member so that tests can set flags before a conversion and look at modifierCount
  // after it.
  GlPixelSpanInfo info;
};

TEST_F(Texels, AreStoredByFormatAndNotByComponentCount) {
  // A direct case must be done by a single modifier, the others by a different number. Fields are
  // truncated: 0x17 has 2 as its top five bits. The unused bit of kTypeXrgb1555 is stored as 1,
  // and an alpha of 127 is one short of setting the single alpha bit.
  const struct {
    GLenum format;
    Bytes pixel;
    Layout storage;
    Bytes texel;
    bool direct;
  } cases[] = {
      {GL_RGB, {0xFF, 0x07, 0x17}, {GL_RGB, kTypeRgb565}, word(0b11111'000001'00010), true},
      {GL_LUMINANCE, {0x84}, {GL_RGB, kTypeRgb565}, word(0b10000'100001'10000), true},
      {GL_RGBA, {0x08, 0x10, 0x18, 0}, {GL_RGB, kTypeXrgb1555}, word(0b1'00001'00010'00011), true},
      {GL_RGBA, {0xFF, 0, 0, 127}, {GL_RGBA, kTypeArgb1555}, word(0b0'11111'00000'00000), true},
      {GL_LUMINANCE_ALPHA, {0x12, 0xF0}, {GL_RGBA, kTypeArgb4444}, word(0xF111), true},
      {GL_RGB, {1, 2, 3}, bytesOf(GL_BGRA_EXT), {3, 2, 1, 255}, true},
      {GL_BGR_EXT, {1, 2, 3}, bytesOf(GL_BGRA_EXT), {1, 2, 3, 255}, true},
      {GL_RGBA, {1, 2, 3, 4}, bytesOf(GL_BGRA_EXT), {3, 2, 1, 4}, true},
      {GL_LUMINANCE, {9}, bytesOf(GL_RED), {9}, true},
      {GL_ABGR_EXT, {1, 2, 3, 4}, bytesOf(GL_BGRA_EXT), {2, 3, 4, 1}, false},
      {GL_BGR_EXT, {0xFF, 0, 0}, {GL_RGB, kTypeRgb565}, word(0x001F), false},
      {GL_GREEN, {0xFF}, {GL_RGB, kTypeXrgb1555}, word(0b1'00000'11111'00000), false},
      {GL_ALPHA, {0xFF}, {GL_RGBA, kTypeArgb4444}, word(0xF000), false},
      {GL_RGB, {0xFF, 0, 0}, {GL_RGBA, kTypeArgb1555}, word(0b1'11111'00000'00000), false},
      // Luminance and alpha in the chip's colour layouts.
      {GL_LUMINANCE, {0x84}, {GL_RED, kTypeRgb565}, word(0b10000'100001'10000), true},
      {GL_RGB, {0x84, 0, 0xFF}, {GL_RED, kTypeRgb565}, word(0b10000'100001'10000), false},
      {GL_RGBA, {0x2F, 0, 0xFF, 0x71}, {kFormatRedAlpha, kTypeArgb4444}, word(0x7222), false},
      {GL_LUMINANCE_ALPHA, {0x2F, 0x71}, {GL_ALPHA, kTypeArgb4444}, word(0x7FFF), false},
  };
  for (const auto& [format, pixel, storage, texel, direct] : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << format << " to " << storage.format << " " << storage.type);
    EXPECT_EQ(convert(bytesOf(format), pixel, storage), texel);
    // Looks at what the conversion just above left in info, so the two checks cannot change
    // places.
    EXPECT_EQ(info.modifierCount == 1, direct);
  }
}

TEST_F(Texels, ReadBackAsTheComponentsOfTheirStorageFormat) {
  // Fields widen to the full byte range: 21 of 63 is 85, and a nibble of 2 is 0x22. What the
  // storage format lacks reads as 0, or 255 for alpha, even where the bits are set: GL_ALPHA
  // ignores the 0xFFF in 0x7FFF.
  const std::tuple<Layout, GLushort, Bytes> cases[] = {
      {{GL_RGB, kTypeRgb565}, 0b11111'010101'00000, {255, 85, 0, 255}},
      {{GL_RGB, kTypeXrgb1555}, 0b0'00000'11111'00000, {0, 255, 0, 255}},
      {{GL_RGBA, kTypeArgb1555}, 0b0'00000'00000'11111, {0, 0, 255, 0}},
      {{GL_RGBA, kTypeArgb4444}, 0x1234, {0x22, 0x33, 0x44, 0x11}},
      {{GL_RED, kTypeRgb565}, 0xFFFF, {255, 0, 0, 255}},
      {{kFormatRedAlpha, kTypeArgb4444}, 0x7222, {0x22, 0, 0, 0x77}},
      {{GL_ALPHA, kTypeArgb4444}, 0x7FFF, {0, 0, 0, 0x77}},
  };
  for (const auto& [storage, texel, rgba] : cases) {
    EXPECT_EQ(convert(storage, word(texel), bytesOf(GL_RGBA)), rgba) << std::hex << texel;
  }
}

TEST_F(Texels, OfAnRgbTextureAreOpaqueWhateverTheSource) {
  info.storeOpaque = true;
  for (const GLenum format : {GL_RGBA, GL_BGRA_EXT, GL_ABGR_EXT}) {
    // With all source bytes equal, the order of components has no influence, and the 255 can come
    // just from the flag overriding the source's alpha.
    EXPECT_EQ(convert(bytesOf(format), {9, 9, 9, 9}, bytesOf(GL_BGRA_EXT)), (Bytes{9, 9, 9, 255})) << format;
  }
}

TEST_F(Texels, TakeTheTransferAndPaletteEntriesDoNot) {
  // Signed bytes map by (2c + 1) / 255: 0x80 is -128 and clamps to 0, 50 gives 101, and 127 gives
  // 255. As both layouts start with blue, the order stays.
  EXPECT_EQ(convert({GL_BGR_EXT, GL_BYTE}, {0x80, 50, 127}, bytesOf(GL_BGRA_EXT)), (Bytes{0, 101, 255, 255}));
  gc->state.pixel.transfer.scale[kRedChannel] = 0.5f;
  EXPECT_EQ(convert(bytesOf(GL_RGB), {200, 1, 2}, bytesOf(GL_BGRA_EXT)), (Bytes{2, 1, 100, 255}));
  info.scaleToFramebuffer = false;
  // The red scale of one half is still set, yet red comes out as 255, because the last argument
  // leaves the transfer out.
  EXPECT_EQ(convert({GL_BGR_EXT, GL_BYTE}, {0x80, 50, 127}, bytesOf(GL_RGBA), false),
            (Bytes{255, 101, 0, 255}));
}

TEST_F(Texels, OfAPaletteComeFromEveryFormatAsTheyStand) {
  info.scaleToFramebuffer = false;
  // Missing colours become 0 and a missing alpha 255, while luminance goes to all three colours.
  // GL_ALPHA alone therefore gives a black entry with that alpha.
  const struct {
    GLenum format;
    Bytes pixel, entry;
  } cases[] = {
      {GL_RED, {0x40}, {0x40, 0, 0, 255}},
      {GL_GREEN, {0x40}, {0, 0x40, 0, 255}},
      {GL_BLUE, {0x40}, {0, 0, 0x40, 255}},
      {GL_ALPHA, {0x40}, {0, 0, 0, 0x40}},
      {GL_LUMINANCE, {0x40}, {0x40, 0x40, 0x40, 255}},
      {GL_LUMINANCE_ALPHA, {0x40, 0x80}, {0x40, 0x40, 0x40, 0x80}},
      {GL_BGRA_EXT, {3, 2, 1, 4}, {1, 2, 3, 4}},
      {GL_ABGR_EXT, {4, 3, 2, 1}, {1, 2, 3, 4}},
  };
  for (const auto& [format, pixel, entry] : cases) {
    EXPECT_EQ(convert(bytesOf(format), pixel, bytesOf(GL_RGBA), false), entry) << std::hex << format;
  }
}

TEST_F(Texels, ComeFromIndicesThroughTheMapsInAnIndexContextToo) {
  const GlPixelMapEntry greens[] = {{.component = 0}, {.component = 0.2f}};
  gc->modes.rgbMode = false;
  gc->state.pixel.map(GL_PIXEL_MAP_I_TO_G) = {2, greens};
  // The index is masked to the map's two entries: 1 finds 0.2, which is 51, and 2 wraps to entry
  // 0. Red and blue have no map set here and come out as 0.
  EXPECT_EQ(convert(bytesOf(GL_COLOR_INDEX), {1, 2}, bytesOf(GL_RGB)), (Bytes{0, 51, 0, 0, 0, 0}));
}

TEST_F(Texels, ComeInRowsOfAnyWidth) {
  Bytes luminance, expected;
  // emplace_back appends one luminance and returns it, and the insert repeats it three times as
  // the expected RGB. The pattern's period of 251 divides no power of two, so a row handled in
  // pieces of such a size would show a piece that was repeated or misplaced.
  for (int i = 0; i < 5000; ++i) expected.insert(expected.end(), 3, luminance.emplace_back(i % 251));
  EXPECT_EQ(convert(bytesOf(GL_LUMINANCE), luminance, bytesOf(GL_RGB)), expected);
}

}  // namespace
