// Every family of kernels, on every framebuffer format, against the generic rasterizer.
#include <functional>

#include "support/gl_test.h"

namespace {

constexpr int kWidth = 40, kHeight = 6;  // More than one chunk across.

// Snapping truncates, and rows run downwards. This keeps a corner from moving by a full 1/16 pixel.
constexpr GLfloat kHair = 1.0f / 512;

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
    glTexCoord2f(i % 2 * 1.25f - 0.11f, i / 2 * 0.75f + 0.03f);
    glVertex4f((i % 2 * (kWidth - 2) + kHair) * w, (1 + i / 2 * (kHeight - 1) - kHair) * w, 0, w);
  }
  glEnd();
}

void loadTexture(GLenum format, int size, int levels = 1) {
  for (int level = 0; level < levels; ++level, size /= 2) {
    std::vector<GLfloat> texels;
    for (int i = 0; i < size * size; ++i) {
      const GLfloat s = (i % size + 0.5f) / size, t = (i / size + 0.5f) / size;
      texels.insert(texels.end(), {s, 1 - t, GLfloat(level) / levels, (s + t) / 2});
    }
    glTexImage2D(GL_TEXTURE_2D, level, format, size, size, 0, GL_RGBA, GL_FLOAT, texels.data());
  }
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glEnable(GL_TEXTURE_2D);
}

void blend(GLenum source, GLenum dest) {
  glEnable(GL_BLEND);
  glBlendFunc(source, dest);
}

class Kernels : public GlTest {
 protected:
  // `rounding` is the error, in 255ths, of the byte arithmetic; narrow channels add their own step.
  void expectLikeGeneric(const std::vector<Case>& cases, int screenDepth, int rounding, GLfloat farW = 1) {
    const int step = screenDepth == 8 ? 85 : screenDepth <= 16 ? 9 : 0;
    const std::vector<Image> expected = draw(cases, screenDepth, "1", farW);
    const std::vector<Image> actual = draw(cases, screenDepth, "0", farW);
    for (size_t i = 0; i < actual.size(); ++i) {
      EXPECT_IMAGE(actual[i], expected[i], step + rounding)
          << cases[i / 2].name << (i % 2 ? ", dithered, " : ", ") << screenDepth << " bits";
    }
  }

 private:
  std::vector<Image> draw(const std::vector<Case>& cases, int screenDepth, const char* generic,
                          GLfloat farW) {
    boot({.screenDepth = screenDepth, .environment = {{"__GL_DISABLE_FASTPATH", generic}}});
    open({}, kWidth, kHeight);
    glClearColor(0.3, 0.6, 0.65, 1);
    std::vector<Image> pictures;
    for (const Case& c : cases) {
      for (bool dither : {false, true}) {
        glPushAttrib(GL_ALL_ATTRIB_BITS);
        glClear(GL_COLOR_BUFFER_BIT);
        if (dither) glEnable(GL_DITHER);
        c.setUp();
        drawGradient(farW);
        glPopAttrib();
        pictures.push_back(image());
      }
    }
    EXPECT_NO_GL_ERROR();
    return pictures;
  }
};

}  // namespace

TEST_F(Kernels, BlendWithEveryPairOfFactors) {
  std::vector<Case> cases;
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
    for (GLenum op = GL_CLEAR; op <= GL_SET; ++op) {
      // An operation's low four bits are its results for source and destination bits 11, 10, 01 and 00.
      const auto result = [op](int bit) { return op >> bit & 1 ? 255 : 0; };
      glLogicOp(op);
      glClear(GL_COLOR_BUFFER_BIT);
      glRecti(0, 0, kWidth, kHeight);
      EXPECT_EQ(image().count({result(0), result(2), result(1)}), kWidth * kHeight) << op;
    }

    glDisable(GL_COLOR_LOGIC_OP);
    glClear(GL_COLOR_BUFFER_BIT);
    glColorMask(GL_TRUE, GL_FALSE, GL_TRUE, GL_TRUE);
    glRecti(0, 0, kWidth, kHeight);
    EXPECT_EQ(pixelValue(35, 2) & 0xFFFFFF, (kSource & 0xFF00FF) | (kDest & 0x00FF00));
  }
}

TEST_F(Kernels, DitheringLeavesWhiteWhite) {
  for (int depth : {8, 15, 16}) {
    boot({.screenDepth = depth});
    open({}, kWidth, kHeight);
    glEnable(GL_DITHER);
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

TEST_F(Kernels, TextureUnderEveryEnvironment) {
  std::vector<Case> cases;
  for (GLenum format : {GL_RGB8, GL_RGBA8, GL_LUMINANCE8, GL_LUMINANCE8_ALPHA8, GL_INTENSITY8, GL_ALPHA8}) {
    for (GLenum mode : {GL_REPLACE, GL_MODULATE, GL_DECAL, GL_BLEND}) {
      for (bool blended : {false, true}) {
        const auto setUp = [=] {
          const GLfloat color[] = {0.9, 0.2, 0.5, 0.4};
          loadTexture(format, 4);
          glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, mode);
          glTexEnvfv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_COLOR, color);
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
          for (GLenum name : {GL_TEXTURE_MIN_FILTER, GL_TEXTURE_MAG_FILTER})
            glTexParameteri(GL_TEXTURE_2D, name, filter);
          for (GLenum name : {GL_TEXTURE_WRAP_S, GL_TEXTURE_WRAP_T})
            glTexParameteri(GL_TEXTURE_2D, name, wrap);
          glHint(GL_PERSPECTIVE_CORRECTION_HINT, hint);
          glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
          glMatrixMode(GL_TEXTURE);  // The generic nearest filter truncates, so stay above 0.
          glLoadIdentity();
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
  loadTexture(GL_RGB8, 16, 5);  // A level's blue is its number times 51.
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
      glTexCoord2f(i % 2 * kWidth * c.texelsPerPixel / 16, 0);
      glVertex2i(i % 2 * kWidth, i / 2 * kHeight);
    }
    glEnd();
    for (int x : {2, 37}) EXPECT_NEAR(pixel(x, 3).b, c.blue, 2) << c.filter << " at " << c.texelsPerPixel;
  }
}

// Between divisions the coordinates are linear, which costs a few 255ths on this gentle slope.
TEST_F(Kernels, CorrectForPerspective) {
  const auto setUp = [] {
    loadTexture(GL_RGB8, 16);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE_EXT);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
  };
  expectLikeGeneric({{"perspective", setUp}}, 32, 10, 1.5);
}
