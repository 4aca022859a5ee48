// Textures on the chip: the words that describe them, their pictures, and those that stay in software.

#include "device/chip_test.h"
#include "texture/texture_queries.h"

namespace {

using Words = std::vector<uint32_t>;
using ChipTextureTest = ChipTest;
using ColorTable = void(GLenum, GLenum, GLsizei, GLenum, GLenum, const void*);

void setParameter(GLenum name, GLenum value) { glTexParameteri(GL_TEXTURE_2D, name, value); }
void setEnvironment(GLenum mode) { glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, mode); }

void setFilters(GLenum minify, GLenum magnify) {
  setParameter(GL_TEXTURE_MIN_FILTER, minify);
  setParameter(GL_TEXTURE_MAG_FILTER, magnify);
}

// Every level has a gradient of its own, with a blue that tells the levels apart.
void loadTexture(GLenum format, int width, int height, int border = 0) {
  // Runs until both sides have shifted down to 0, while the shorter side stays at 1: 64 by 8 gives
  // levels 0 to 6, the last of them 1 by 1. The border is added to each level after the halving.
  for (int level = 0; width >> level || height >> level; ++level) {
    const int w = std::max(width >> level, 1) + 2 * border, h = std::max(height >> level, 1) + 2 * border;
    std::vector<GLubyte> texels;
    for (int i = 0; i < w * h; ++i) {
      // Multiplied before dividing, so that small images keep their steps: a width of 4 gives the
      // reds 40, 90, 140 and 190. Neither channel reaches 0 or 255.
      const int red = 40 + i % w * 200 / w, green = 30 + i / w * 200 / h;
      texels.insert(texels.end(),
                    {GLubyte(red), GLubyte(green), GLubyte(level * 40), GLubyte((red + green) / 2)});
    }
    glTexImage2D(GL_TEXTURE_2D, level, format, w, h, border, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
  }
  // Callers that want other filters have to set them after the load, since these replace whatever
  // was set before.
  setFilters(GL_NEAREST, GL_NEAREST);
  glEnable(GL_TEXTURE_2D);
}

// Two by two texels, with the entries red, green, blue and white.
void loadIndexedTexture(GLenum paletteFormat) {
  const GLubyte palette[] = {255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 255};
  // Rows are padded to the default unpack alignment of four bytes, so the two zeros after each
  // pair of indices are never used as texels.
  const GLubyte indices[] = {0, 1, 0, 0, 2, 3, 0, 0};
  extension<ColorTable>("glColorTableEXT")(GL_TEXTURE_2D, paletteFormat, 4, GL_RGB, GL_UNSIGNED_BYTE,
                                           palette);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_COLOR_INDEX8_EXT, 2, 2, 0, GL_COLOR_INDEX, GL_UNSIGNED_BYTE, indices);
  setFilters(GL_NEAREST, GL_NEAREST);
  glEnable(GL_TEXTURE_2D);
}

// Fills the window with a strip. At the top the texture coordinates are multiplied by `q`, and the
// position by `w`.
void drawTextured(GLfloat low = 0, GLfloat high = 1, GLfloat q = 1, GLfloat w = 1) {
  const GLfloat size = ChipTest::kSize;
  // Each row is s, t, r, q and then x, y, z, w, which is why the position pointer starts at
  // element 4. Dividing by q and w gives back the same texture coordinates and the same square at
  // the corners; what changes is how the values run between them. The depth is scaled by w too, so
  // it stays at 0.5.
  const GLfloat corners[4][8] = {{low, low, 0, 1, 0, 0, 0.5f, 1},
                                 {high, low, 0, 1, size, 0, 0.5f, 1},
                                 {low * q, high * q, 0, q, 0, size * w, 0.5f * w, w},
                                 {high * q, high * q, 0, q, size * w, size * w, 0.5f * w, w}};
  glEnableClientState(GL_VERTEX_ARRAY);
  glEnableClientState(GL_TEXTURE_COORD_ARRAY);
  glTexCoordPointer(4, GL_FLOAT, sizeof corners[0], &corners[0][0]);
  glVertexPointer(4, GL_FLOAT, sizeof corners[0], &corners[0][4]);
  glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
}

