// Every format and type in both directions, and the store modes that say where an image's bytes lie.
#include <cmath>
#include <cstring>
#include <random>

#include "pixel/pixel_test.h"

namespace {

using PixelFormats = GlTest;
using Bytes = std::vector<GLubyte>;

// Each letter of components stands for one element of a pixel, in the order in which the elements
// lie in memory. The string's length is therefore the number of elements per pixel, and the tests
// multiply it by a type's size to get a pixel's bytes.
struct ColorFormat {
  GLenum name;
  std::string components;
};

const ColorFormat kFormats[] = {
    {GL_RED, "r"},       {GL_GREEN, "g"},       {GL_BLUE, "b"},        {GL_ALPHA, "a"},
    {GL_RGB, "rgb"},     {GL_RGBA, "rgba"},     {GL_LUMINANCE, "l"},   {GL_LUMINANCE_ALPHA, "la"},
    {GL_BGR_EXT, "bgr"}, {GL_BGRA_EXT, "bgra"}, {GL_ABGR_EXT, "abgr"},
};

struct ElementType {
  GLenum name;
  int size;
  bool isSigned;

  // The largest unsigned value of that many bytes, such as 255 or 65535. Signed types use it too,
  // since GL maps a signed c to (2c + 1) / range. It has no meaning for GL_FLOAT, whose branches
  // in store and load take no scaled value.
  double range() const { return std::ldexp(1.0, 8 * size) - 1; }

  // Writes one element in the machine's byte order. A signed type solves GL's formula for c: a
  // unit of 51/255 in a GL_BYTE is (51 - 1) / 2 = 25. The copy takes the first size bytes of a
  // 64-bit integer, which are its low ones on a little-endian machine.
  void store(double unit, GLubyte* out) const {
    const auto asFloat = static_cast<float>(unit);
    const int64_t asInteger = std::llround(isSigned ? (unit * range() - 1) / 2 : unit * range());
    std::memcpy(out, name == GL_FLOAT ? static_cast<const void*>(&asFloat) : &asInteger, size);
  }

