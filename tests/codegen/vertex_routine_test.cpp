// Generated vertex routines draw what the table-driven procedures draw, in every state that shapes them.
#include <cfenv>
#include <cmath>
#include <cstring>
#include <random>

#include "base/fpu.h"
#include "support/gl_test.h"

namespace {

constexpr int kSize = 24;
constexpr int kVertexCount = 9;

// An array of one type that ends at a guard page.
class ClientArray {
 public:
  // Normalized integers span their type; others are rounded.
  ClientArray(GLenum type, const std::vector<double>& values, bool normalized)
      : bytes_(values.size() * sizeOf(type)) {
    for (size_t i = 0; i < values.size(); ++i) {
      const auto put = [&]<class T>(T) {
        double value = values[i];
        if (std::is_integral_v<T> && normalized) {
          value = std::clamp(value, std::is_signed_v<T> ? -1.0 : 0.0, 1.0) * std::numeric_limits<T>::max();
        }
        const T converted = static_cast<T>(std::is_integral_v<T> ? std::round(value) : value);
        std::memcpy(&bytes_[i * sizeof(T)], &converted, sizeof(T));
      };
      dispatch(type, put);
    }
  }

  const void* data() const { return bytes_.data(); }

 private:
  static void dispatch(GLenum type, const auto& action) {
    if (type == GL_BYTE) action(GLbyte{});
    if (type == GL_UNSIGNED_BYTE) action(GLubyte{});
    if (type == GL_SHORT) action(GLshort{});
    if (type == GL_UNSIGNED_SHORT) action(GLushort{});
    if (type == GL_INT) action(GLint{});
    if (type == GL_UNSIGNED_INT) action(GLuint{});
    if (type == GL_FLOAT) action(GLfloat{});
    if (type == GL_DOUBLE) action(GLdouble{});
  }

  static size_t sizeOf(GLenum type) {
    size_t size = 0;
    dispatch(type, [&](auto value) { size = sizeof value; });
    return size;
  }

  GuardedBuffer<GLubyte> bytes_;
};

// Changes every part of the state that a routine is built from, and draws three triangles.
class Scene {
 public:
  Scene(unsigned seed, bool colorIndex) : random_(seed), colorIndex_(colorIndex) {}

  void draw() {
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    setMatrices();
    setLights();
    setTexture();
    setEnabled(GL_CULL_VERTEX_EXT, chance(6));
    setEnabled(GL_NORMALIZE, chance(8));
    setEnabled(GL_DEPTH_TEST, chance(2));
    setEnabled(GL_BLEND, chance(3));
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glShadeModel(chance(4) ? GL_FLAT : GL_SMOOTH);
    const bool allPlanes = chance(8);
    for (int i = 0; i < 6; ++i) {
      const GLdouble plane[] = {between(-1, 1), between(-1, 1), between(-1, 1), 150};
      glClipPlane(GL_CLIP_PLANE0 + i, plane);
      setEnabled(GL_CLIP_PLANE0 + i, allPlanes || chance(8));
    }
    drawArrays();
  }

 private:
  bool chance(int oneIn) { return random_() % oneIn == 0; }
  double between(double low, double high) { return low + (high - low) * (random_() % 1024) / 1023; }
  GLenum oneOf(std::initializer_list<GLenum> choices) { return choices.begin()[random_() % choices.size()]; }
  static void setEnabled(GLenum capability, bool on) { on ? glEnable(capability) : glDisable(capability); }

  std::vector<double> values(int size, double low, double high) {
    std::vector<double> result(size * kVertexCount);
    for (double& value : result) value = between(low, high);
    return result;
  }

