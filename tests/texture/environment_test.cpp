// What becomes of a fragment's colour under each environment, for each way of storing a texel.

#include <array>

#include "texture/textured_drawing.h"

namespace {

using Channels = std::array<double, 4>;
using ColorTable = void(GLenum, GLenum, GLsizei, GLenum, GLenum, const void*);

// All four channels differ, so a swapped or repeated one changes the result.
constexpr Color kTexel = {200, 120, 40, 80};
constexpr Channels kFragment = {0.9, 0.5, 0.7, 0.6};
constexpr GLfloat kEnvironmentColor[] = {0.1f, 1, 0.3f, 0.2f};
constexpr GLenum kBaseFormats[] = {GL_ALPHA, GL_LUMINANCE, GL_LUMINANCE_ALPHA, GL_INTENSITY, GL_RGB, GL_RGBA};

// Works out in floating point what the driver should draw for kTexel over kFragment, and rounds
// only at the end. Callers allow for the driver's own rounding with a tolerance.
Color textured(GLenum mode, GLenum format) {
  const bool colored = format == GL_RGB || format == GL_RGBA;
  // Luminance and intensity are taken from red, and intensity uses it for alpha as well. kTexel
  // reads as (200, 200, 200, 80) in GL_LUMINANCE_ALPHA and as 200 throughout in GL_INTENSITY.
  const Channels texel = {kTexel.r / 255.0, (colored ? kTexel.g : kTexel.r) / 255.0,
                          (colored ? kTexel.b : kTexel.r) / 255.0,
                          (format == GL_INTENSITY ? kTexel.r : kTexel.a) / 255.0};
  Channels out = kFragment;
  for (int i = 0; i < 4; ++i) {
    const bool isAlpha = i == 3;
    // A channel that the base format lacks keeps the fragment's value in every mode.
    if (isAlpha ? format == GL_RGB || format == GL_LUMINANCE : format == GL_ALPHA) continue;
    if (mode == GL_REPLACE) {
      out[i] = texel[i];
    } else if (mode == GL_DECAL) {
      // Decal never touches alpha, and leaves the fragment alone for formats without RGB. GL_RGB
      // replaces the colour and GL_RGBA mixes by the texel's alpha: red goes from 0.9 towards 200
      // / 255 by 80 / 255, which gives 220.
      if (colored && !isAlpha) out[i] += (texel[i] - out[i]) * (format == GL_RGB ? 1 : texel[3]);
    } else if (mode == GL_BLEND && (!isAlpha || format == GL_INTENSITY)) {
      // Only intensity blends alpha towards the environment's, giving 73 here. Other formats with
      // alpha fall through to the product: 0.6 * 80 is 48.
      out[i] += (kEnvironmentColor[i] - out[i]) * texel[i];
    } else {
      out[i] *= texel[i];
    }
  }
  return Color::fromUnit(out[0], out[1], out[2], out[3]);
}

class EnvironmentTest : public GenericTexturingTest {
 protected:
  // Needs the texture and its filters set beforehand. In pixel coordinates the unit rectangle
  // covers just the pixel that is read back, and the default s and t hit the middle of the
  // texture.
  static Color fragment(GLenum mode, GLfloat s = 0.5f) {
    useEnvironment(mode);
    glTexEnvfv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_COLOR, kEnvironmentColor);
    glColor4dv(kFragment.data());
    glTexCoord2f(s, 0.5f);
    glRecti(0, 0, 1, 1);
    return readPixels(0, 0, 1, 1).at(0, 0);
  }

  // The linear filter computes only what the base format has, so it goes through every case too.
  static void expectEveryMode(GLenum format) {
    for (const GLenum filter : {GL_NEAREST, GL_LINEAR}) {
      useFilters(filter, filter);
      for (const GLenum mode : {GL_MODULATE, GL_REPLACE, GL_BLEND, GL_DECAL}) {
        EXPECT_COLOR(fragment(mode), textured(mode, format), 1) << std::hex << format << " under " << mode;
      }
    }
  }
};

TEST_F(EnvironmentTest, EveryModeWithEveryBaseFormat) {
  for (const GLenum format : kBaseFormats) {
    loadLevel(Image(1, 1, kTexel), format);
    expectEveryMode(format);
  }
}

TEST_F(EnvironmentTest, AnIndexTextureHasThePalettesFormatAndItsIndicesWrap) {
  const GLubyte palette[] = {1, 2, 3, 4, kTexel.r, kTexel.g, kTexel.b, kTexel.a};
  // With two palette entries, 255 wraps to 1 and finds kTexel. The first entry holds quite
  // different values, so a wrong index shows.
  const GLubyte index = 255;
  glTexImage2D(GL_TEXTURE_2D, 0, GL_COLOR_INDEX8_EXT, 1, 1, 0, GL_COLOR_INDEX, GL_UNSIGNED_BYTE, &index);
  for (const GLenum format : kBaseFormats) {
    // Only the palette changes from pass to pass. The index image is loaded once, so the base
    // format has to follow the palette.
    extension<ColorTable>("glColorTableEXT")(GL_TEXTURE_2D, format, 2, GL_RGBA, GL_UNSIGNED_BYTE, palette);
    expectEveryMode(format);
  }
}