  // Of an element that is not negative.
  double load(const GLubyte* in) const {
    // Starting from zero matters for types shorter than four bytes, as the copy leaves the upper
    // bytes alone. Nothing extends a sign, hence the limit to elements that are not negative.
    uint32_t bits = 0;
    std::memcpy(&bits, in, size);
    if (name == GL_FLOAT) return std::bit_cast<float>(bits);
    // The inverse of store: a GL_BYTE of 25 gives (2 * 25 + 1) / 255 = 0.2.
    return (isSigned ? 2.0 * bits + 1 : bits) / range();
  }
};

// PlaceEveryElement picks its types by their position here (0, 2 and 6), so a reordering changes
// what it covers.
constexpr ElementType kTypes[] = {
    {GL_UNSIGNED_BYTE, 1, false}, {GL_BYTE, 1, true}, {GL_UNSIGNED_SHORT, 2, false}, {GL_SHORT, 2, true},
    {GL_UNSIGNED_INT, 4, false},  {GL_INT, 4, true},  {GL_FLOAT, 4, false},
};

// Odd, so that a signed byte holds them exactly. The second one's luminance overflows.
constexpr Color kSamples[] = {{11, 51, 101, 201}, {255, 129, 1, 63}};

// The caller decides what luminance means, because GL treats it differently in each direction: a
// drawn one is copied to red, green and blue, while a read one is the sum of the three.
int component(Color color, char name, int luminance) {
  return name == 'r'   ? color.r
         : name == 'g' ? color.g
         : name == 'b' ? color.b
         : name == 'a' ? color.a
                       : luminance;
}

TEST_F(PixelFormats, DrawsEveryFormatInEveryType) {
  open({.alpha = true});
  for (const ColorFormat& format : kFormats) {
    for (const ElementType& type : kTypes) {
      // Holds exactly the two pixels. The image has one row, so the unpack alignment adds no
      // padding that would have to be counted.
      GuardedBuffer<GLubyte> image(std::size(kSamples) * format.components.size() * type.size);
      Image expected(std::size(kSamples), 1);
      GLubyte* next = image.data();
      for (int x = 0; x < expected.width(); ++x) {
        Color& color = expected.at(x, 0);
        for (char name : format.components) {
          // The second sample's green is 129, so a luminance format stores 129 and all three
          // colours are expected to be 129.
          const int value = component(kSamples[x], name, kSamples[x].g);
          type.store(value / 255.0, next);
          next += type.size;
          // A component that the format lacks is not assigned and keeps the value that the Image
          // started with. GL's own fill-in for it is 0, or 1 for alpha.
          if (name == 'r' || name == 'l') color.r = value;
          if (name == 'g' || name == 'l') color.g = value;
          if (name == 'b' || name == 'l') color.b = value;
          if (name == 'a') color.a = value;
        }
      }
      glDrawPixels(expected.width(), 1, format.name, type.name, image.data());
      EXPECT_IMAGE(readPixels(0, 0, expected.width(), 1), expected) << format.components << " " << type.name;
    }
  }
}

TEST_F(PixelFormats, ReadsEveryFormatInEveryType) {
  open({.alpha = true});
  drawImage(Image(2, 1, kSamples[0]).fill(1, 0, 1, 1, kSamples[1]));
  for (const ColorFormat& format : kFormats) {
    for (const ElementType& type : kTypes) {
      const Bytes row = readRow<GLubyte>(format.name, type.name, 2, format.components.size() * type.size);
      const GLubyte* next = row.data();
      for (Color color : kSamples) {
        for (char name : format.components) {
          // A luminance that is read is the clamped sum: 11 + 51 + 101 = 163 for the first sample,
          // and 255 + 129 + 1 = 385, which becomes 255, for the second.
          const int expected = component(color, name, std::min(color.r + color.g + color.b, 255));
          // One step of an unsigned short is about 1.5e-5 and one of an unsigned byte about
          // 0.0039, so the tolerance forgives float rounding but no wrong byte.
          EXPECT_NEAR(type.load(next), expected / 255.0, 2e-5)
              << name << " of " << format.components << " " << type.name;
          next += type.size;
        }
      }
    }
  }
}

TEST_F(PixelFormats, ClampsSignedAndFloatingComponents) {
  open({.alpha = true});
  drawRow<GLfloat>(GL_RGBA, GL_FLOAT, {1.5f, -0.25f, INFINITY, 0.2f}, 4);
  EXPECT_COLOR(readPixels(0, 0, 1, 1).at(0, 0), {255, 0, 255, 51});
  // As signed bytes these are (2c + 1) / 255: -1 for -128, 1 for 127 and -1/255 for -1. Both
  // negative ones clamp to 0, which leaves pure green.
  drawRow<GLbyte>(GL_RGB, GL_BYTE, {-128, 127, -1}, 3);
  EXPECT_COLOR(pixel(0, 0), kGreen);
}

// A full component is the type's largest value, and the two ends of a 32-bit type survive the way in.
TEST_F(PixelFormats, ThirtyTwoBitTypesReachTheirEnds) {
  open({.alpha = true});
  drawRow<GLuint>(GL_RGBA, GL_UNSIGNED_INT, {0xFFFFFFFF, 0, 0xFFFFFFFF, 0}, 4);
  EXPECT_EQ(readRow<GLuint>(GL_RGBA, GL_UNSIGNED_INT, 1, 4),
            (std::vector<GLuint>{0xFFFFFFFF, 0, 0xFFFFFFFF, 0}));
  // For a component of 0 the signed formula gives minus one half, which is no integer; the test
  // settles on 0 rather than -1.
  EXPECT_EQ(readRow<GLint>(GL_RGBA, GL_INT, 1, 4), (std::vector<GLint>{INT32_MAX, 0, INT32_MAX, 0}));
}

TEST_F(PixelFormats, PackedTypesKeepTheirFirstComponentOnTop) {
  open({.alpha = true});
  // The element is written as a number, with the format's first component in its highest bits. In
  // 111'010'01 the fields are 7/7, 2/7 and 1/3, so 255, 73 and 85; under GL_BGR_EXT the 255 is
  // blue.
  const struct {
    GLenum format, type;
    int size;
    uint32_t element;
    Color color;
  } cases[] = {
      {GL_RGB, GL_UNSIGNED_BYTE_3_3_2_EXT, 1, 0b111'010'01, {255, 73, 85}},
      {GL_BGR_EXT, GL_UNSIGNED_BYTE_3_3_2_EXT, 1, 0b111'010'01, {85, 73, 255}},
      {GL_RGBA, GL_UNSIGNED_SHORT_4_4_4_4_EXT, 2, 0x14CF, {0x11, 0x44, 0xCC, 0xFF}},
      {GL_ABGR_EXT, GL_UNSIGNED_SHORT_4_4_4_4_EXT, 2, 0x14CF, {0xFF, 0xCC, 0x44, 0x11}},
      {GL_RGBA, GL_UNSIGNED_SHORT_5_5_5_1_EXT, 2, 0b11111'00011'00100'0, {255, 25, 33, 0}},
      {GL_BGRA_EXT, GL_UNSIGNED_SHORT_5_5_5_1_EXT, 2, 0b11111'00011'00100'1, {33, 25, 255, 255}},
      {GL_RGBA, GL_UNSIGNED_INT_8_8_8_8_EXT, 4, 0xF1234567, {0xF1, 0x23, 0x45, 0x67}},
      {GL_RGBA, GL_UNSIGNED_INT_10_10_10_2_EXT, 4, 1023u << 22 | 341 << 12 | 4 << 2 | 2, {255, 85, 1, 170}},
  };
  // A packed pixel is one element, also to the steps that swap, align and skip.
  for (const auto& [format, type, size, element, color] : cases) {
    for (const bool swap : {false, true}) {
      SCOPED_TRACE(testing::Message() << std::hex << format << " " << type << " " << swap);
      glPixelStorei(GL_UNPACK_SWAP_BYTES, swap);
      glPixelStorei(GL_PACK_SWAP_BYTES, swap);
      Bytes bytes(size);
      std::memcpy(bytes.data(), &element, size);
      // The bytes were copied in the machine's order, so reversing the whole element gives what a
      // swapped image holds. For the one-byte type this changes nothing, and swapping must have no
      // effect there.
      if (swap) std::ranges::reverse(bytes);
      // The vector holds bytes rather than elements, so the size is passed as the elements per
      // pixel to make the width 1.
      drawRow(format, type, bytes, size);
      EXPECT_COLOR(readPixels(0, 0, 1, 1).at(0, 0), color);
      // The fields survive a trip through a byte: 4 of 1023 becomes 1 of 255, which is 4.01 of
      // 1023 on the way back and so 4 again.
      EXPECT_EQ(readRow<GLubyte>(format, type, 1, size), bytes);
    }
  }
}

TEST_F(PixelFormats, EveryByteSurvivesTheTruncatingPacker) {
  open({}, 64, 4);
  Image ramp(64, 4);
  // Pixel i holds the grey i, 64 to a row: 130 lies at column 2 of row 2.
  for (int i = 0; i < 256; ++i) ramp.at(i % 64, i / 64) = {i, i, i};
  drawImage(ramp);
  GuardedBuffer<GLuint> words(256);
  glReadPixels(0, 0, 64, 4, GL_RGBA, GL_UNSIGNED_INT_8_8_8_8_EXT, words.data());
  // Red is on top and alpha at the bottom. The window has no alpha, which therefore reads as full:
  // grey 2 gives 0x020202FF. A component that reached the packer a hair too low would lose a whole
  // step here.
  for (GLuint i = 0; i < 256; ++i) EXPECT_EQ(words[i], i * 0x01010100 + 0xFF);
}

// Random store modes, and the places that GL's formulas give for an image under them.
struct Layout {
  int width, height, elementSize, elements;
  int rowLength, skipPixels, skipRows, alignment;
  bool reversed;  // Bytes swapped; in a bitmap, least significant bit first.

  // Members are initialised in the order of their declaration, so width is known when rowLength
  // uses it. A set row length is 11 more than the width and at most 11 pixels are skipped, so a
  // row never runs into the next. Without a row length nothing is skipped, for the same reason.
  Layout(std::mt19937& random, int size, int count)
      : width(1 + random() % 19),
        height(1 + random() % 3),
        elementSize(size),
        elements(count),
        rowLength(random() % 2 ? 0 : width + 11),
        skipPixels(rowLength ? random() % 12 : 0),
        skipRows(random() % 3),
        alignment(1 << random() % 4),
        reversed(random() % 2) {}

  // Takes GL_UNPACK_SWAP_BYTES or GL_PACK_SWAP_BYTES and counts up from there. The values must
  // stay in the order of GL's consecutive names: swap, least significant bit first, row length,
  // skipped rows, skipped pixels, alignment.
  void apply(GLenum firstName) const {
    for (int value : {int{reversed}, int{reversed}, rowLength, skipRows, skipPixels, alignment})
      glPixelStorei(firstName++, value);
  }

  // An element size of 0 is a bitmap.
  int rowStart(int y) const {
    const int pixels = rowLength ? rowLength : width;
    const int bytes = elementSize ? pixels * elements * elementSize : (pixels + 7) / 8;
    // Each row's bytes are rounded up to the alignment: 5 pixels of 3 bytes take 15, and 16 with
    // an alignment of 4. Elements at least as large as the alignment already fill a multiple of
    // it, so GL's separate case for them needs no branch.
    return (skipRows + y) * ((bytes + alignment - 1) / alignment * alignment);
  }

  // The byte parameter counts in the machine's order, as ElementType::store writes it. Under
  // swapping, byte 0 of a four-byte element is found at offset 3.
  int byteOf(int x, int y, int element, int byte) const {
    return rowStart(y) + ((skipPixels + x) * elements + element) * elementSize +
           (reversed ? elementSize - 1 - byte : byte);
  }

  int byteOfBit(int x, int y) const { return rowStart(y) + (skipPixels + x) / 8; }
  // With skipPixels + x = 10 the bit lies in the row's byte 1, under the mask 0x20, or 0x04 if the
  // least significant bit comes first.
  int maskOfBit(int x) const { return reversed ? 1 << (skipPixels + x) % 8 : 0x80 >> (skipPixels + x) % 8; }

  // Ends with the last byte that the image uses, leaving out the padding and unused row length
  // behind its last row. An access there falls outside a buffer of this size.
  int size() const {
    if (!elementSize) return byteOfBit(width - 1, height - 1) + 1;
    return rowStart(height - 1) + (skipPixels + width) * elements * elementSize;
  }
};

// Draws at once, or through a display list, which packs the image itself and replays it under other modes.
void drawLaidOut(const Layout& layout, bool listed, GLenum format, GLenum type, const void* pixels) {
  layout.apply(GL_UNPACK_SWAP_BYTES);
  // The modes must be in force while the list is compiled, since that is when GL unpacks the
  // image.
  if (listed) glNewList(1, GL_COMPILE);
  glDrawPixels(layout.width, layout.height, format, type, pixels);
  if (!listed) return;
  glEndList();
  // Not part of the list. If the replay applied the current modes to its own packed copy, it would
  // start 1000 rows too far on. The value stays set until the next layout is applied.
  glPixelStorei(GL_UNPACK_SKIP_ROWS, 1000);
  glCallList(1);
}

class StoreModes : public GlTest, public testing::WithParamInterface<bool> {
 protected:
  static constexpr GLubyte kUntouched = 0xA5;
  // A fixed seed gives the same layouts in every run, so a round number from a failure names the
  // same case again.
  std::mt19937 random{7};
};

TEST_P(StoreModes, PlaceEveryElement) {
  open();
  for (int round = 0; round < 120; ++round) {
    SCOPED_TRACE(round);
    // Each four rounds go through float, unsigned short, unsigned byte and unsigned short.
    const ElementType& type = kTypes[round % 2 ? 2 : round % 4 ? 0 : 6];
    const Layout layout(random, type.size, 3);
    const int misalignment = random() % 2;
    GuardedBuffer<GLubyte> source(layout.size() + misalignment), destination(source.size());
    // Both buffers start with the same filler, and the source keeps it wherever no element lies.
    // Comparing them whole at the end thus checks the elements and also that packing wrote nothing
    // into gaps, skipped parts or padding.
    std::ranges::fill(source, kUntouched);
    std::ranges::fill(destination, kUntouched);

    // 0 and 1 convert exactly in every type.
    Image expected(layout.width, layout.height);
    for (int i = 0; i < layout.width * layout.height * 3; ++i) {
      // Here i counts components: with a width of 5, i = 17 is pixel 5, so x = 0, y = 1, and
      // component 2, blue.
      const int x = i / 3 % layout.width, y = i / 3 / layout.width, value = random() % 2 * 255;
      (i % 3 == 0 ? expected.at(x, y).r : i % 3 == 1 ? expected.at(x, y).g : expected.at(x, y).b) = value;
      GLubyte bytes[4];
      type.store(value / 255.0, bytes);
      for (int byte = 0; byte < type.size; ++byte) source[layout.byteOf(x, y, i % 3, byte)] = bytes[byte];
    }
    drawLaidOut(layout, GetParam(), GL_RGB, type.name, source.data());
    // GL's rows start at the window's bottom, so the image is looked for in the lowest rows of the
    // window's screen rectangle. Taking it from there keeps the pack modes out of this check.
    EXPECT_IMAGE(readScreen({window().screenRect().left, window().screenRect().bottom - layout.height,
                             window().screenRect().left + layout.width, window().screenRect().bottom}),
                 expected);

    layout.apply(GL_PACK_SWAP_BYTES);
    glReadPixels(0, 0, layout.width, layout.height, GL_RGB, type.name, destination.data());
    ASSERT_TRUE(std::ranges::equal(destination, source));
  }
}

TEST_P(StoreModes, PlaceEveryBit) {
  open({.stencil = 8});
  for (int round = 0; round < 120; ++round) {
    SCOPED_TRACE(round);
    const Layout layout(random, 0, 1);
    GuardedBuffer<GLubyte> source(layout.size()), destination(layout.size());
    // Bits outside the image share bytes with bits inside it. The filler has both ones and zeros,
    // so the final comparison shows whether packing preserved such neighbours.
    std::ranges::fill(source, kUntouched);
    std::ranges::fill(destination, kUntouched);
    Bytes expected;
    for (int y = 0; y < layout.height; ++y) {
      for (int x = 0; x < layout.width; ++x) {
        GLubyte& byte = source[layout.byteOfBit(x, y)];
        // emplace_back returns the new element, so one random bit is both recorded as expected and
        // written to the source.
        byte = expected.emplace_back(random() % 2) ? byte | layout.maskOfBit(x) : byte & ~layout.maskOfBit(x);
      }
    }
    drawLaidOut(layout, GetParam(), GL_STENCIL_INDEX, GL_BITMAP, source.data());

    Bytes stencil(expected.size());
    // The byte-wise read needs plain pack modes. Without the matching pop, the next round would
    // read its stencil under this round's row length and skips, and write beyond the vector.
    glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
    // The vector has no row padding: a 5x3 image has 15 bytes, whereas an alignment of 4 would
    // spread it over more.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, layout.width, layout.height, GL_STENCIL_INDEX, GL_UNSIGNED_BYTE, stencil.data());
    layout.apply(GL_PACK_SWAP_BYTES);
    glReadPixels(0, 0, layout.width, layout.height, GL_STENCIL_INDEX, GL_BITMAP, destination.data());
    glPopClientAttrib();
    EXPECT_EQ(stencil, expected);
    ASSERT_TRUE(std::ranges::equal(destination, source));
  }
}

INSTANTIATE_TEST_SUITE_P(, StoreModes, testing::Bool(),
                         [](auto test) { return test.param ? "Listed" : "Immediate"; });

}  // namespace
