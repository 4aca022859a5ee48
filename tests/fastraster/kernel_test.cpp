// Every family of kernels, on every framebuffer format, against the generic rasterizer.
#include <cmath>
#include <functional>
#include <random>

#include "support/gl_test.h"

namespace {

constexpr int kWidth = 40, kHeight = 6;  // More than one chunk across.

// Snapping truncates, and rows run downwards. This keeps a corner from moving by a full 1/16 pixel.
constexpr GLfloat kHair = 1.0f / 512;

// One GL state to compare. draw() runs `setUp` twice in a session, between glPushAttrib and
// glPopAttrib, so it must be repeatable. Texture images and matrices are not on the attribute
// stack, so a set-up that depends on them has to load its own.
struct Case {
  std::string name;
  std::function<void()> setUp;
};

// Two triangles, whose spans run in opposite directions. Their corners lie on whole pixels.
void drawGradient(GLfloat farW = 1) {
  const GLfloat corners[4][4] = {{1, 0.1, 0.2, 1}, {0.1, 1, 0.6, 0.7}, {0.9, 0.3, 1, 0.3}, {0, 1, 1, 0}};
  glBegin(GL_TRIANGLE_STRIP);
  for (int i = 0; i < 4; ++i) {
    const GLfloat w = i % 2 ? farW : 1;
    glColor4fv(corners[i]);
    // s runs from -0.11 to 1.14, past both ends of the texture, so the wrap mode matters; t stays
    // inside, from 0.03 to 0.78.
    glTexCoord2f(i % 2 * 1.25f - 0.11f, i / 2 * 0.75f + 0.03f);
    // x and y are scaled by the w they are later divided by, so a corner stays where it was: 38 *
    // 1.5 / 1.5 = 38. `farW` changes how values are interpolated between the corners, not the
    // outline.
    glVertex4f((i % 2 * (kWidth - 2) + kHair) * w, (1 + i / 2 * (kHeight - 1) - kHair) * w, 0, w);
  }
  glEnd();
}

void loadTexture(GLenum format, int size, int levels = 1) {
  for (int level = 0; level < levels; ++level, size /= 2) {
    std::vector<GLfloat> texels;
    for (int i = 0; i < size * size; ++i) {
      // Taken at the texel's centre, so that linear filtering away from the edges returns red = s
      // and green = 1 - t, and a misplaced sample shows up as a difference in colour.
      const GLfloat s = (i % size + 0.5f) / size, t = (i / size + 0.5f) / size;
      texels.insert(texels.end(), {s, 1 - t, GLfloat(level) / levels, (s + t) / 2});
    }
    glTexImage2D(GL_TEXTURE_2D, level, format, size, size, 0, GL_RGBA, GL_FLOAT, texels.data());
  }
  // GL's initial minifying filter reads mipmaps, and a texture with only level 0 would then be
  // incomplete and not applied. Callers that want another filter must set it after this call.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glEnable(GL_TEXTURE_2D);
}

void blend(GLenum source, GLenum dest) {
  glEnable(GL_BLEND);
  glBlendFunc(source, dest);
}

void whiteTexture() {
  const GLubyte white[] = {255, 255, 255};
  // A single texel is a complete mipmap set, so this works under GL's initial filter too. Under
  // the initial GL_MODULATE, white leaves the fragment's colour as it was.
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB8, 1, 1, 0, GL_RGB, GL_UNSIGNED_BYTE, white);
  glEnable(GL_TEXTURE_2D);
}

// Every fragment lies past the end, where only the fog colour is left.
void fogOf(const GLubyte* color, GLenum hint) {
  const GLfloat fogColor[] = {color[0] / 255.0f, color[1] / 255.0f, color[2] / 255.0f, 1};
  glFogfv(GL_FOG_COLOR, fogColor);
  glFogi(GL_FOG_MODE, GL_LINEAR);
  // The factor is (end - distance) / (end - start). At distance 0 that is (-1 - 0) / (-1 + 2) =
  // -1, which clamps to 0 and leaves nothing of the fragment's own colour.
  glFogf(GL_FOG_START, -2);
  glFogf(GL_FOG_END, -1);
  glHint(GL_FOG_HINT, hint);
  glEnable(GL_FOG);
}