  void setMatrices() {
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    const bool perspective = chance(2);
    perspective ? glFrustum(-20, 20, -20, 20, 20, 400) : glOrtho(-100, 100, -100, 100, -90, 90);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    if (perspective) glTranslatef(0, 0, -90);
    if (chance(2)) glScalef(0.75, 1.25, 1);
    if (chance(2)) glRotatef(30, 0, 0, 1);
    if (chance(3)) glRotatef(20, 1, 1, 0);
    const GLfloat general[] = {1, 0, 0, 0.001, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    if (chance(5)) glMultMatrixf(general);
  }

  void setLights() {
    setEnabled(GL_LIGHTING, chance(2));
    const bool allLights = chance(6);
    for (GLenum light = GL_LIGHT0; light <= GL_LIGHT7; ++light) {
      const GLfloat position[] = {float(between(-1, 1)), float(between(-1, 1)), 1, chance(30) ? 1.0f : 0.0f};
      const GLfloat color[] = {float(between(-0.1, 0.5)), float(between(0, 0.5)), float(between(0, 0.5)), 1};
      glLightfv(light, GL_POSITION, position);
      glLightfv(light, GL_DIFFUSE, color);
      glLightfv(light, GL_SPECULAR, color);
      setEnabled(light, allLights || chance(4));
    }
    const GLfloat diffuse[] = {0.9, 0.7, 0.5, float(between(0.3, 1))}, specular[] = {0.5, 0.5, 1, 1};
    const GLfloat indexes[] = {10, 100, 200};
    glMaterialfv(GL_FRONT, GL_DIFFUSE, diffuse);
    glMaterialfv(GL_FRONT, GL_SPECULAR, specular);
    glMaterialfv(GL_FRONT, GL_COLOR_INDEXES, indexes);
    glMaterialf(GL_FRONT, GL_SHININESS, oneOf({1, 5}));
  }

  // The matrix brings whole numbers into the image, and lets r show.
  void setTexture() {
    const GLubyte texels[] = {255, 64, 64, 255, 64, 255, 64, 255, 64, 64, 255, 255, 255, 255, 255, 255};
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 2, 2, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    setEnabled(GL_TEXTURE_2D, !colorIndex_ && chance(2));
    glTexGeni(GL_S, GL_TEXTURE_GEN_MODE, oneOf({GL_SPHERE_MAP, GL_EYE_LINEAR}));
    setEnabled(GL_TEXTURE_GEN_S, chance(5));

    const GLfloat matrix[] = {0.01, 0, 0, 0, 0, 0.01, 0, 0, 0.005, 0, 1, 0, 0, 0, 0, 1};
    glMatrixMode(GL_TEXTURE);
    glLoadMatrixf(matrix);
    glMatrixMode(GL_MODELVIEW);
  }

  // A fourth coordinate is a divisor.
  std::vector<double> coordinates(int size, double extent) {
    std::vector<double> result = values(size, -extent, extent);
    for (int i = 0; size == 4 && i < kVertexCount; ++i) result[4 * i + 3] = oneOf({1, 2});
    return result;
  }

  void drawArrays() {
    const GLint size = oneOf({2, 3, 4}), colorSize = oneOf({3, 4}), texCoordSize = oneOf({1, 2, 3, 4});
    const GLenum type = oneOf({GL_SHORT, GL_INT, GL_FLOAT, GL_DOUBLE});
    const GLenum texCoordType = oneOf({GL_SHORT, GL_INT, GL_FLOAT, GL_DOUBLE});
    const GLenum normalType = oneOf({GL_BYTE, GL_SHORT, GL_INT, GL_FLOAT, GL_DOUBLE});
    const GLenum indexType = oneOf({GL_UNSIGNED_BYTE, GL_SHORT, GL_INT, GL_FLOAT, GL_DOUBLE});
    const GLenum colorType = chance(8) ? GL_DOUBLE : GL_BYTE + random_() % 7;

    const ClientArray vertices(type, coordinates(size, 120), false);
    const ClientArray texCoords(texCoordType, coordinates(texCoordSize, 50), false);
    const ClientArray normals(normalType, values(3, -0.6, 0.6), true);
    const ClientArray colors(colorType, values(colorSize, -0.2, 1.2), true);
    const ClientArray indices(indexType, values(1, 0, 200), false);
    glVertexPointer(size, type, 0, vertices.data());
    glTexCoordPointer(texCoordSize, texCoordType, 0, texCoords.data());
    glNormalPointer(normalType, 0, normals.data());
    glColorPointer(colorSize, colorType, 0, colors.data());
    glIndexPointer(indexType, 0, indices.data());
    glEnableClientState(GL_VERTEX_ARRAY);
    for (GLenum array :
         {GL_NORMAL_ARRAY, GL_TEXTURE_COORD_ARRAY, colorIndex_ ? GL_INDEX_ARRAY : GL_COLOR_ARRAY}) {
      chance(5) ? glDisableClientState(array) : glEnableClientState(array);
    }
    glNormal3f(0, 0.6, 0.8);
    glColor4f(0.2, 0.9, 0.4, 0.7);
    glIndexi(77);
    glTexCoord2f(20, 60);

    if (chance(2)) return glDrawArrays(GL_TRIANGLES, 0, kVertexCount);
    glBegin(GL_TRIANGLES);
    for (int i = 0; i < kVertexCount; ++i) glArrayElement(i);
    glEnd();
  }

  std::mt19937 random_;
  bool colorIndex_;
};

class VertexRoutine : public GlTest {
 protected:
  void useGeneratedCode(bool generated, int screenDepth = 32) {
    const std::string disabled = generated ? "0" : "1";
    boot({.screenDepth = screenDepth,
          .environment = {{"__GL_DISABLE_OG_VARRAY", disabled}, {"__GL_DISABLE_OG_VCACHE", disabled}}});
  }

