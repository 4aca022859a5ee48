// Evaluators: the values of maps, automatic normals, and the order in which meshes visit their grids.
#include <cmath>

#include "geometry/feedback_capture.h"

namespace {

using GridPoints = std::vector<std::pair<int, int>>;

// Makes (u, v) the window position.
void useIdentitySurface() {
  const GLfloat corners[] = {0, 0, 0, 0, 32, 0, 32, 0, 0, 32, 32, 0};
  // v varies fastest in the corners: its neighbours are 3 floats apart and those in u are 6. Order
  // 2 both ways makes the surface bilinear.
  glMap2f(GL_MAP2_VERTEX_3, 0, 32, 6, 2, 0, 32, 3, 2, corners);
  glEnable(GL_MAP2_VERTEX_3);
}

// Rounding allows exact comparison with whole grid positions. Lines contribute both their ends, so
// a vertex shared by two lines appears twice.
GridPoints positionsOf(const std::function<void()>& draw) {
  GridPoints points;
  for (const FedVertex& v : captureVertices(draw))
    points.emplace_back(std::lround(v.window[0]), std::lround(v.window[1]));
  return points;
}

// Wraps the evaluation in a one-point primitive. at(0) throws if the point was clipped or nothing
// was evaluated.
FedVertex evaluated(const std::function<void()>& evaluate) {
  return captureVertices([&] { glBegin(GL_POINTS), evaluate(), glEnd(); }).at(0);
}

class EvaluatorTest : public GlTest {
  void SetUp() override { open(); }
};

TEST_F(EvaluatorTest, CurveGivesEveryAttributeAndLeavesTheCurrentOnesAlone) {
  // The 99s are filler that the stride of 4 must step over.
  const GLdouble cubic[] = {0, 0, 0, 99, 8, 16, 0, 99, 16, 32, 1, 99, 32, 8, 1};
  const GLfloat ramp[] = {0, 1, 0, 1, 1, 0, 0.5f, 0};
  glMap1d(GL_MAP1_VERTEX_3, 2, 6, 4, 4, cubic);
  glMap1f(GL_MAP1_COLOR_4, 0, 16, 4, 2, ramp);
  glMap1f(GL_MAP1_TEXTURE_COORD_1, 0, 1, 1, 1, ramp);
  // The domain runs backwards, from 8 to 0. This map and the one-coordinate map are both enabled,
  // and the one with more coordinates must win.
  glMap1f(GL_MAP1_TEXTURE_COORD_2, 8, 0, 4, 2, ramp);
  for (GLenum map : {GL_MAP1_VERTEX_3, GL_MAP1_COLOR_4, GL_MAP1_TEXTURE_COORD_1, GL_MAP1_TEXTURE_COORD_2})
    glEnable(map);
  glColor3f(0, 0, 1);
  glTexCoord4f(5, 6, 7, 8);

  const FedVertex v = evaluated([] { glEvalCoord1d(4); });
  // 4 is halfway through the domain 2 to 6, where the cubic weights are 1/8, 3/8, 3/8 and 1/8: x =
  // (0 + 24 + 48 + 32) / 8 = 13. For the colour, 4 is a quarter of the way from 0 to 16.
  EXPECT_CLOSE(v.window, {13, 19, 0.5});
  EXPECT_CLOSE(v.color, {0.25, 0.75, 0.125, 0.75});
  EXPECT_CLOSE(v.texture, {0.5, 0.5, 0, 1});

  // A plain vertex after the evaluation must still get the colour and texture coordinates set
  // before it.
  const FedVertex next = capturePoint({1, 1, 0, 1});
  EXPECT_CLOSE(next.color, {0, 0, 1, 1});
  EXPECT_CLOSE(next.texture, {5, 6, 7, 8});
}

TEST_F(EvaluatorTest, SurfaceOfTheHighestOrderReproducesItsParameters) {
  // Evenly spaced control points give a linear function. Here u varies fastest, and w is 2.
  std::vector<GLfloat> net;
  for (int j = 0; j < 3; ++j) {
    for (int i = 0; i < 30; ++i) net.insert(net.end(), {2.0f * i, 20.0f * j, 0, 2});
  }
  useIdentitySurface();
  glMap2f(GL_MAP2_VERTEX_4, 0, 1, 4, 30, 0, 1, 120, 3, net.data());
  glEnable(GL_MAP2_VERTEX_4);
  // After division by w, x runs from 0 to 29 and y from 0 to 20, so 0.25 gives 7.25 and 0.6 gives
  // 12. The three-coordinate map is still enabled and would give (0.25, 0.6) instead.
  EXPECT_CLOSE(evaluated([] { glEvalCoord2f(0.25f, 0.6f); }).window, {7.25, 12, 0, 2});
}

TEST_F(EvaluatorTest, AutomaticNormalIsPerpendicularToTheSurface) {
  // Three coloured lights along the axes show the normal as the colour.
  glEnable(GL_LIGHTING);
  // Without ambient light each colour channel is just the dot product of the normal with one axis.
  glMaterialfv(GL_FRONT, GL_AMBIENT, Vec4{}.data());
  glMaterialfv(GL_FRONT, GL_DIFFUSE, Vec4{1, 1, 1, 1}.data());
  for (int axis = 0; axis < 3; ++axis) {
    Vec4 along{};
    along[axis] = 1;
    glLightfv(GL_LIGHT0 + axis, GL_POSITION, along.data());
    glLightfv(GL_LIGHT0 + axis, GL_DIFFUSE, along.data());
    glEnable(GL_LIGHT0 + axis);
  }
  // A negative component would show as 0, so the surfaces below are chosen to have normals without
  // any.
  const auto normalAt = [](float u) { return evaluated([&] { glEvalCoord2f(u, 0.5f); }).color; };

  // z = 1 - u * u / 2 - v / 4 over the unit square.
  const GLfloat dome[] = {0, 0, 1, 0, 1, 0.75f, 0.5f, 0, 1, 0.5f, 1, 0.75f, 1, 0, 0.5f, 1, 1, 0.25f};
  const GLfloat given[] = {0.6f, 0.8f, 0};
  glMap2f(GL_MAP2_VERTEX_3, 0, 1, 6, 3, 0, 1, 3, 2, dome);
  glMap2f(GL_MAP2_NORMAL, 0, 1, 3, 1, 0, 1, 3, 1, given);
  glEnable(GL_MAP2_VERTEX_3);
  glEnable(GL_MAP2_NORMAL);
  EXPECT_CLOSE(normalAt(0.5f), {0.6, 0.8, 0});
  // From here the computed normal must win over the normal map, which is still enabled.
  glEnable(GL_AUTO_NORMAL);
  // The unnormalized normal is (u, 1/4, 1), the negated slopes of z with 1 for z itself. At u =
  // 0.5 that is (0.5, 0.25, 1).
  const double length = std::sqrt(0.25 + 0.0625 + 1);
  EXPECT_CLOSE(normalAt(0.5f), {0.5 / length, 0.25 / length, 1 / length});

  // A rational quarter of the unit cylinder about y, on which the normal is the position.
  const GLfloat h = std::sqrt(0.5f);
  const GLfloat cylinder[] = {0, 0, 1, 1, 0, 1, 1, 1, h, 0, h, h, h, h, h, h, 1, 0, 0, 1, 1, 1, 0, 1};
  glMap2f(GL_MAP2_VERTEX_4, 0, 1, 8, 3, 0, 1, 4, 2, cylinder);
  glEnable(GL_MAP2_VERTEX_4);
  const Vec4 position = evaluated([] { glEvalCoord2f(0.2f, 0.5f); }).window;
  // w is about 0.91 at u = 0.2 and changes along the curve, so its derivative has to enter the
  // normal as well.
  EXPECT_CLOSE(normalAt(0.2f), {position[0], 0, position[2]});
}

TEST_F(EvaluatorTest, MeshesVisitTheirGridsInOrder) {
  useIdentitySurface();
  // Index i stands for u = 10 + 5 * i and j for v = 2 + 2 * j. Indices outside the grid
  // extrapolate, so i = -1 gives 5.
  glMapGrid2d(2, 10, 20, 4, 2, 10);
  const auto mesh = [](GLenum mode, int i1, int i2, int j1, int j2) {
    return positionsOf([=] { glEvalMesh2(mode, i1, i2, j1, j2); });
  };
  EXPECT_EQ(mesh(GL_POINT, -1, 0, 4, 5), (GridPoints{{5, 10}, {5, 12}, {10, 10}, {10, 12}}));
  // Lines along v run from the highest j down, and with i1 equal to i2 there are no lines across.
  EXPECT_EQ(mesh(GL_LINE, 0, 0, 0, 2), (GridPoints{{10, 6}, {10, 4}, {10, 4}, {10, 2}}));
  // The order is the line along v at i = 0, then the lines across to i = 1, then the line along v
  // at i = 1.
  EXPECT_EQ(mesh(GL_LINE, 0, 1, 0, 1),
            (GridPoints{{10, 4}, {10, 2}, {10, 2}, {15, 2}, {10, 4}, {15, 4}, {15, 4}, {15, 2}}));
  for (GLenum mode : {GL_POINT, GL_LINE, GL_FILL}) EXPECT_EQ(mesh(mode, 1, 0, 0, 2), GridPoints{});
  glMapGrid2f(1, 5, 5, 1, 7, 7);
  // Both steps are zero, so any index lands on (5, 7). The loops have to stop at the ends of the
  // integer range without overflowing. One cell is two triangles, hence six points.
  EXPECT_EQ(mesh(GL_FILL, INT32_MAX - 1, INT32_MAX, INT32_MIN, INT32_MIN + 1), GridPoints(6, {5, 7}));

  const GLfloat diagonal[] = {0, 0, 0, 32, 32, 0};
  glMap1f(GL_MAP1_VERTEX_3, 0, 32, 3, 2, diagonal);
  glEnable(GL_MAP1_VERTEX_3);
  glMapGrid1f(3, 9, 0);
  EXPECT_EQ(positionsOf([] { glEvalMesh1(GL_LINE, 1, 3); }), (GridPoints{{6, 6}, {3, 3}, {3, 3}, {0, 0}}));
}

TEST_F(EvaluatorTest, FilledMeshIsItsPointsEvenWhenRowsAreTooLongToKeep) {
  constexpr int kColumns = 1030;
  useIdentitySurface();
  const GLfloat colors[] = {1, 0, 0, 1, 0, 1, 0, 1, 0, 0, 1, 1, 1, 1, 1, 0};
  glMap2f(GL_MAP2_COLOR_4, 0, 32, 8, 2, 0, 32, 4, 2, colors);
  glEnable(GL_MAP2_COLOR_4);
  // The step of 30 / 1030 has no exact float value, so a position worked out in another way would
  // differ in its last bits.
  glMapGrid2f(2, 1, 31, kColumns, 1, 31);

  const auto mesh = captureVertices([] { glEvalMesh2(GL_FILL, 0, 2, 0, kColumns); });
  const auto points = captureVertices([] {
    for (int i = 0; i < 2; ++i) {
      glBegin(GL_QUAD_STRIP);
      // Rows go from the highest j down, with i before i + 1. The vertex order must match the
      // filled mesh for the pairwise comparison below.
      for (int j = kColumns; j >= 0; --j) glEvalPoint2(i, j), glEvalPoint2(i + 1, j);
      glEnd();
    }
  });
  // Two rows of 1030 cells, each cell two triangles of three vertices.
  ASSERT_EQ(mesh.size(), 2u * kColumns * 6);
  ASSERT_EQ(points.size(), mesh.size());
  for (size_t i = 0; i < mesh.size(); ++i) {
    // Compared exactly, not within a tolerance.
    ASSERT_TRUE(mesh[i].window == points[i].window && mesh[i].color == points[i].color) << i;
  }
}

TEST_F(EvaluatorTest, RefusedMapLeavesTheOldOne) {
  useIdentitySurface();
  // Static, so that lambdas without captures can name it and still convert to function pointers.
  static const GLfloat kZeros[31 * 31 * 3] = {};
  const std::pair<GLenum, void (*)()> kRefusals[] = {
      {GL_INVALID_ENUM, [] { glMap2f(GL_MAP1_VERTEX_3, 0, 1, 3, 1, 0, 1, 3, 1, kZeros); }},
      {GL_INVALID_ENUM, [] { glMap1f(GL_MAP2_VERTEX_3, 0, 1, 3, 1, kZeros); }},
      {GL_INVALID_VALUE, [] { glMap1f(GL_MAP1_VERTEX_3, 0, 1, 3, 0, kZeros); }},
      {GL_INVALID_VALUE, [] { glMap2f(GL_MAP2_VERTEX_3, 0, 1, 3, 1, 1, 1, 3, 1, kZeros); }},
      {GL_INVALID_VALUE, [] { glMap2f(GL_MAP2_VERTEX_3, 0, 1, 3, 31, 0, 1, 3, 1, kZeros); }},
      {GL_INVALID_VALUE, [] { glMap2f(GL_MAP2_VERTEX_3, 0, 1, 3, 1, 0, 1, 2, 1, kZeros); }},
      {GL_INVALID_VALUE, [] { glMapGrid2f(1, 0, 1, 0, 0, 1); }},
      {GL_INVALID_ENUM, [] { glEvalMesh1(GL_FILL, 0, 1); }},
      {GL_OUT_OF_MEMORY,
       [] {
         // The arguments of this map are valid, leaving the failed allocation as the reason to
         // refuse it.
         zelhost::failCall(zelhost::Call::kGlobalAlloc);
         glMap2f(GL_MAP2_VERTEX_3, 0, 1, 90, 30, 0, 1, 3, 30, kZeros);
       }},
  };
  for (const auto& [error, command] : kRefusals) {
    command();
    EXPECT_GL_ERROR(error);
    // The old surface returns its own parameters. Had the zeros replaced it, the point would be at
    // the origin.
    EXPECT_CLOSE(evaluated([] { glEvalCoord2f(5, 7); }).window, {5, 7});
  }
}

}  // namespace