class Kernels : public GlTest {
 protected:
  // `rounding` is the error, in 255ths, of the byte arithmetic; narrow channels add their own step.
  void expectLikeGeneric(const std::vector<Case>& cases, int screenDepth, int rounding, GLfloat farW = 1) {
    // One level of the narrowest channel, in 255ths: two bits have 3 steps of 255 / 3 = 85, and
    // five bits have 31 steps of about 8.2, rounded up to 9. At 24 and 32 bits nothing is added.
    const int step = screenDepth == 8 ? 85 : screenDepth <= 16 ? 9 : 0;
    const std::vector<Image> expected = draw(cases, screenDepth, "1", farW);
    const std::vector<Image> actual = draw(cases, screenDepth, "0", farW);
    // draw() returns two images for a case, plain and then dithered, so i / 2 is the case and the
    // low bit of i tells whether it was dithered.
    for (size_t i = 0; i < actual.size(); ++i) {
      EXPECT_IMAGE(actual[i], expected[i], step + rounding)
          << cases[i / 2].name << (i % 2 ? ", dithered, " : ", ") << screenDepth << " bits";
    }
  }

 private:
  std::vector<Image> draw(const std::vector<Case>& cases, int screenDepth, const char* generic,
                          GLfloat farW) {
    // The switch is handed over at boot, so the generic and the fast pictures come from separate
    // sessions, with the window and its state set up anew.
    boot({.screenDepth = screenDepth, .environment = {{"__GL_DISABLE_FASTPATH", generic}}});
    open({}, kWidth, kHeight);
    // No channel is 0, since a black background would hide errors in the destination's share of a
    // blend.
    glClearColor(0.3, 0.6, 0.65, 1);
    std::vector<Image> pictures;
    for (const Case& c : cases) {
      for (bool dither : {false, true}) {
        glPushAttrib(GL_ALL_ATTRIB_BITS);
        // The clear comes before `setUp`, so that a case's state cannot alter the background it is
        // drawn on.
        glClear(GL_COLOR_BUFFER_BIT);
        if (dither) glEnable(GL_DITHER);
        c.setUp();
        drawGradient(farW);
        glPopAttrib();
        pictures.push_back(image());
      }
    }
    // GL holds an error until it is read, so one check here covers the whole list of cases, though
    // it cannot tell which of them failed.
    EXPECT_NO_GL_ERROR();
    return pictures;
  }
};

}  // namespace

TEST_F(Kernels, BlendWithEveryPairOfFactors) {
  std::vector<Case> cases;
  // Nine source factors by six destination factors make 54 cases, or 108 images from each call of
  // draw().
  for (GLenum source :
       {GL_ZERO, GL_ONE, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_DST_ALPHA, GL_ONE_MINUS_DST_ALPHA,
        GL_DST_COLOR, GL_ONE_MINUS_DST_COLOR, GL_SRC_ALPHA_SATURATE}) {
    for (GLenum dest :
         {GL_ZERO, GL_ONE, GL_SRC_COLOR, GL_ONE_MINUS_SRC_COLOR, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA}) {
      cases.push_back(
          {std::to_string(source) + " and " + std::to_string(dest), [=] { blend(source, dest); }});
    }
  }
  // A narrow destination is widened with zeros, which can cost it a second step.
  for (int depth : {8, 15, 16}) expectLikeGeneric(cases, depth, 6 + (depth == 8 ? 85 : 9));
  // expectLikeGeneric adds no step at these depths, so 6 is the whole tolerance. At 8 bits it is
  // 85 + 6 + 85 = 176.
  for (int depth : {24, 32}) expectLikeGeneric(cases, depth, 6);
}

TEST_F(Kernels, ApplyEveryLogicOperationAndWriteMask) {
  constexpr uint32_t kSource = 0xFF00FF, kDest = 0xFFFF00;
  for (const char* storeSpans : {"0", "1"}) {
    boot({.environment = {{"__GL_GENERIC_STORE", storeSpans}}});
    open({}, kWidth, kHeight);
    glClearColor(1, 1, 0, 0);
    glColor3f(1, 0, 1);
    glEnable(GL_COLOR_LOGIC_OP);
    // The sixteen operations are consecutive constants. Magenta over yellow gives the bit pairs 11
    // in red, 01 in green and 10 in blue, hence the order 0, 2, 1 in the check. GL_XOR is 0x1506,
    // whose low bits 0110 yield 0, 255, 255: cyan.
    for (GLenum op = GL_CLEAR; op <= GL_SET; ++op) {
      // An operation's low four bits are its results for source and destination bits 11, 10, 01 and 00.
      const auto result = [op](int bit) { return op >> bit & 1 ? 255 : 0; };
      glLogicOp(op);
      // Logic operations do not apply to glClear, so this restores plain yellow even while one is
      // enabled.
      glClear(GL_COLOR_BUFFER_BIT);
      glRecti(0, 0, kWidth, kHeight);
      EXPECT_EQ(image().count({result(0), result(2), result(1)}), kWidth * kHeight) << op;
    }

    glDisable(GL_COLOR_LOGIC_OP);
    glClear(GL_COLOR_BUFFER_BIT);
    // This has to follow the clear, which obeys the write mask and would otherwise leave the old
    // green in place.
    glColorMask(GL_TRUE, GL_FALSE, GL_TRUE, GL_TRUE);
    glRecti(0, 0, kWidth, kHeight);
    // Green is masked off and keeps the 0xFF of the yellow clear, while red and blue come from
    // magenta: 0xFF00FF | 0x00FF00 = 0xFFFFFF. The mask drops whatever lies above the three
    // channels.
    EXPECT_EQ(pixelValue(35, 2) & 0xFFFFFF, (kSource & 0xFF00FF) | (kDest & 0x00FF00));
  }
}