  // In colour-index mode the index stands in the red channel.
  std::vector<Image> drawScenes(bool generated, bool colorIndex, unsigned count) {
    useGeneratedCode(generated, colorIndex ? 8 : 32);
    open({.depth = 16, .colorIndex = colorIndex}, kSize, kSize);
    std::vector<Image> pictures;
    for (unsigned seed = 0; seed < count; ++seed) {
      Scene(seed, colorIndex).draw();
      pictures.push_back(image());
      for (int i = 0; colorIndex && i < kSize * kSize; ++i) {
        pictures.back().at(i % kSize, i / kSize) = {int(window().valueOnScreen(i % kSize, i / kSize)), 0, 0};
      }
    }
    EXPECT_NO_GL_ERROR();
    return pictures;
  }
};

}  // namespace

// More states than the routine cache holds, with no reset between them: a stale routine would show.
TEST_F(VertexRoutine, DrawsWhatTheTableDrivenProceduresDraw) {
  for (const auto& [colorIndex, count] : {std::pair{false, 150u}, {true, 40u}}) {
    const std::vector<Image> expected = drawScenes(false, colorIndex, count);
    const std::vector<Image> actual = drawScenes(true, colorIndex, count);
    int drawn = 0;
    for (unsigned seed = 0; seed < count; ++seed) {
      EXPECT_IMAGE(actual[seed], expected[seed], 2, 1) << "seed " << seed << ", colour index " << colorIndex;
      drawn += expected[seed].count(kBlack) < kSize * kSize;
    }
    EXPECT_GT(drawn, int(count) * 3 / 4);
  }
}

TEST_F(VertexRoutine, DropsVerticesWithoutAFiniteWindowPosition) {
  useGeneratedCode(true);
  open();
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glEnable(GL_LIGHTING);
  glEnable(GL_LIGHT0);
  const GuardedBuffer<GLfloat> points = {0, 0, 0, NAN,      0,   0,   0,   INFINITY, 0, 0, 0, -1,
                                         0, 0, 0, 0x1p-140, NAN, NAN, NAN, 0,        2, 0, 0, 1};
  glVertexPointer(4, GL_FLOAT, 0, points.data());
  glEnableClientState(GL_VERTEX_ARRAY);
  for (GLfloat normal : {NAN, 1e30f}) {
    glNormal3f(0, 0, normal);
    glDrawArrays(GL_POINTS, 0, points.size() / 4);
  }
  EXPECT_IMAGE(image(), Image(32, 32));
}

TEST_F(VertexRoutine, LeavesTheFpuAsItFoundIt) {
  useGeneratedCode(true);
  open({}, kSize, kSize);
  const uint16_t original = readFpuControl(), control = (original & ~kFpuPrecisionBits) | kFpuPrecision53;
  writeFpuControl(control);
  for (unsigned seed = 0; seed < 30; ++seed) Scene(seed, false).draw();

  fenv_t environment;
  fegetenv(&environment);
  writeFpuControl(original);
  EXPECT_EQ(environment.__control_word, control);
  EXPECT_EQ(environment.__tags, 0xFFFF) << "the register stack is not empty";
}
