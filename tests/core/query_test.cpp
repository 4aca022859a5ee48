// How queries convert their answers, and what they do with names that they do not know.
#include <cmath>

#include "core/settings.h"

namespace {

using QueryTest = GlTest;
using Integers = std::vector<GLint>;

Integers integers(GLenum pname, size_t count) {
  GuardedBuffer<GLint> values(count);
  glGetIntegerv(pname, values.data());
  return {values.begin(), values.end()};
}

TEST_F(QueryTest, RoundsPlainValuesAndScalesNormalizedOnesWithoutOverflow) {
  open();
  glTexCoord4f(2.5f, -2.5f, -1e20f, NAN);
  EXPECT_EQ(integers(GL_CURRENT_TEXTURE_COORDS, 4), (Integers{3, -3, INT32_MIN, 0}));
  glColor4f(1, 0.5f, 3, -3);
  EXPECT_EQ(integers(GL_CURRENT_COLOR, 4), (Integers{2147482496, 1073741248, INT32_MAX, INT32_MIN}));
  glAlphaFunc(GL_LESS, 0.75f);
  EXPECT_EQ(integers(GL_ALPHA_TEST_REF, 1), Integers{1});

  GLboolean truths[3];
  glNormal3f(0.001f, 0, -4);
  glGetBooleanv(GL_CURRENT_NORMAL, truths);
  EXPECT_EQ(Integers(truths, truths + 3), (Integers{1, 0, 1}));

  GLint diffuse[4];
  glGetLightiv(GL_LIGHT0, GL_DIFFUSE, diffuse);
  EXPECT_EQ(diffuse[0], 2147482496);
}

TEST_F(QueryTest, RasterDistanceIsHowFarThePositionLiesFromTheEye) {
  open();
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glMatrixMode(GL_MODELVIEW);
  glTranslatef(0.25f, 0.5f, -0.25f);
  for (const GLfloat z : {-0.5f, 0.0f, 0.75f}) {
    glRasterPos3f(0, 0, z);
    GLfloat distance = -1;
    glGetFloatv(GL_CURRENT_RASTER_DISTANCE, &distance);
    EXPECT_FLOAT_EQ(distance, std::abs(z - 0.25f)) << "at z = " << z;
  }
}

TEST_F(QueryTest, KnowsEveryStateNameOfOpenGlAndWritesNothingForOthers) {
  open();
  // The runs that OpenGL 1.1 and the extensions assign, less the names of pointers.
  constexpr std::pair<GLenum, GLenum> kRuns[] = {
      {0xB00, 0xB09},   {0xB10, 0xB13},   {0xB20, 0xB26},   {0xB30, 0xB33},   {0xB40, 0xB46},
      {0xB50, 0xB57},   {0xB60, 0xB66},   {0xB70, 0xB74},   {0xB80, 0xB80},   {0xB90, 0xB98},
      {0xBA0, 0xBA8},   {0xBB0, 0xBB1},   {0xBC0, 0xBC2},   {0xBD0, 0xBD0},   {0xBE0, 0xBE2},
      {0xBF0, 0xBF2},   {0xC00, 0xC02},   {0xC10, 0xC11},   {0xC20, 0xC23},   {0xC30, 0xC33},
      {0xC40, 0xC40},   {0xC50, 0xC54},   {0xC60, 0xC63},   {0xCB0, 0xCB9},   {0xCF0, 0xCF5},
      {0xD00, 0xD05},   {0xD10, 0xD1F},   {0xD30, 0xD3B},   {0xD50, 0xD5B},   {0xD70, 0xD70},
      {0xD80, 0xD80},   {0xD90, 0xD98},   {0xDB0, 0xDB8},   {0xDD0, 0xDD3},   {0xDE0, 0xDE1},
      {0xDF1, 0xDF2},   {0xDF4, 0xDF4},   {0x2A00, 0x2A02}, {0x3000, 0x3005}, {0x4000, 0x4007},
      {0x8037, 0x8038}, {0x8068, 0x8069}, {0x8074, 0x808D}, {0x81A8, 0x81AC}};
  for (GLenum pname = 0; pname < 0x8200; ++pname) {
    const bool known =
        std::ranges::any_of(kRuns, [&](auto run) { return run.first <= pname && pname <= run.second; });
    GLint values[16] = {-77};
    glGetIntegerv(pname, values);
    ASSERT_EQ(glGetError(), GLenum(known ? GL_NO_ERROR : GL_INVALID_ENUM)) << std::hex << pname;
    ASSERT_EQ(values[0] != -77, known) << std::hex << pname;
  }
}

TEST_F(QueryTest, RefusesInstancesThatDoNotExist) {
  open();
  GLfloat* const nowhere = GuardedBuffer<GLfloat>(0).data();
  glGetLightfv(GL_LIGHT7 + 1, GL_AMBIENT, nowhere);
  EXPECT_GL_ERROR(GL_INVALID_ENUM);
  glGetMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, nowhere);
  EXPECT_GL_ERROR(GL_INVALID_ENUM);
  glGetTexParameterfv(GL_PROXY_TEXTURE_2D, GL_TEXTURE_WRAP_S, nowhere);
  EXPECT_GL_ERROR(GL_INVALID_ENUM);
  glGetTexLevelParameterfv(GL_TEXTURE_2D, 12, GL_TEXTURE_WIDTH, nowhere);
  EXPECT_GL_ERROR(GL_INVALID_VALUE);
  glGetMapfv(GL_MAP1_VERTEX_4 + 1, GL_ORDER, nowhere);
  EXPECT_GL_ERROR(GL_INVALID_ENUM);
  glGetPixelMapfv(GL_PIXEL_MAP_A_TO_A + 1, nowhere);
  EXPECT_GL_ERROR(GL_INVALID_ENUM);
  EXPECT_EQ(glGetString(GL_EXTENSIONS + 1), nullptr);
  EXPECT_GL_ERROR(GL_INVALID_ENUM);
}