TEST_F(Kernels, DitheringLeavesWhiteWhite) {
  for (int depth : {8, 15, 16}) {
    boot({.screenDepth = depth});
    open({}, kWidth, kHeight);
    glEnable(GL_DITHER);
    // The set-ups build on one another, as nothing restores the state between them, which is why
    // the last turns blending off. They rely on GL's initial state: the colour is opaque white, so
    // both blends return the source, and the alpha function passes everything.
    for (const auto& setUp : std::vector<void (*)()>{
             [] {}, [] { blend(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA); }, [] { blend(GL_ONE, GL_ZERO); },
             [] { glDisable(GL_BLEND), glEnable(GL_ALPHA_TEST); }}) {
      setUp();
      glClear(GL_COLOR_BUFFER_BIT);
      glRecti(0, 0, kWidth, kHeight);
      EXPECT_EQ(image().count(kWhite), kWidth * kHeight) << depth << " bits";
    }
  }
}

// Colours that arrive as bytes from 0 to 255 rather than interpolated in the channel's own units: a texel
// that stands for the colour, and the fog colour. Over the 16 entries of the dither pattern (any 4 x 4 block
// holds each once) every pixel must take one of the two levels nearest to GL's c (2^n - 1) / 255, and the
// block must average to it, on each way to the buffer.
TEST_F(Kernels, DitherColoursGivenAsBytesToTheirGlAverage) {
  constexpr GLubyte kColors[][3] = {
      {128, 100, 200}, {255, 255, 255}, {17, 250, 91}, {0, 3, 161}, {28, 10, 60}};
  // Colour n fills the 4 x 4 block that starts at column 4n, so the window is 20 x 4 and one pass
  // shows all five colours.
  constexpr int kBlocks = std::size(kColors), kBlock = 4;
  const struct {
    const char* name;
    void (*setUp)(const GLubyte* color);
  } sources[] = {
      {"GL_REPLACE",
       [](const GLubyte* color) {
         glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB8, 1, 1, 0, GL_RGB, GL_UNSIGNED_BYTE, color);
         glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
         glEnable(GL_TEXTURE_2D);
       }},
      {"GL_DECAL",
       [](const GLubyte* color) {
         // GL_DECAL mixes texel and fragment by the texel's alpha, so it takes 255 to leave the
         // texel's colour alone.
         const GLubyte texel[] = {color[0], color[1], color[2], 255};
         glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, texel);
         glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_DECAL);
         glEnable(GL_TEXTURE_2D);
       }},
      {"fog by distance", [](const GLubyte* color) { fogOf(color, GL_NICEST); }},
      {"fog by factor", [](const GLubyte* color) { whiteTexture(), fogOf(color, GL_FASTEST); }},
  };
  // Each way should store the fragment unchanged, since its alpha is 1 and GL_COPY returns the
  // source. That lets one expected value serve all of them.
  const struct {
    const char* name;
    void (*setUp)();
  } ways[] = {
      {"straight", [] {}},
      {"blended", [] { blend(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA); }},
      {"copied", [] { glEnable(GL_COLOR_LOGIC_OP), glLogicOp(GL_COPY); }},
      {"through a store span", [] { blend(GL_ONE, GL_ZERO); }},
  };
  const struct {
    int depth;
    // In the order red, green, blue: a channel's width, and the position of its lowest bit in the
    // pixel value.
    int bits[3], shifts[3];
  } layouts[] = {{8, {3, 3, 2}, {5, 2, 0}},
                 {15, {5, 5, 5}, {10, 5, 0}},
                 {16, {5, 6, 5}, {11, 5, 0}},
                 {32, {8, 8, 8}, {16, 8, 0}}};

  for (const auto& layout : layouts) {
    // Here the generic rasterizer is not the reference. Both settings are measured against the
    // computed average.
    for (const char* generic : {"0", "1"}) {
      boot({.screenDepth = layout.depth, .environment = {{"__GL_DISABLE_FASTPATH", generic}}});
      open({}, kBlocks * kBlock, kBlock);
      // Set outside the glPushAttrib below, so that each glPopAttrib returns to these filters.
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
      for (const auto& source : sources) {
        for (const auto& way : ways) {
          for (int block = 0; block < kBlocks; ++block) {
            glPushAttrib(GL_ALL_ATTRIB_BITS);
            glEnable(GL_DITHER);
            source.setUp(kColors[block]);
            way.setUp();
            glRecti(block * kBlock, 0, (block + 1) * kBlock, kBlock);
            glPopAttrib();
          }
          // The levels are read from the screen as raw pixel values, so the drawing has to be
          // presented first.
          window().present();
          for (int block = 0; block < kBlocks; ++block) {
            for (int i = 0; i < 3; ++i) {
              const int maximum = (1 << layout.bits[i]) - 1;
              // For 128 in five bits this is 128 * 31 / 255 = 15.56. Each pixel must then be 15 or
              // 16, and nine of the sixteen at 16 average 15.5625.
              const double expected = kColors[block][i] * maximum / 255.0;
              int sum = 0, strays = 0;
              for (int p = 0; p < kBlock * kBlock; ++p) {
                const uint32_t value = window().valueOnScreen(block * kBlock + p % kBlock, p / kBlock);
                const int level = value >> layout.shifts[i] & maximum;
                sum += level;
                // Where the expected value is whole, floor and ceil agree and only that one level
                // passes. This holds for 255 at any width, and for every colour at 32 bits.
                strays += level < std::floor(expected) || level > std::ceil(expected);
              }
              const double average = double(sum) / (kBlock * kBlock);
              const std::string what = std::string(source.name) + ", " + way.name + ", channel " +
                                       std::to_string(i) + " of " + std::to_string(kColors[block][i]) +
                                       " at " + std::to_string(layout.depth) + " bits, generic " + generic;
              EXPECT_EQ(strays, 0) << what;
              // One pixel that is a level off moves the average by 1/16 = 0.0625, so the tolerance
              // is little more than one such pixel.
              EXPECT_NEAR(average, expected, 0.07) << what;
            }
          }
        }
      }
      EXPECT_NO_GL_ERROR();
    }
  }
}