TEST_F(ChipTextureTest, TheImageGainsFourGroups) {
  open(kChipFormat);
  loadTexture(GL_RGBA, 64, 8);
  setFilters(GL_NEAREST_MIPMAP_NEAREST, GL_LINEAR);
  setParameter(GL_TEXTURE_WRAP_T, GL_CLAMP);
  // As a packed colour this is 0x40FF8000 in the words below: alpha 0.25 is 0x40, red 0xFF, green
  // 0x80 and blue 0.
  const GLfloat border[] = {1, 0.5f, 0, 0.25f};
  glTexParameterfv(GL_TEXTURE_2D, GL_TEXTURE_BORDER_COLOR, border);
  const Words r = trace([] { drawTextured(); }).posts.at(0).words;
  // Thirty words as for a triangle without a texture, then four groups of five. Words 39 and 41 to
  // 43 are compared with themselves below, so whatever they hold is accepted.
  ASSERT_EQ(r.size(), 50u);
  EXPECT_EQ((Words{r[18], r[19], r[27]}), (Words{0x02000101, 0x34, 0xC4876}));
  // clang-format off
  EXPECT_EQ(Words(r.begin() + 30, r.end()),
            (Words{0x968E8D8C, 0x2A008105, 0xFFFF, 0xFFFF, 0x84100028,
                   0x89E2D897, 0x40FF8000, 0x00FC7862, 0x001C7E5F, r[39],
                   0xACABAAA9, r[41], r[42], r[43], 0,
                   0x15151593, 0, 0, 0, 0}));
  // clang-format on

  const auto combineWord = [] { return trace([] { drawTextured(); }).posts.at(0).words.at(19); };
  // The environment and the wrap mode meet in this word. With GL_CLAMP a linear filter can mix in
  // the border colour, and decal then gives 0x35; clamped to the edge it cannot, and the word is
  // 0x01.
  setEnvironment(GL_DECAL);
  setParameter(GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE_EXT);
  EXPECT_EQ(combineWord(), 0x01u);
  setParameter(GL_TEXTURE_WRAP_T, GL_CLAMP);
  EXPECT_EQ(combineWord(), 0x35u);
}

TEST_F(ChipTextureTest, APaletteIsLoadedAheadOfItsTriangles) {
  open(kChipFormat);
  loadIndexedTexture(GL_RGB);
  const Words load = trace([] { drawTextured(); }).posts.at(0).words;
  // Ten words come before the entries. The 256 entries then go in 32 groups of a header and four
  // words, two entries to a word: 10 + 32 * 5 = 170.
  ASSERT_EQ(load.size(), 170u);
  // The entries are 16-bit colours with the earlier one in the low half: 0x07E0F800 is red then
  // green, and 0xFFFF001F is blue then white. The palette of four is repeated through the table,
  // so that an index beyond it finds the entry of its low bits.
  EXPECT_EQ(Words(load.begin(), load.begin() + 16),
            (Words{0x22231B18, 255, 0, 1024, 256, 0x40012125, 0, 0, 0x20000001, 0x040C6099, 0x0F0E0D0C,
                   0x07E0F800, 0xFFFF001F, 0x07E0F800, 0xFFFF001F, 0x0F0E0D0C}));
  // The quarter that is not filled is the palette's white entry, the same as the white that the
  // expected image starts with.
  EXPECT_IMAGE(image(), Image(kSize, kSize, kWhite)
                            .fill(0, 0, 16, 16, kRed)
                            .fill(16, 0, 16, 16, kGreen)
                            .fill(0, 16, 16, 16, kBlue));
}

// An index beyond a palette's width takes the entry of its low bits, wherever the texture is sampled.
TEST_F(ChipTextureTest, IndicesBeyondThePaletteWrapAsInSoftware) {
  expectSameOnChipAndInSoftware(
      {},
      [] {
        loadIndexedTexture(GL_RGB);
        // Only the two low bits count with four entries: 4, 5, 6, 7 become 0, 1, 2, 3, and 13, 66,
        // 255, 0 become 1, 2, 3, 0. Rows are four bytes wide, so they need no padding here.
        const GLubyte indices[] = {4, 5, 6, 7, 13, 66, 255, 0};
        glTexImage2D(GL_TEXTURE_2D, 0, GL_COLOR_INDEX8_EXT, 4, 2, 0, GL_COLOR_INDEX, GL_UNSIGNED_BYTE,
                     indices);
        drawTextured();
      },
      4);
  EXPECT_IMAGE(image(), Image(kSize, kSize, kWhite)
                            .fill(0, 0, 8, 16, kRed)
                            .fill(8, 0, 8, 16, kGreen)
                            .fill(16, 0, 8, 16, kBlue)
                            .fill(0, 16, 8, 16, kGreen)
                            .fill(8, 16, 8, 16, kBlue)
                            .fill(24, 16, 8, 16, kRed));
}

