// Generated texture coordinates, as feedback and the raster position report them.

#include <array>
#include <cmath>

#include "texture/textured_drawing.h"

namespace {

using Coordinates = std::array<GLfloat, 4>;
using CoordinateGenerationTest = GenericTexturingTest;

void expectNear(const GLfloat* actual, const Coordinates& expected) {
  for (int i = 0; i < 4; ++i) EXPECT_NEAR(actual[i], expected[i], 1e-3) << "strq"[i];
}

void expectCoordinatesAt(GLfloat x, GLfloat y, GLfloat z, const Coordinates& expected) {
  constexpr int kTextureOffset = 9;  // After the token, the position and the colour.
  GLfloat feedback[kTextureOffset + 4] = {};
  glFeedbackBuffer(std::size(feedback), GL_4D_COLOR_TEXTURE, feedback);
  glRenderMode(GL_FEEDBACK);
  glBegin(GL_POINTS);
  glVertex3f(x, y, z);
  glEnd();
  glRenderMode(GL_RENDER);
  expectNear(feedback + kTextureOffset, expected);

  GLfloat raster[4];
  glRasterPos3f(x, y, z);
  glGetFloatv(GL_CURRENT_RASTER_TEXTURE_COORDS, raster);
  expectNear(raster, expected);
}

// A mode of zero turns generation off.
void generate(const std::array<GLenum, 4>& modes) {
  for (int i = 0; i < 4; ++i) {
    if (modes[i]) glTexGeni(GL_S + i, GL_TEXTURE_GEN_MODE, modes[i]);
    (modes[i] ? glEnable : glDisable)(GL_TEXTURE_GEN_S + i);
  }
}

void prepare() {
  loadLevel(Image(1, 1));
  useFilters(GL_NEAREST, GL_NEAREST);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glOrtho(-10, 10, -10, 10, -10, 10);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  glTexCoord4f(5, 6, 7, 8);
}

TEST_F(CoordinateGenerationTest, EachCoordinateByItsOwnRuleAndThenTheTextureMatrix) {
  prepare();
  const GLfloat planes[4][4] = {{1, 2, 0, 0}, {0, 1, 0, 3}, {0, 0, 2, 0}, {1, 0, 0, 1}};
  for (int i = 0; i < 4; ++i) {
    glTexGenfv(GL_S + i, GL_OBJECT_PLANE, planes[i]);
    glTexGenfv(GL_S + i, GL_EYE_PLANE, planes[i]);
  }
  // The point (1, 2, 3) is at (2, 1, -2) for the eye, and its normal becomes (0, 0, 1). The reflection is
  // (2, 1, 2) / 3, and its sum with (0, 0, 1) is sqrt(30) / 3 long.
  glTranslatef(1, -1, -5);
  glTranslatef(1, 2, 3), glRotatef(-90, 0, 1, 0), glTranslatef(-1, -2, -3);
  glNormal3f(1, 0, 0);
  const GLfloat sphereS = 0.5f + 1 / std::sqrt(30.0f), sphereT = 0.5f + 0.5f / std::sqrt(30.0f);
  glMatrixMode(GL_TEXTURE);
  glScalef(2, 1, 1);

  const std::pair<std::array<GLenum, 4>, Coordinates> kCases[] = {
      {{}, {10, 6, 7, 8}},
      {{GL_OBJECT_LINEAR, GL_OBJECT_LINEAR}, {10, 5, 7, 8}},
      {{GL_EYE_LINEAR, GL_EYE_LINEAR}, {8, 4, 7, 8}},
      {{GL_SPHERE_MAP, GL_SPHERE_MAP}, {2 * sphereS, sphereT, 7, 8}},
      {{0, GL_SPHERE_MAP}, {10, sphereT, 7, 8}},
      {{GL_EYE_LINEAR, GL_OBJECT_LINEAR}, {8, 5, 7, 8}},
      {{0, 0, GL_EYE_LINEAR, GL_OBJECT_LINEAR}, {10, 6, -4, 2}},
      {{GL_OBJECT_LINEAR, GL_OBJECT_LINEAR, GL_OBJECT_LINEAR, GL_EYE_LINEAR}, {10, 5, 6, 3}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(testing::Message() << "case " << &c - kCases);
    generate(c.first);
    expectCoordinatesAt(1, 2, 3, c.second);
  }
}

TEST_F(CoordinateGenerationTest, TheSphereMapFollowsTheModelViewAndSurvivesAGrazingRay) {
  prepare();
  generate({GL_SPHERE_MAP, GL_SPHERE_MAP});
  glNormal3f(1, 0, 0);
  expectCoordinatesAt(0, 0, -1, {0.5f, 0.5f, 7, 8});

  // Seen along the z axis, a normal is at the half of its own x and y from the middle.
  glTranslatef(0, 0, -1);
  glRotatef(-60, 0, 1, 0);
  expectCoordinatesAt(0, 0, 0, {0.75f, 0.5f, 7, 8});
}

}  // namespace