TEST_F(Kernels, TextureUnderEveryEnvironment) {
  std::vector<Case> cases;
  for (GLenum format : {GL_RGB8, GL_RGBA8, GL_LUMINANCE8, GL_LUMINANCE8_ALPHA8, GL_INTENSITY8, GL_ALPHA8}) {
    // GL defines GL_DECAL for RGB and RGBA textures only. For the other formats the test asks for
    // agreement with the generic rasterizer, not for a result laid down by GL.
    for (GLenum mode : {GL_REPLACE, GL_MODULATE, GL_DECAL, GL_BLEND}) {
      for (bool blended : {false, true}) {
        // Captured by value, because the case runs after these loops have ended.
        const auto setUp = [=] {
          const GLfloat color[] = {0.9, 0.2, 0.5, 0.4};
          loadTexture(format, 4);
          glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, mode);
          glTexEnvfv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_COLOR, color);
          // One format is drawn flat, so that textures also meet a constant colour; the other five
          // interpolate it.
          glShadeModel(format == GL_LUMINANCE8 ? GL_FLAT : GL_SMOOTH);
          if (blended) blend(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        };
        cases.push_back(
            {std::to_string(format) + " under " + std::to_string(mode) + (blended ? ", blended" : ""),
             setUp});
      }
    }
  }
  for (int depth : {8, 15, 16, 24, 32}) expectLikeGeneric(cases, depth, 5);
}

TEST_F(Kernels, WrapAndClampWithAndWithoutPerspectiveCorrection) {
  std::vector<Case> cases;
  for (GLenum filter : {GL_NEAREST, GL_LINEAR}) {
    for (GLenum wrap : {GL_REPEAT, GL_CLAMP, GL_CLAMP_TO_EDGE_EXT}) {
      for (GLenum hint : {GL_FASTEST, GL_NICEST}) {
        const auto setUp = [=] {
          loadTexture(GL_RGB8, 4);
          // loadTexture sets both filters to GL_LINEAR, so the case's own filter has to come after
          // it.
          for (GLenum name : {GL_TEXTURE_MIN_FILTER, GL_TEXTURE_MAG_FILTER})
            glTexParameteri(GL_TEXTURE_2D, name, filter);
          for (GLenum name : {GL_TEXTURE_WRAP_S, GL_TEXTURE_WRAP_T})
            glTexParameteri(GL_TEXTURE_2D, name, wrap);
          glHint(GL_PERSPECTIVE_CORRECTION_HINT, hint);
          glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
          glMatrixMode(GL_TEXTURE);  // The generic nearest filter truncates, so stay above 0.
          // glPopAttrib restores the matrix mode but not the matrix, so without this the shifts of
          // earlier cases would add up.
          glLoadIdentity();
          // With the shift s runs from 0.015 to 1.265. Linear cases go without it and so also
          // sample below 0.
          glTranslatef(filter == GL_NEAREST ? 0.125 : 0, 0, 0);
        };
        cases.push_back(
            {std::to_string(filter) + ", " + std::to_string(wrap) + ", " + std::to_string(hint), setUp});
      }
    }
  }
  expectLikeGeneric(cases, 32, 2);
}