TEST_F(ChipTextureTest, EveryFormatInEveryEnvironment) {
  for (const GLenum format :
       {GL_ALPHA, GL_LUMINANCE, GL_LUMINANCE_ALPHA, GL_INTENSITY, GL_RGB, GL_RGBA, GL_RGB5, GL_RGBA4,
        GL_RGB5_A1, GL_ALPHA4, GL_LUMINANCE4, GL_LUMINANCE4_ALPHA4, GL_INTENSITY4}) {
    SCOPED_TRACE(testing::Message() << "format " << std::hex << format);
    const auto scene = [format] {
      // A background other than black, with blending on, lets a wrong alpha show in the picture as
      // well as a wrong colour.
      glClearColor(0, 0.3f, 0.6f, 1);
      glClear(GL_COLOR_BUFFER_BIT);
      loadTexture(format, 4, 4);
      glEnable(GL_BLEND);
      glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
      glColor4f(1, 0.5f, 0.25f, 0.75f);
      int x = 0;
      for (const GLenum environment : {GL_MODULATE, GL_REPLACE, GL_DECAL}) {
        // The step comes before the use, so the three environments take columns 8, 16 and 24, and
        // the first eight columns keep the clear colour.
        glViewport(x += 8, 0, 8, 8);
        setEnvironment(environment);
        drawTextured();
      }
    };
    expectSameOnChipAndInSoftware({}, scene, 4);
  }
}