TEST_F(QueryTest, ColorMapsCoverTheWholeRangeOfAnIntegerType) {
  open();
  const GLushort given[] = {0, 0x1234, 0x8000, 0xFFFF};
  for (const GLenum map : {GL_PIXEL_MAP_I_TO_G, GL_PIXEL_MAP_S_TO_S}) {
    GuardedBuffer<GLushort> shorts(4);
    glPixelMapusv(map, 4, given);
    glGetPixelMapusv(map, shorts.data());
    EXPECT_TRUE(std::ranges::equal(shorts, given));
  }
  GLuint words[4];
  glGetPixelMapuiv(GL_PIXEL_MAP_I_TO_G, words);
  EXPECT_EQ(words[3], UINT32_MAX);
}

TEST_F(QueryTest, DescribesEvaluatorMapsAndTextureLevels) {
  open();
  const GLfloat points[] = {1.5f, 2, 3, 4, 5, -6.5f};
  GuardedBuffer<GLint> values(6);
  glMap2f(GL_MAP2_INDEX, 0, 2, 3, 2, 4, 8, 1, 3, points);
  glGetMapiv(GL_MAP2_INDEX, GL_COEFF, values.data());
  EXPECT_EQ(Integers(values.begin(), values.end()), (Integers{2, 2, 3, 4, 5, -7}));
  glGetMapiv(GL_MAP2_INDEX, GL_ORDER, &values[0]);
  glGetMapiv(GL_MAP2_INDEX, GL_DOMAIN, &values[2]);
  EXPECT_EQ(Integers(values.begin(), values.end()), (Integers{2, 3, 0, 2, 4, 8}));

  glTexImage1D(GL_TEXTURE_1D, 1, GL_LUMINANCE, 6, 1, GL_LUMINANCE, GL_FLOAT, points);
  glGetTexLevelParameteriv(GL_TEXTURE_1D, 1, GL_TEXTURE_WIDTH, &values[0]);
  glGetTexLevelParameteriv(GL_TEXTURE_1D, 1, GL_TEXTURE_HEIGHT, &values[1]);
  glGetTexLevelParameteriv(GL_TEXTURE_1D, 1, GL_TEXTURE_INTERNAL_FORMAT, &values[2]);
  EXPECT_EQ(Integers(&values[0], &values[3]), (Integers{6, 1, GL_LUMINANCE}));
}

}  // namespace