TEST_F(Kernels, ChooseMipmapLevelsByTheScaleFactor) {
  open({}, kWidth, kHeight);
  // Five levels lead from 16 texels down to 1, the complete set that the mipmap filters require.
  loadTexture(GL_RGB8, 16, 5);  // A level's blue is its number times 51.
  // The level is log2 of texels per pixel: 2.2 gives 1.14, nearest to level 1, so blue is 51.
  // 2.8285 gives 1.5, halfway between 51 and 102. 100 gives 6.6, limited to the last level, 4 * 51
  // = 204. Below one texel per pixel the texture is magnified from level 0.
  const struct {
    GLenum filter;
    GLfloat texelsPerPixel;
    int blue;
  } cases[] = {
      {GL_NEAREST_MIPMAP_NEAREST, 0.5, 0},
      {GL_NEAREST_MIPMAP_NEAREST, 2.2, 51},
      {GL_LINEAR_MIPMAP_NEAREST, 3.5, 102},
      {GL_NEAREST_MIPMAP_LINEAR, 4, 102},
      {GL_LINEAR_MIPMAP_LINEAR, 2.8285, 76},
      {GL_LINEAR_MIPMAP_LINEAR, 100, 204},
      {GL_NEAREST, 8, 0},
  };
  for (const auto& c : cases) {
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, c.filter);
    glBegin(GL_TRIANGLE_STRIP);
    for (int i = 0; i < 4; ++i) {
      // Across 40 pixels s covers 40 * texelsPerPixel texels of the 16 in level 0. At 2.2 that is
      // 88 texels, so s ends at 5.5. t is constant and adds nothing to the scale.
      glTexCoord2f(i % 2 * kWidth * c.texelsPerPixel / 16, 0);
      glVertex2i(i % 2 * kWidth, i / 2 * kHeight);
    }
    glEnd();
    // Checked near both ends, since the level has to be the same along the whole span.
    for (int x : {2, 37}) EXPECT_NEAR(pixel(x, 3).b, c.blue, 2) << c.filter << " at " << c.texelsPerPixel;
  }
}

// Between divisions the coordinates are linear, which costs a few 255ths on this gentle slope.
TEST_F(Kernels, CorrectForPerspective) {
  const auto setUp = [] {
    loadTexture(GL_RGB8, 16);
    // Under GL_REPEAT red would jump where s passes 0 or 1, and there a tiny difference in the
    // coordinate would cost far more than the tolerance.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE_EXT);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
  };
  // With w of 1 on the left and 1.5 on the right, the middle of the screen lies at 0.4 of the way
  // through the texture, not 0.5. Plain linear interpolation would be off there by 0.125 in s,
  // about 32 of 255 in red, well beyond the 10 allowed.
  expectLikeGeneric({{"perspective", setUp}}, 32, 10, 1.5);
}

TEST_F(Kernels, SampleOneDimensionalTextures) {
  std::vector<Case> cases;
  for (GLenum filter : {GL_NEAREST, GL_LINEAR, GL_LINEAR_MIPMAP_LINEAR}) {
    for (GLenum wrap : {GL_REPEAT, GL_CLAMP}) {
      for (GLenum mode : {GL_REPLACE, GL_MODULATE}) {
        const auto setUp = [=] {
          // Runs through sizes 16, 8, 4, 2 and 1 and stops when the halving reaches 0, so the
          // mipmap filter finds a complete set.
          for (int level = 0, size = 16; size > 0; ++level, size /= 2) {
            std::vector<GLfloat> texels;
            for (int i = 0; i < size; ++i)
              texels.insert(texels.end(), {(i + 0.5f) / size, 0.3f, level / 4.0f});
            glTexImage1D(GL_TEXTURE_1D, level, GL_RGB8, size, 0, GL_RGB, GL_FLOAT, texels.data());
          }
          glTexParameteri(GL_TEXTURE_1D, GL_TEXTURE_MIN_FILTER, filter);
          // Magnification accepts no mipmap filter; passing one would raise a GL error, which
          // draw() checks for.
          glTexParameteri(GL_TEXTURE_1D, GL_TEXTURE_MAG_FILTER,
                          filter == GL_NEAREST ? GL_NEAREST : GL_LINEAR);
          glTexParameteri(GL_TEXTURE_1D, GL_TEXTURE_WRAP_S, wrap);
          glTexParameteri(GL_TEXTURE_1D, GL_TEXTURE_WRAP_T, GL_CLAMP);
          glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, mode);
          glEnable(GL_TEXTURE_1D);
          glMatrixMode(GL_TEXTURE);  // The generic nearest filter truncates, so stay above 0.
          glLoadIdentity();
          glTranslatef(0.125, 0, 0);
        };
        cases.push_back(
            {std::to_string(filter) + ", " + std::to_string(wrap) + ", " + std::to_string(mode), setUp});
      }
    }
  }
  expectLikeGeneric(cases, 32, 3);
  expectLikeGeneric(cases, 16, 3);
}