// A small format keeps the bits that it reports, on the chip as in software: each component draws as the
// texel's byte cut to that many bits, and both sides draw the same from the same texel.
TEST_F(ChipTextureTest, SmallFormatsDrawTheBitsThatTheyReport) {
  constexpr int kTexels = 16;
  // Every byte in every channel, each channel in an order of its own.
  std::vector<GLubyte> bytes;
  // The 256 texels cover each byte value once per channel. The multipliers are odd, so modulo 256
  // no value comes twice: texel 1 is 1, 48, 130, 252.
  for (int i = 0; i < kTexels * kTexels; ++i) {
    bytes.insert(bytes.end(),
                 {GLubyte(i), GLubyte(i * 37 + 11), GLubyte(i * 101 + 29), GLubyte(255 - i * 3)});
  }
  // What each channel of the drawn colour comes from, by base format: a component of the image or the
  // fragment's white (-1), and the size that tells how many of its bits are kept.
  struct Channels {
    // Index into the texel's four bytes, or -1 where the format has no such component and the
    // fragment's 255 comes through.
    std::array<int, 4> sources;
    // The size to query for the channel, or 0 where there is nothing to query and all 8 bits are
    // expected.
    std::array<GLenum, 4> sizes;
  };
  constexpr GLenum kR = GL_TEXTURE_RED_SIZE, kG = GL_TEXTURE_GREEN_SIZE, kB = GL_TEXTURE_BLUE_SIZE,
                   kA = GL_TEXTURE_ALPHA_SIZE, kL = GL_TEXTURE_LUMINANCE_SIZE, kI = GL_TEXTURE_INTENSITY_SIZE;
  // Luminance and intensity are taken from the image's red, so their sources are 0. Intensity also
  // supplies the alpha, unlike luminance, whose alpha is the fragment's or a component of its own.
  constexpr Channels kAlpha = {{-1, -1, -1, 3}, {0, 0, 0, kA}}, kLuminance = {{0, 0, 0, -1}, {kL, kL, kL, 0}},
                     kLuminanceAlpha = {{0, 0, 0, 3}, {kL, kL, kL, kA}},
                     kIntensity = {{0, 0, 0, 0}, {kI, kI, kI, kI}}, kRgb = {{0, 1, 2, -1}, {kR, kG, kB, 0}},
                     kRgba = {{0, 1, 2, 3}, {kR, kG, kB, kA}};
  const std::pair<GLenum, Channels> kFormats[] = {
      {GL_ALPHA4, kAlpha},
      {GL_LUMINANCE4, kLuminance},
      {GL_LUMINANCE4_ALPHA4, kLuminanceAlpha},
      {GL_LUMINANCE6_ALPHA2, kLuminanceAlpha},
      {GL_INTENSITY4, kIntensity},
      {GL_R3_G3_B2, kRgb},
      {GL_RGB4, kRgb},
      {GL_RGB5, kRgb},
      {GL_RGBA2, kRgba},
      {GL_RGBA4, kRgba},
      {GL_RGB5_A1, kRgba},
  };
  for (const int screenDepth : {16, 32}) {
    boot({.screenDepth = screenDepth});
    for (const auto& [format, channels] : kFormats) {
      SCOPED_TRACE(testing::Message() << screenDepth << " bits, format " << std::hex << format);
      // Filled in by the scene, because the sizes can be queried only while its context and
      // texture exist. The scene runs twice, and the comparison below uses the sizes from the
      // second run, the one on the chip.
      int bits[4] = {};
      // The colour on the left, and on the right the alpha as grey.
      const auto scene = [&] {
        glClearColor(1, 1, 1, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        glTexImage2D(GL_TEXTURE_2D, 0, format, kTexels, kTexels, 0, GL_RGBA, GL_UNSIGNED_BYTE, bytes.data());
        for (int c = 0; c < 4; ++c) bits[c] = channels.sizes[c] ? levelValue(channels.sizes[c]) : 8;
        // There is just level 0, and the default minifying filter wants a full set of levels;
        // without this the texture would be incomplete and not applied.
        setFilters(GL_NEAREST, GL_NEAREST);
        setEnvironment(GL_REPLACE);
        glEnable(GL_TEXTURE_2D);
        glViewport(0, 0, kTexels, kTexels);
        drawTextured();
        glEnable(GL_BLEND);
        // The right half is still white from the clear, so multiplying it by the source alpha
        // leaves the alpha as a grey, whatever the texture's colour is.
        glBlendFunc(GL_ZERO, GL_SRC_ALPHA);
        glViewport(kTexels, 0, kTexels, kTexels);
        drawTextured();
      };
      const Image software = render({}, false, scene);
      // Read between the two renders, so that the check below is about the second one. If the chip
      // drew nothing, two software pictures would be compared and would agree.
      const int before = zelhost::chipCounters().triangles;
      const Image chip = render({}, true, scene);
      EXPECT_GT(zelhost::chipCounters().triangles, before) << "The chip drew nothing";

      // Each side within a step of the texel's bits of the given byte, and of the other side; the screen
      // may add a step of its own.
      const double screenStep = screenDepth == 16 ? 255.0 / 31 : 1;
      const auto drawn = [](const Image& picture, int i) {
        const Color color = picture.at(i % kTexels, i / kTexels),
                    alpha = picture.at(i % kTexels + kTexels, i / kTexels);
        // The right half is grey, so one of its channels is enough to tell the alpha.
        return std::array{color.r, color.g, color.b, alpha.g};
      };
      int misses = 0;
      std::string first;
      for (int i = 0; i < kTexels * kTexels; ++i) {
        const auto onChip = drawn(chip, i), inSoftware = drawn(software, i);
        for (int c = 0; c < 4; ++c) {
          const int given = channels.sources[c] < 0 ? 255 : bytes[4 * i + channels.sources[c]];
          // The distance between two levels that the texel can hold, plus that of the screen. Four
          // bits give 255 / 15 = 17, so the limit is 18 on the 32-bit screen and about 25.2 on the
          // 16-bit one.
          const double step = 255.0 / ((1 << bits[c]) - 1) + screenStep;
          const bool near = std::abs(onChip[c] - given) < step && std::abs(inSoftware[c] - given) < step &&
                            std::abs(onChip[c] - inSoftware[c]) < step;
          // Counts each miss but describes just the first, so that a wrong format gives one
          // message and not up to 1024.
          if (!near && misses++ == 0) {
            first = testing::PrintToString(std::array{i, c, bits[c], given, onChip[c], inSoftware[c]});
          }
        }
      }
      EXPECT_EQ(misses, 0) << "the first {texel, channel, bits, given, chip, software}: " << first;
    }
  }
}

TEST_F(ChipTextureTest, FiltersWrapsAndProjections) {
  // With 16 texels across a 32-pixel window, coordinates up to 2 give one texel a pixel. Up to 8
  // there are four, which is level 2 exactly; up to 5.5 there are 2.75, which falls between levels
  // 1 and 2 and makes both contribute. The flat case repeats the projective one, since flat
  // shading applies to colours and must leave texture coordinates interpolated.
  const std::pair<const char*, void (*)()> kScenes[] = {
      {"repeat", [] { drawTextured(0, 2); }},
      {"linear", [] { setFilters(GL_LINEAR, GL_LINEAR), drawTextured(0, 2); }},
      {"border",
       [] {
         setFilters(GL_LINEAR, GL_LINEAR), setParameter(GL_TEXTURE_WRAP_S, GL_CLAMP), drawTextured(0, 2);
       }},
      {"edge",
       [] {
         setFilters(GL_LINEAR, GL_LINEAR), setParameter(GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE_EXT),
             drawTextured(0, 2);
       }},
      {"nearest level", [] { setFilters(GL_LINEAR_MIPMAP_NEAREST, GL_LINEAR), drawTextured(0, 8); }},
      {"two levels", [] { setFilters(GL_LINEAR_MIPMAP_LINEAR, GL_LINEAR), drawTextured(0, 5.5f); }},
      {"perspective", [] { setFilters(GL_LINEAR, GL_LINEAR), drawTextured(0.1f, 0.9f, 1, 4); }},
      {"projective", [] { setFilters(GL_LINEAR, GL_LINEAR), drawTextured(0.1f, 0.9f, 3, 2); }},
      {"flat",
       [] { setFilters(GL_LINEAR, GL_LINEAR), glShadeModel(GL_FLAT), drawTextured(0.1f, 0.9f, 3, 2); }},
  };
  for (const auto& [name, scene] : kScenes) {
    SCOPED_TRACE(name);
    // The texture is loaded ahead of the scene because the load sets nearest filters, which the
    // scene then replaces.
    expectSameOnChipAndInSoftware(
        {}, [scene] { loadTexture(GL_RGB, 16, 16), scene(); }, 6);
  }
}

TEST_F(ChipTextureTest, WhatTheChipCannotSampleIsTexturedInSoftware) {
  // The last case lowers the limit after the window is open and before the texture is loaded, so
  // that it is the texture that finds no room.
  const std::pair<const char*, void (*)()> kCases[] = {
      {"a border", [] { loadTexture(GL_RGB, 4, 4, 1); }},
      {"GL_BLEND", [] { loadTexture(GL_RGB, 4, 4), setEnvironment(GL_BLEND); }},
      {"fog", [] { loadTexture(GL_RGB, 4, 4), glEnable(GL_FOG); }},
      {"a palette with alpha", [] { loadIndexedTexture(GL_RGBA); }},
      {"no video memory", [] { zelhost::limitVideoMemory(0), loadTexture(GL_RGB, 4, 4); }},
  };
  for (const auto& [name, set] : kCases) {
    SCOPED_TRACE(name);
    open(kChipFormat);
    set();
    EXPECT_EQ(trianglesOnChip([] { drawTextured(); }), 0);
    const Image picture = image();
    // The strip has no colours of its own, so two columns differ only if the texture was applied.
    // This tells a fallback to software from a texture that was silently left out.
    EXPECT_NE(picture.at(2, 2), picture.at(29, 2));
  }
}

TEST_F(ChipTextureTest, PendingTrianglesKeepTheTexelsThatTheyWereDrawnWith) {
  open(kChipFormat);
  setFilters(GL_NEAREST, GL_NEAREST);
  glEnable(GL_TEXTURE_2D);
  // The fourth byte of each row is filler; one GL_RGB texel reads three.
  const GLubyte texels[][4] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}};
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, 1, 1, 0, GL_RGB, GL_UNSIGNED_BYTE, texels[0]);
  drawRect(0, 0, 4, 4, kWhite);
  // The first square may still be waiting when its texel is replaced. If the new texel were
  // written over the old one at once, that square would come out green. The later glTexImage2D
  // does the same to the second square, this time with a change of format.
  glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 1, 1, GL_RGB, GL_UNSIGNED_BYTE, texels[1]);
  drawRect(4, 0, 4, 4, kWhite);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB5, 1, 1, 0, GL_RGB, GL_UNSIGNED_BYTE, texels[2]);
  drawRect(8, 0, 4, 4, kWhite);
  EXPECT_IMAGE(image(),
               Image(kSize, kSize).fill(0, 0, 4, 4, kRed).fill(4, 0, 4, 4, kGreen).fill(8, 0, 4, 4, kBlue));
  // Three squares of two triangles each. The picture alone would also be right if software had
  // drawn some of them.
  EXPECT_EQ(zelhost::chipCounters().triangles, 6);
}

}  // namespace