TEST_F(EnvironmentTest, NarrowTexelsAreWidenedAndTruncated) {
  // A full field of five or six bits gives 254. Where a format has no say, the fragment shows.
  const Color under = Color::fromUnit(kFragment[0], kFragment[1], kFragment[2], kFragment[3]);
  // Five bits store 132 as 16 of 31, which is 131.6 and reads as 131. Four bits keep the upper
  // hexadecimal digit of these values and repeat it: 0x9F reads as 0x99 and 0x30 as 0x33.
  // GL_LUMINANCE4 is expected to give 131, as five bits do, and not 0x88.
  const struct {
    GLenum format;
    Color stored, sampled;
  } kCases[] = {
      {GL_RGB5, {255, 255, 132}, {254, 254, 131, under.a}},
      {GL_RGB5_A1, {0, 132, 255, 255}, {0, 131, 254, 255}},
      {GL_RGBA4, {255, 0x88, 0x11, 0x44}, {255, 0x88, 0x11, 0x44}},
      {GL_LUMINANCE4, {132, 0, 0}, {131, 131, 131, under.a}},
      {GL_LUMINANCE4_ALPHA4, {0x9F, 0, 0, 0x30}, {0x99, 0x99, 0x99, 0x33}},
      {GL_INTENSITY4, {132, 0, 0}, {0x88, 0x88, 0x88, 0x88}},
  };
  useFilters(GL_NEAREST, GL_NEAREST);
  for (const auto& [format, stored, sampled] : kCases) {
    loadLevel(Image(1, 1, stored), format);
    // Compared without tolerance, since a difference of one is what tells truncating from
    // rounding.
    EXPECT_COLOR(fragment(GL_REPLACE), sampled) << std::hex << format;
  }
  loadLevel(Image(1, 1, {0, 0, 0, 0x9F}), GL_ALPHA4);
  // Only alpha is compared, because an alpha texture leaves the colour to the fragment.
  EXPECT_EQ(fragment(GL_REPLACE).a, 0x99);
  // A luminance image is packed without a conversion, and its grey is the intensity's alpha too.
  const GLubyte grey = 0x9F;
  glTexImage2D(GL_TEXTURE_2D, 0, GL_INTENSITY4, 1, 1, 0, GL_LUMINANCE, GL_UNSIGNED_BYTE, &grey);
  EXPECT_COLOR(fragment(GL_REPLACE), (Color{0x99, 0x99, 0x99, 0x99}));
}

TEST_F(EnvironmentTest, TheBorderColorIsReadAsATexelOfTheBaseFormat) {
  const GLfloat border[] = {kTexel.r / 255.0f, kTexel.g / 255.0f, kTexel.b / 255.0f, kTexel.a / 255.0f};
  glTexParameterfv(GL_TEXTURE_2D, GL_TEXTURE_BORDER_COLOR, border);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP);
  useFilters(GL_LINEAR, GL_LINEAR);
  for (const GLenum format : kBaseFormats) {
    loadLevel(Image(1, 1, kTexel), format);
    // At s = 0 the linear filter takes half from the border and half from the only texel. Both
    // hold the same colour, so the mix must equal it. For intensity, a border that used its own
    // alpha would give (200 + 80) / 2 = 140 instead of 200.
    EXPECT_COLOR(fragment(GL_REPLACE, 0), textured(GL_REPLACE, format), 1) << std::hex << format;
  }
}

TEST_F(EnvironmentTest, TexelsAreScaledToAShallowColorBuffer) {
  // Booting closes the fixture's window and its context, so the window, texture and filters are
  // set up again below. The variable is in place before the driver loads.
  boot({.screenDepth = 16, .environment = {{"__GL_DISABLE_FASTPATH", "1"}}});
  open({}, 1, 1);
  loadLevel(Image(1, 1, kTexel));
  useFilters(GL_NEAREST, GL_NEAREST);
  for (const GLenum mode : {GL_MODULATE, GL_REPLACE, GL_BLEND, GL_DECAL}) {
    Color expected = textured(mode, GL_RGBA);
    // This format asks for no alpha, so the pixel reads back as opaque whatever the environment
    // computed.
    expected.a = 255;
    // Neighbouring values of a five-bit channel lie about 8 apart, hence the wider tolerance.
    EXPECT_COLOR(fragment(mode), expected, 8) << std::hex << mode;
  }
}

}  // namespace