// A whole window of one texture coordinate, through the affine and the perspective fetch.
class TextureRules : public GlTest {
 protected:
  // All four vertices share one coordinate, so every pixel must show the same texel and a single
  // wrong one breaks the count. The result is compared with a known colour, not with another
  // rasterizer's picture.
  void expectEverywhere(const std::function<void()>& setUp, const GLfloat (&coordinate)[4], Color expected,
                        const std::string& name) {
    for (const char* road : {"__GL_NO_SWITCH", "__GL_GENERIC_SETUP"}) {
      boot({.environment = {{road, "1"}}});
      open({}, kWidth, kHeight);
      setUp();
      glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
      for (GLenum hint : {GL_FASTEST, GL_NICEST}) {
        glHint(GL_PERSPECTIVE_CORRECTION_HINT, hint);
        // Without this clear, the second hint could pass on pixels that the first one drew.
        glClear(GL_COLOR_BUFFER_BIT);
        glBegin(GL_TRIANGLE_STRIP);
        for (int i = 0; i < 4; ++i) glTexCoord4fv(coordinate), glVertex2i(i % 2 * kWidth, i / 2 * kHeight);
        glEnd();
        EXPECT_EQ(image().count(expected), kWidth * kHeight) << name << ", " << road << ", hint " << hint;
      }
    }
  }
};

// Texels of these colours, from the left, in each row; the rest of a row is red. The border is yellow.
void loadRow(GLenum target, int width, int height, std::initializer_list<Color> colors) {
  // `colors` must not be longer than `width`, or a row would run into the next and the last one
  // past the end of the vector.
  std::vector<Color> texels(width * height, kRed);
  for (int row = 0; row < height; ++row) std::ranges::copy(colors, texels.begin() + row * width);
  std::vector<GLubyte> bytes;
  for (const Color& c : texels) bytes.insert(bytes.end(), {GLubyte(c.r), GLubyte(c.g), GLubyte(c.b)});
  const GLfloat border[] = {1, 1, 0, 1};
  glTexParameterfv(target, GL_TEXTURE_BORDER_COLOR, border);
  if (target == GL_TEXTURE_1D) {
    glTexImage1D(target, 0, GL_RGB8, width, 0, GL_RGB, GL_UNSIGNED_BYTE, bytes.data());
  } else {
    // Rows are packed without padding, while GL initially expects them to start on multiples of 4
    // bytes. With more than one row, 3 * width must therefore be a multiple of 4, as 12 is for a
    // width of 4.
    glTexImage2D(target, 0, GL_RGB8, width, height, 0, GL_RGB, GL_UNSIGNED_BYTE, bytes.data());
  }
  glEnable(target);
}

// `filter` also serves for magnification and loadRow fills only level 0, so it has to be
// GL_NEAREST or GL_LINEAR.
void filterAndWrap(GLenum target, GLenum filter, GLenum wrapS, GLenum wrapT) {
  glTexParameteri(target, GL_TEXTURE_MIN_FILTER, filter);
  glTexParameteri(target, GL_TEXTURE_MAG_FILTER, filter);
  glTexParameteri(target, GL_TEXTURE_WRAP_S, wrapS);
  glTexParameteri(target, GL_TEXTURE_WRAP_T, wrapT);
}

