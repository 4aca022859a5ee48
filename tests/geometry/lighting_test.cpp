// Per-vertex lighting and fog, judged by the lighting equation worked out in double precision.
#include <cmath>
#include <random>

#include "geometry/feedback_capture.h"

namespace {

using Vec3 = std::array<double, 3>;

double dot(const Vec3& a, const Vec3& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
Vec3 operator+(const Vec3& a, const Vec3& b) { return {a[0] + b[0], a[1] + b[1], a[2] + b[2]}; }
Vec3 operator*(const Vec3& a, double k) { return {a[0] * k, a[1] * k, a[2] * k}; }
// A zero vector has no direction and gives NaN. The tests that take the vertex at the origin
// therefore use scenes without a local viewer.
Vec3 unit(const Vec3& a) { return a * (1 / std::sqrt(dot(a, a))); }
Vec3 xyz(const Vec4& v) { return {v[0], v[1], v[2]}; }

// As in OpenGL, a position with w = 0 is a direction, and a cutoff of 180 means no cone. The
// attenuation holds the constant, linear and quadratic factors, in that order.
struct Light {
  Vec4 position;
  Vec4 direction = {0, 0, -1};
  float exponent = 0, cutoff = 180;
  Vec4 attenuation = {1, 0, 0};
};

constexpr Vec4 kLightAmbient = {0.1f, 0.2f, 0.05f, 1}, kLightDiffuse = {0.5f, 0.3f, 0.4f, 1};
constexpr Vec4 kLightSpecular = {0.2f, 0.4f, 0.3f, 1};
constexpr Vec4 kAmbient = {0.3f, 0.2f, 0.4f, 1}, kDiffuse = {0.6f, 0.9f, 0.5f, 0.75f};
constexpr Vec4 kSpecular = {0.7f, 0.5f, 0.9f, 1}, kEmission = {0.05f, 0, 0.1f, 1};
constexpr float kShininess = 6;

// A scene exists twice: apply() gives it to OpenGL, while color() and index() work out what should
// come of it. A change to one side needs the same change on the other.
struct Scene {
  const char* name;
  std::vector<Light> lights;
  bool localViewer = false;

  // Under an identity model-view, with a view volume from -4 to 4.
  void apply() const {
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(-4, 4, -4, 4, -4, 4);
    glMatrixMode(GL_MODELVIEW);
    // Light positions and spot directions are transformed by the model-view matrix when they are
    // set, so the identity has to be loaded before them.
    glLoadIdentity();

    glEnable(GL_LIGHTING);
    glLightModeli(GL_LIGHT_MODEL_LOCAL_VIEWER, localViewer);
    glMaterialfv(GL_FRONT, GL_AMBIENT, kAmbient.data());
    glMaterialfv(GL_FRONT, GL_DIFFUSE, kDiffuse.data());
    glMaterialfv(GL_FRONT, GL_SPECULAR, kSpecular.data());
    glMaterialfv(GL_FRONT, GL_EMISSION, kEmission.data());
    glMaterialf(GL_FRONT, GL_SHININESS, kShininess);
    // Lights 1, 4 and 7 are used, which leaves gaps between enabled lights. Three lights are the
    // most that fit among the eight OpenGL guarantees.
    GLenum id = GL_LIGHT1;
    for (const Light& light : lights) {
      glEnable(id);
      glLightfv(id, GL_AMBIENT, kLightAmbient.data());
      glLightfv(id, GL_DIFFUSE, kLightDiffuse.data());
      glLightfv(id, GL_SPECULAR, kLightSpecular.data());
      glLightfv(id, GL_POSITION, light.position.data());
      glLightfv(id, GL_SPOT_DIRECTION, light.direction.data());
      glLightf(id, GL_SPOT_EXPONENT, light.exponent);
      glLightf(id, GL_SPOT_CUTOFF, light.cutoff);
      // The three attenuation constants have consecutive values.
      for (int i = 0; i < 3; ++i) glLightf(id, GL_CONSTANT_ATTENUATION + i, light.attenuation[i]);
      id += 3;
    }
  }

  // The weights of the lights' ambient, diffuse and specular colours, summed over the lights.
  Vec3 weights(const Vec3& eye, const Vec3& normal) const {
    Vec3 sum{};
    for (const Light& light : lights) {
      // With w = 0 the eye position drops out and the direction to the light is the same
      // everywhere.
      const Vec3 toLight = xyz(light.position) + eye * -light.position[3];
      const double distance = std::sqrt(dot(toLight, toLight));
      double strength = 1;
      // Attenuation applies to positional lights alone. The directional spot's factors of 4 must
      // therefore change nothing.
      if (light.position[3] != 0) strength /= dot(xyz(light.attenuation), {1, distance, distance * distance});
      if (light.cutoff != 180) {
        // The cosine between the cone's axis and the ray from the light to the vertex. For kSpot
        // and a vertex at the origin it is about 0.988, above cos(25°) = 0.906, so the vertex is
        // lit with 0.988 cubed, about 0.96.
        const double cosine = -dot(unit(toLight), unit(xyz(light.direction)));
        strength *= cosine >= std::cos(light.cutoff * M_PI / 180) ? std::pow(cosine, light.exponent) : 0;
      }
      const double diffuse = std::max(dot(normal, unit(toLight)), 0.0);
      // Without a local viewer the eye is taken to be infinitely far along +z. With one it sits at
      // the origin.
      const Vec3 half = unit(unit(toLight) + (localViewer ? unit(eye * -1) : Vec3{0, 0, 1}));
      // A surface turned away from the light gets no highlight, even where the half vector still
      // faces it.
      const double specular = diffuse > 0 ? std::pow(std::max(dot(normal, half), 0.0), kShininess) : 0;
      // The strength scales the ambient part too, so outside its cone a spot adds nothing at all.
      sum = sum + Vec3{1, diffuse, specular} * strength;
    }
    return sum;
  }

  std::vector<double> color(const Vec3& eye, const Vec3& normal) const {
    // Alpha is the material's diffuse alpha, whatever the lights do.
    std::vector<double> out = {0, 0, 0, kDiffuse[3]};
    for (int i = 0; i < 3; ++i) {
      const Vec3 products = {kLightAmbient[i] * kAmbient[i], kLightDiffuse[i] * kDiffuse[i],
                             kLightSpecular[i] * kSpecular[i]};
      // 0.2 is the default ambient light of the whole scene. No term is negative, so clamping at
      // the top is enough.
      out[i] = std::min(kEmission[i] + 0.2 * kAmbient[i] + dot(weights(eye, normal), products), 1.0);
    }
    return out;
  }

  // For the material indices 10, 100 and 200.
  double index(const Vec3& eye, const Vec3& normal) const {
    const Vec3 w = weights(eye, normal);
    // Color-index lighting weighs a light's channels into one brightness, 0.371 for the diffuse
    // colour, and ignores its ambient colour. A vertex with a diffuse weight of 1 and no highlight
    // gets 10 + 0.371 * 90, about 43.4.
    const double diffuse = w[1] * dot(xyz(kLightDiffuse), {0.30, 0.59, 0.11});
    const double specular = std::min(w[2] * dot(xyz(kLightSpecular), {0.30, 0.59, 0.11}), 1.0);
    // The highlight moves the index from ambient towards specular, 190 higher, and suppresses the
    // diffuse share as it grows.
    return std::min(10 + diffuse * (1 - specular) * 90 + specular * 190, 200.0);
  }
};

const Light kSun = {{1, 2, 3, 0}};
const Light kLamp = {.position = {-1, 1, 3, 1}, .attenuation = {0.5f, 0.1f, 0.02f}};
const Light kSpot = {{0, 1, 3, 1}, {0.2f, -0.4f, -2}, 3, 25};

// The last two scenes hold the same lights in opposite order, so the result must not depend on
// which kind of light comes first.
const Scene kScenes[] = {
    {"no light", {}},
    {"two suns", {kSun, {{-2, 0, 1, 0}}}},
    {"local viewer", {kSun}, true},
    {"dimmed lamp", {{.position = {0, 0, 3, 1}, .attenuation = {2, 0, 0}}}},
    {"directional spot", {{{0, 1, 3, 0}, {0, 0, -1}, 2, 40, {4, 4, 4}}}},
    {"every kind", {kSun, kLamp, kSpot}},
    {"every kind, local viewer", {kSpot, kLamp, kSun}, true},
};

// Calls `check` with points in front of the viewer, each with a unit normal that has been made current.
void forSomeVertices(const std::function<void(const Vec4&, const Vec3&)>& check) {
  // A fixed seed, and a remainder instead of a library distribution, give the same vertices with
  // any standard library.
  std::mt19937 random(7);
  const auto next = [&] { return static_cast<float>(random() % 2001) / 1000 - 1; };
  for (int i = 0; i < 24; ++i) {
    // The added 0.7 turns most normals towards the viewer, but z still goes down to -0.3, so
    // surfaces facing away occur too.
    const Vec3 normal = unit({next(), next(), next() + 0.7});
    glNormal3dv(normal.data());
    // x and y stay within 3 and z between -3 and -1, inside the view volume, so capturePoint does
    // not throw.
    check({3 * next(), 3 * next(), next() - 2, 1}, normal);
  }
}

// The tables of powers have 256 steps.
constexpr double kTolerance = 0.006;

using LightingTest = GlTest;

TEST_F(LightingTest, ColorsFollowTheEquation) {
  for (const Scene& scene : kScenes) {
    open();
    scene.apply();
    forSomeVertices([&](const Vec4& point, const Vec3& normal) {
      EXPECT_CLOSE(capturePoint(point).color, scene.color(xyz(point), normal), kTolerance) << scene.name;
    });
  }
}

TEST_F(LightingTest, IndicesFollowTheEquation) {
  boot({.screenDepth = 8});
  for (const Scene& scene : kScenes) {
    open({.colorIndex = true});
    scene.apply();
    glMaterialfv(GL_FRONT, GL_COLOR_INDEXES, Vec4{10, 100, 200}.data());
    forSomeVertices([&](const Vec4& point, const Vec3& normal) {
      EXPECT_NEAR(capturePoint(point).color[0], scene.index(xyz(point), normal), 200 * kTolerance)
          << scene.name;
    });
  }
}

TEST_F(LightingTest, NormalsStayPerpendicularUnderTheModelView) {
  open();
  const Scene scene = {"", {kSun}};
  scene.apply();
  glEnable(GL_NORMALIZE);
  glNormal3f(1, 1, 1);

  glScalef(2, 1, 0.5f);
  // Normals go through the inverse transpose, so a scale of (2, 1, 0.5) turns (1, 1, 1) into (0.5,
  // 1, 2). The position can be left at the origin because neither the sun nor the distant viewer
  // depends on it.
  EXPECT_CLOSE(capturePoint({0, 0, 0, 1}).color, scene.color({}, unit({0.5, 1, 2})), kTolerance);
  glRotatef(90, 1, 0, 0);
  // The rotation is applied to the normal first and gives (1, -1, 1). The scale then acts as
  // before.
  EXPECT_CLOSE(capturePoint({0, 0, 0, 1}).color, scene.color({}, unit({0.5, -1, 2})), kTolerance);

  // With w' = w + x / 2, the plane x + y + z = 1 becomes 1.5 x + y + z = 1.
  const GLfloat projective[16] = {1, 0, 0, 0.5f, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  glLoadMatrixf(projective);
  // The vertex satisfies x + y + z = w, so it lies on the plane that the matrix transforms.
  EXPECT_CLOSE(capturePoint({0, 0, 2, 2}).color, scene.color({}, unit({1.5, 1, 1})), kTolerance);
}

TEST_F(LightingTest, BackFacesUseTheBackMaterialAndTheOppositeNormal) {
  open();
  glEnable(GL_LIGHTING);
  glEnable(GL_LIGHT0);
  glMaterialfv(GL_BACK, GL_AMBIENT_AND_DIFFUSE, Vec4{0.5f, 0, 0, 0.25f}.data());
  glNormal3f(0, 0, -1);
  const auto clockwise = [] { drawPrimitive(GL_TRIANGLES, {{0, 0, 0, 1}, {0, 9, 0, 1}, {9, 0, 0, 1}}); };

  // One-sided lighting uses the front material and the normal as given. That points away from
  // light 0, which leaves the default ambient 0.2 * 0.2 = 0.04.
  EXPECT_CLOSE(captureVertices(clockwise).at(0).color, {0.04, 0.04, 0.04, 1});
  glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, GL_TRUE);
  // The back material now sees the reversed normal, which faces the light: 0.5 diffuse plus 0.5 *
  // 0.2 ambient.
  EXPECT_CLOSE(captureVertices(clockwise).at(0).color, {0.6, 0, 0, 0.25});
}

TEST_F(LightingTest, ColorMaterialActsAsGlMaterialAtEachVertex) {
  // Components above 1 and below 0 show whether a colour is clamped on its way into the material.
  const Vec4 colors[] = {{0.9f, 0.1f, 0.2f, 0.5f}, {0.1f, 0.8f, 0.3f, 2}, {0.3f, -0.2f, 0.7f, 0.1f}};
  for (GLenum face : {GL_FRONT, GL_BACK, GL_FRONT_AND_BACK}) {
    for (GLenum property : {GL_AMBIENT, GL_DIFFUSE, GL_SPECULAR, GL_EMISSION, GL_AMBIENT_AND_DIFFUSE}) {
      SCOPED_TRACE(testing::Message() << std::hex << face << " " << property);
      open();
      Scene{"", {kSun}}.apply();
      std::vector<Vec4> expected;
      for (const Vec4& color : colors) {
        glMaterialfv(face, property, color.data());
        expected.push_back(capturePoint({0, 0, 0, 1}).color);
      }

      // Enabling colour material copies the current colour into the selected property at once, so
      // the property has to be selected first. Otherwise the default, ambient and diffuse of both
      // faces, would be overwritten.
      glColorMaterial(face, property);
      glEnable(GL_COLOR_MATERIAL);
      const auto strip = captureVertices([&] {
        glBegin(GL_LINE_STRIP);
        for (const Vec4& color : colors) glColor4fv(color.data()), glVertex2f(color[0], 0);
        glEnd();
      });
      // Three strip vertices come back as two lines with four ends, and the middle vertex is both
      // 1 and 2. The results must match glMaterial's exactly.
      EXPECT_EQ((std::vector{strip.at(0).color, strip.at(1).color, strip.at(3).color}), expected);
    }
  }
}

TEST_F(LightingTest, PoppedSpotPointsWhereItDid) {
  open();
  const Scene scene = {"", {kSpot}};
  scene.apply();
  glPushAttrib(GL_LIGHTING_BIT);
  glLightfv(GL_LIGHT1, GL_SPOT_DIRECTION, Vec4{1, 0, 0}.data());
  // The new direction is at right angles to the ray from the light to the origin, so the vertex is
  // outside the cone and looks as if there were no light.
  EXPECT_CLOSE(capturePoint({0, 0, 0, 1}).color, Scene{}.color({}, {0, 0, 1}), kTolerance);
  glPopAttrib();
  // Anything derived from the spot direction has to return along with it.
  EXPECT_CLOSE(capturePoint({0, 0, 0, 1}).color, scene.color({}, {0, 0, 1}), kTolerance);
}

// Leaves the front material with nothing but a white highlight from light 0.
void showOnlyHighlights() {
  glEnable(GL_LIGHTING);
  glEnable(GL_LIGHT0);
  glMaterialfv(GL_FRONT, GL_AMBIENT_AND_DIFFUSE, Vec4{0, 0, 0, 1}.data());
  glMaterialfv(GL_FRONT, GL_SPECULAR, Vec4{1, 1, 1, 1}.data());
}

// Light 0 shines along z and the viewer is taken to be there too, so the half vector is (0, 0, 1)
// and the result is the cosine raised to the shininess. glRasterPos lights its position like a
// vertex, so nothing needs to be drawn. Normalization is off, which lets the cosine reach the
// lighting unchanged.
float highlight(float cosine) {
  glNormal3f(0, 0, cosine);
  glRasterPos2i(1, 1);
  return getVec4(GL_CURRENT_RASTER_COLOR)[0];
}

TEST_F(LightingTest, MoreExponentsThanAreCachedAllComeOutRight) {
  open();
  showOnlyHighlights();
  glMaterialf(GL_BACK, GL_SHININESS, 1);  // Its table is in use throughout, and must survive.
  for (int i = 0; i < 50; ++i) {
    // Runs through the 43 multiples of 3 from 0 to 126 in scattered order. The last seven rounds
    // repeat the first seven exponents, after many others have been used in between.
    const float exponent = i * 37 % 43 * 3;
    glMaterialf(GL_FRONT, GL_SHININESS, exponent);
    EXPECT_NEAR(highlight(0.99f), std::pow(0.99, exponent), 0.015) << exponent;
  }
}

TEST_F(LightingTest, WildNormalsStayInsideTheTables) {
  open();
  showOnlyHighlights();
  glMaterialf(GL_FRONT, GL_SHININESS, 20);
  // A cosine above 1 counts as 1, a negative one gives no highlight, and NaN must behave like the
  // latter.
  EXPECT_EQ(highlight(1e30f), 1);
  EXPECT_EQ(highlight(-1e30f), 0);
  EXPECT_EQ(highlight(NAN), 0);
}

TEST_F(LightingTest, MissingTableGivesNoHighlightUntilMemoryIsBack) {
  open();
  showOnlyHighlights();
  // A cosine of 1 gives 1 for any exponent, so a 0 below can only come from the missing table.
  ASSERT_EQ(highlight(1), 1);

  zelhost::failCall(zelhost::Call::kGlobalAlloc);
  glMaterialf(GL_FRONT, GL_SHININESS, 5);
  EXPECT_GL_ERROR(GL_OUT_OF_MEMORY);
  EXPECT_EQ(highlight(1), 0);
  // The shininess is the same as in the failed call, and setting it again must still try to build
  // the table.
  glMaterialf(GL_FRONT, GL_SHININESS, 5);
  EXPECT_EQ(highlight(1), 1);
}

TEST_F(LightingTest, VertexFogBlendsLitAndUnlitColors) {
  open({}, 4, 4);
  glEnable(GL_FOG);
  glFogi(GL_FOG_MODE, GL_LINEAR);
  glFogfv(GL_FOG_COLOR, Vec4{0, 0, 1, 1}.data());
  const auto drawn = [&] {
    drawPrimitive(GL_QUADS, {{0, 0, 0.25f, 1}, {4, 0, 0.25f, 1}, {4, 4, 0.25f, 1}, {0, 4, 0.25f, 1}});
    return pixel(1, 2);
  };
  glColor3f(2, -1, 0);
  // Fog runs from 0 to 1 by default, so at 0.25 three quarters of the colour remain. It is clamped
  // to pure red before blending: unclamped, the red would be 1.5.
  EXPECT_COLOR(drawn(), Color::fromUnit(0.75, 0, 0.25), 1);

  glEnable(GL_LIGHTING);
  glMaterialfv(GL_FRONT, GL_EMISSION, Vec4{0, 0.5f, 0, 1}.data());
  // Emission plus the default ambient gives (0.04, 0.54, 0.04). Three quarters of that plus 0.25
  // blue is the expected colour.
  EXPECT_COLOR(drawn(), Color::fromUnit(0.03, 0.405, 0.28), 1);
}

TEST_F(LightingTest, VertexFogAddsToTheIndex) {
  boot({.screenDepth = 8});
  open({.colorIndex = true}, 4, 4);
  glEnable(GL_FOG);
  glFogi(GL_FOG_MODE, GL_LINEAR);
  glFogi(GL_FOG_INDEX, 40);
  // Fog adds (1 - 0.75) * 40 = 10 to the index. 250 would become 260 and stops at the largest
  // 8-bit index.
  for (const auto& [index, fogged] : {std::pair{100, 110u}, {250, 255u}}) {
    glIndexi(index);
    drawPrimitive(GL_POINTS, {{1.5f, 1.5f, 0.25f, 1}});
    EXPECT_EQ(pixelValue(1, 1), fogged);
  }

  // A lit index is fogged after lighting: with dark lights it is the material's ambient index.
  constexpr GLfloat kDark[] = {0, 0, 0, 1};
  constexpr GLint kIndexes[] = {100, 120, 130};
  glLightfv(GL_LIGHT0, GL_DIFFUSE, kDark);
  glLightfv(GL_LIGHT0, GL_SPECULAR, kDark);
  glMaterialiv(GL_FRONT, GL_COLOR_INDEXES, kIndexes);
  glEnable(GL_LIGHTING);
  glEnable(GL_LIGHT0);
  drawPrimitive(GL_POINTS, {{2.5f, 2.5f, 0.25f, 1}});
  EXPECT_EQ(pixelValue(2, 2), 110u);
}

}  // namespace