TEST_F(TextureRules, SampleWhereTheCoordinatesPoint) {
  const auto last = [](GLenum wrap) {
    return [wrap] {
      // Only the last of 256 columns is blue. A coordinate of 128 means texel 32768, one more than
      // a signed 16.16 number can hold; if it wrapped to a negative value, it would clamp to the
      // first column and show red.
      std::vector<Color> row(255, kRed);
      row.push_back(kBlue);
      std::vector<Color> texels;
      for (int i = 0; i < 2; ++i) texels.insert(texels.end(), row.begin(), row.end());
      std::vector<GLubyte> bytes;
      for (const Color& c : texels) bytes.insert(bytes.end(), {GLubyte(c.r), GLubyte(c.g), GLubyte(c.b)});
      glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB8, 256, 2, 0, GL_RGB, GL_UNSIGNED_BYTE, bytes.data());
      glEnable(GL_TEXTURE_2D);
      filterAndWrap(GL_TEXTURE_2D, GL_NEAREST, wrap, wrap);
    };
  };
  const struct {
    const char* name;
    std::function<void()> setUp;
    GLfloat coordinate[4];
    Color expected;
  } cases[] = {
      {"a one-dimensional texture has one row, and no border below it",
       [] {
         // s = 0.375 is 1.5 texels, the centre of the green one, so linear filtering returns pure
         // green. If t counted, GL_CLAMP at 0 would mix in half of the yellow border.
         loadRow(GL_TEXTURE_1D, 4, 1, {kRed, kGreen, kBlue, kWhite});
         filterAndWrap(GL_TEXTURE_1D, GL_LINEAR, GL_REPEAT, GL_CLAMP);
       },
       {0.375, 0, 0, 1},
       kGreen},
      {"clamping to the edge blends in no border",
       [] {
         // The coordinate 0 is moved to 0.125, the centre of the white corner texel. Plain
         // clamping would blend in yellow, and repeating would blend in red.
         loadRow(GL_TEXTURE_2D, 4, 4, {kWhite});
         filterAndWrap(GL_TEXTURE_2D, GL_LINEAR, GL_CLAMP_TO_EDGE_EXT, GL_CLAMP_TO_EDGE_EXT);
       },
       {0, 0, 0, 1},
       kWhite},
      {"a far coordinate clamps to the last column", last(GL_CLAMP), {128, 0.25, 0, 1}, kBlue},
      {"a far coordinate clamps to the edge's column", last(GL_CLAMP_TO_EDGE_EXT), {128, 0.25, 0, 1}, kBlue},
      {"q divides s and t",
       [] {
         // 1.25 / 2 = 0.625 is 2.5 texels, inside the blue one. Undivided, 1.25 would repeat to
         // 0.25 and show green.
         loadRow(GL_TEXTURE_2D, 4, 1, {kRed, kGreen, kBlue, kWhite});
         filterAndWrap(GL_TEXTURE_2D, GL_NEAREST, GL_REPEAT, GL_REPEAT);
       },
       {1.25, 0.5, 0, 2},
       kBlue},
  };
  for (const auto& c : cases) expectEverywhere(c.setUp, c.coordinate, c.expected, c.name);
}

// The set-ups cannot promise that a value stays between its vertices' values, since they snap the vertices
// and round. Where a transparent edge passes just by a pixel centre, alpha must not wrap from just below 0 to
// 1, nor a full red spill into green.
TEST_F(Kernels, KeepInterpolatedColoursWithinTheirVerticesRange) {
  // Alpha is 0 at the first two corners, where red is full, and 0.05 at the third.
  constexpr GLfloat kTriangles[][3][2] = {{{0.1875, 2.8125}, {6.5, 0.4375}, {24.375, 2.4375}},
                                          {{35.875, 2.4375}, {39.8125, 2.4375}, {33.5, 5.1875}},
                                          {{27.5, 5.4375}, {34.9375, 3.375}, {23.125, 5.6875}},
                                          {{7.5, 1.4375}, {34.625, 0.5625}, {20.25, 5.25}}};
  for (const char* road : {"__GL_NO_SWITCH", "__GL_DISABLE_OG", "__GL_GENERIC_SETUP"}) {
    // A wrapped alpha can be seen only with blending, where it would show red at nearly full
    // strength. Without blending, red may take any value and only a spill into green or blue
    // counts.
    for (bool blended : {false, true}) {
      boot({.screenDepth = 16, .environment = {{road, "1"}}});
      open({}, kWidth, kHeight);
      if (blended) blend(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
      for (const auto& corners : kTriangles) {
        glClear(GL_COLOR_BUFFER_BIT);
        glBegin(GL_TRIANGLES);
        for (int i = 0; i < 3; ++i)
          glColor4f(i < 2 ? 1 : 0.97, 0, 0, i < 2 ? 0 : 0.05), glVertex2fv(corners[i]);
        glEnd();
        // Blending takes at most 0.05 of red: 2 of 31 after rounding.
        const Image drawn = image();
        for (int p = 0; p < kWidth * kHeight; ++p) {
          const Color c = drawn.at(p % kWidth, p / kWidth);
          // 2 of 31 is 16.5 in 255ths, hence the limit of 17.
          EXPECT_TRUE(c.g == 0 && c.b == 0 && c.r <= (blended ? 17 : 255))
              << c << " at " << p % kWidth << ", " << p / kWidth << ", " << road;
        }
      }
    }
  }
}

// Indices are whole numbers here, so dithering leaves them as they are.
TEST_F(Kernels, StoreColourIndicesByTheGlRules) {
  const auto logicOp = [](GLenum op) {
    return [op] {
      glEnable(GL_INDEX_LOGIC_OP);
      glLogicOp(op);
    };
  };
  const struct {
    const char* name;
    std::function<void()> setUp;
    // The index in the buffer before, the one passed to glIndexi, and the one the buffer must hold
    // afterwards. 300 keeps 300 - 256 = 44. The last case computes 0x5A ^ 0xF0 = 0xAA, takes 0x28
    // of it through the mask 0x3C and keeps 0xC0 of the old index: 0xE8.
    GLint cleared, drawn, expected;
  } cases[] = {
      {"copy", [] {}, 0x0F, 0x5A, 0x5A},
      {"an index keeps its low byte", [] {}, 0x0F, 300, 44},
      {"xor", logicOp(GL_XOR), 0x0F, 0x5A, 0x55},
      {"and reverse", logicOp(GL_AND_REVERSE), 0x0F, 0x5A, 0x50},
      {"invert", logicOp(GL_INVERT), 0x0F, 0x5A, 0xF0},
      {"a write mask", [] { glIndexMask(0x0F); }, 0xF0, 0x5A, 0xFA},
      {"xor under a write mask", [=] { logicOp(GL_XOR)(), glIndexMask(0x3C); }, 0xF0, 0x5A, 0xE8},
  };
  for (const char* road : {"__GL_NO_SWITCH", "__GL_DISABLE_OG", "__GL_GENERIC_STORE"}) {
    boot({.screenDepth = 8, .environment = {{road, "1"}}});
    open({.colorIndex = true}, kWidth, kHeight);
    for (const auto& c : cases) {
      for (bool dither : {false, true}) {
        glPushAttrib(GL_ALL_ATTRIB_BITS);
        glClearIndex(c.cleared);
        // glClear obeys the index mask, so the background has to be laid before `setUp` narrows
        // it.
        glClear(GL_COLOR_BUFFER_BIT);
        if (dither) glEnable(GL_DITHER);
        c.setUp();
        glIndexi(c.drawn);
        glBegin(GL_TRIANGLE_STRIP);
        for (int i = 0; i < 4; ++i) glVertex2f(i % 2 * kWidth, i / 2 * kHeight - kHair);
        glEnd();
        glPopAttrib();
        // Counting the matching pixels gives one failure for a case instead of up to 240.
        int right = 0;
        for (int p = 0; p < kWidth * kHeight; ++p)
          right += pixelValue(p % kWidth, p / kWidth) == uint32_t(c.expected);
        EXPECT_EQ(right, kWidth * kHeight) << c.name << ", " << road << (dither ? ", dithered" : "");
      }
    }
  }
}

// Fog by the distance from the eye, which needs more range than 16.16 has, and no bias.
TEST_F(Kernels, FogByTheEyeDistance) {
  const struct {
    GLfloat distance, start, end;
  } cases[] = {{1, 0, 2}, {3, 2, 6}, {40000, 0, 80000}, {50000, 20000, 60000}};
  for (GLenum hint : {GL_NICEST, GL_FASTEST}) {
    open({}, kWidth, kHeight);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // The depth range has to reach past 50000, the farthest case, or the strip would be clipped.
    // With an identity modelview matrix, a vertex at z = -distance lies at just that distance from
    // the eye plane.
    glOrtho(0, kWidth, 0, kHeight, 0, 100000);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glEnable(GL_FOG);
    glHint(GL_FOG_HINT, hint);
    glFogi(GL_FOG_MODE, GL_LINEAR);
    for (const auto& c : cases) {
      glFogf(GL_FOG_START, c.start);
      glFogf(GL_FOG_END, c.end);
      glClear(GL_COLOR_BUFFER_BIT);
      glColor3f(1, 1, 1);
      glBegin(GL_TRIANGLE_STRIP);
      for (int i = 0; i < 4; ++i) glVertex3f(i % 2 * kWidth, i / 2 * kHeight - kHair, -c.distance);
      glEnd();
      // Fog is black by GL's initial state and the strip is white, so grey is 255 times the
      // factor. At 3 between 2 and 6 that is 255 * 3 / 4 = 191.25, or 191.
      const int grey = std::lround(255 * (c.end - c.distance) / (c.end - c.start));
      EXPECT_EQ(image().count({grey, grey, grey}, 2), kWidth * kHeight)
          << "at " << c.distance << " under hint " << hint;
    }
  }
}
