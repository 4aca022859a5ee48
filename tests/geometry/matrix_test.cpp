// Matrices and their stacks. The driver skips whatever terms it believes to be zero, so every kind of
// matrix is tried against every other, with plain 4 x 4 arithmetic as the judge.
#include <cmath>

#include "geometry/feedback_capture.h"

namespace {

using Matrix = std::array<double, 16>;  // Column-major.
using Point = std::array<double, 4>;

// Element i lies in column i / 4 and row i % 4, so m[13] carries the point's fourth component into
// the second of the result.
Point operator*(const Matrix& m, const Point& p) {
  Point out{};
  for (int i = 0; i < 16; ++i) out[i % 4] += m[i] * p[i / 4];
  return out;
}

// Elements 3, 7, 11 and 15 form the bottom row, 0.1, 0.2, -0.1, 1.2, so this is the one matrix of
// kSteps that makes w depend on where the point is.
constexpr Matrix kSkewed = {0.9, 0.1, 0.2, 0.1, -0.1, 0.8, 0.1, 0.2, 0.2, 0.1, 0.7, -0.1, 0.1, 0, -0.1, 1.2};

// Pairs a GL command with the matrix that it should multiply onto the current one. The two must be
// changed together, for the tests compute with `matrix` what GL computes after `apply`.
struct Step {
  const char* name;
  void (*apply)();
  Matrix matrix;
};

// The rotations are by the angle whose cosine is 0.8.
const Step kSteps[] = {
    {"nothing", [] {}, {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}},
    {"translate",
     [] { glTranslated(0.1, -0.2, 0.15); },
     {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0.1, -0.2, 0.15, 1}},
    {"scale", [] { glScaled(0.5, -1.1, 0.8); }, {0.5, 0, 0, 0, 0, -1.1, 0, 0, 0, 0, 0.8, 0, 0, 0, 0, 1}},
    {"turn about z",
     [] { glRotated(36.869898, 0, 0, 2); },
     {0.8, 0.6, 0, 0, -0.6, 0.8, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}},
    {"turn about x",
     [] { glRotated(36.869898, 3, 0, 0); },
     {1, 0, 0, 0, 0, 0.8, 0.6, 0, 0, -0.6, 0.8, 0, 0, 0, 0, 1}},
    {"turn about the diagonal",
     [] { glRotatef(120, 1, 1, 1); },
     {0, 1, 0, 0, 0, 0, 1, 0, 1, 0, 0, 0, 0, 0, 0, 1}},
    {"ortho",
     [] { glOrtho(-2, 3, -3, 2, -1, 1.5); },
     {0.4, 0, 0, 0, 0, 0.4, 0, 0, 0, 0, -0.8, 0, -0.2, 0.2, -0.2, 1}},
    {"general", [] { glMultMatrixd(kSkewed.data()); }, kSkewed},
};

// The modelview matrix comes last in the loop, so it is left as the current one. The tests that
// call this apply their first steps without choosing a mode.
void resetMatrices() {
  for (GLenum mode : {GL_PROJECTION, GL_MODELVIEW}) {
    glMatrixMode(mode);
    glLoadIdentity();
  }
}

// In a window of 32 x 32.
std::vector<double> windowOf(const Point& clip) {
  // Divides by w and maps -1..1 to 0..32, and depth to 0..1. Clip (0.2, -0.1, 0, 1) becomes (19.2,
  // 14.4, 0.5, 1). The last value is clip w itself, as GL keeps it in the raster position.
  return {16 + 16 * clip[0] / clip[3], 16 + 16 * clip[1] / clip[3], 0.5 + 0.5 * clip[2] / clip[3], clip[3]};
}

using MatrixTest = GlTest;

TEST_F(MatrixTest, PointsOfEverySizeGoThroughEveryKindOfProduct) {
  open();
  constexpr Point kPoints[] = {{0.2, -0.1, 0, 1}, {0.1, 0.2, -0.15, 1}, {-0.3, 0.2, 0.25, 2}};
  for (const Step& projection : kSteps) {
    for (const Step& outer : kSteps) {
      for (const Step& inner : kSteps) {
        SCOPED_TRACE(testing::Message() << projection.name << ", " << outer.name << ", " << inner.name);
        resetMatrices();
        // This goes onto the modelview matrix. The projection is then changed between the two
        // modelview factors, so both matrices alter before the first point is transformed.
        outer.apply();
        glMatrixMode(GL_PROJECTION);
        projection.apply();
        glMatrixMode(GL_MODELVIEW);
        inner.apply();

        // Each point goes through the command of its own size. The first has z 0 and w 1, which
        // are the values that glRasterPos2dv fills in, so the full four-component product below
        // holds for it too.
        for (int i = 0; i < 3; ++i) {
          (i == 0 ? glRasterPos2dv : i == 1 ? glRasterPos3dv : glRasterPos4dv)(kPoints[i].data());
          // GL multiplies each new matrix on the right, so the step applied last meets the point
          // first.
          const Point clip = projection.matrix * (outer.matrix * (inner.matrix * kPoints[i]));
          ASSERT_TRUE(closeTo(getVec4(GL_CURRENT_RASTER_POSITION), windowOf(clip)));
        }
      }
    }
  }
}

// GL takes the plane into eye space by the inverse of the modelview matrix. Rather than invert a
// matrix here, the test checks that the eye plane gives a transformed point the same value as the
// original plane gave the untransformed one.
TEST_F(MatrixTest, ClipPlanesKeepTheirMeaningUnderEveryKindOfMatrix) {
  open();
  constexpr Point kPlane = {0.3, -0.5, 0.7, 0.2};
  for (const Step& outer : kSteps) {
    for (const Step& inner : kSteps) {
      resetMatrices();
      outer.apply();
      inner.apply();
      glClipPlane(GL_CLIP_PLANE3, kPlane.data());
      Point eyePlane;
      glGetClipPlane(GL_CLIP_PLANE3, eyePlane.data());

      // Against the unit vector of an axis the plane yields just that component, so axis 1 must
      // give -0.5. The product is linear, so four axes settle it for every point.
      for (int axis = 0; axis < 4; ++axis) {
        Point unit{};
        unit[axis] = 1;
        const Point eye = outer.matrix * (inner.matrix * unit);
        double distance = 0;
        for (int i = 0; i < 4; ++i) distance += eyePlane[i] * eye[i];
        ASSERT_NEAR(distance, kPlane[axis], 1e-4) << outer.name << ", " << inner.name;
      }
    }
  }
}

TEST_F(MatrixTest, FrustumMapsItsCornersToTheViewport) {
  open();
  resetMatrices();
  glMatrixMode(GL_PROJECTION);
  // The far plane is three times as distant as the near one, so its x range -1..3 grows to -3..9
  // and its y range to -6..6. The two points are the near top left and far bottom right corners,
  // and their w is their distance, 2 and 6.
  glFrustum(-1, 3, -2, 2, 2, 6);
  EXPECT_CLOSE(capturePoint({-1, 2, -2, 1}).window, {0, 32, 0, 2});
  EXPECT_CLOSE(capturePoint({9, -6, -6, 1}).window, {32, 0, 1, 6});
}

TEST_F(MatrixTest, PoppedModelViewMeetsTheCurrentProjection) {
  open();
  resetMatrices();
  glTranslatef(0.5f, 0, 0);
  glPushMatrix();
  glScalef(9, 9, 9);
  glMatrixMode(GL_PROJECTION);
  glPushMatrix();
  glScalef(0.5f, 1, 1);
  glMatrixMode(GL_MODELVIEW);
  glPopMatrix();
  // The projection was halved in x after the modelview push, so the origin lands at 0.5 * 0.5 =
  // 0.25, or 16 + 4 = 20. A product remembered from the push would give 24.
  EXPECT_CLOSE(capturePoint({0, 0, 0, 1}).window, {20, 16});

  glMatrixMode(GL_PROJECTION);
  glPopMatrix();
  EXPECT_CLOSE(capturePoint({0, 0, 0, 1}).window, {24, 16});
}

TEST_F(MatrixTest, StacksHoldTheirDepthAndNoMore) {
  open();
  const struct {
    GLenum mode, matrix;
    int depth;
  } kStacks[] = {{GL_MODELVIEW, GL_MODELVIEW_MATRIX, 32},
                 {GL_PROJECTION, GL_PROJECTION_MATRIX, 2},
                 {GL_TEXTURE, GL_TEXTURE_MATRIX, 10}};
  for (const auto& stack : kStacks) {
    glMatrixMode(stack.mode);
    glLoadIdentity();
    // One matrix is on the stack from the start, so depth - 1 pushes fill it. Each level moves x
    // by one more, which marks it with its own number.
    for (int level = 1; level < stack.depth; ++level) {
      glPushMatrix();
      glTranslatef(1, 0, 0);
    }
    EXPECT_NO_GL_ERROR();
    // The refused push must leave the top alone, since the unwinding below starts from the mark
    // depth - 1.
    glPushMatrix();
    EXPECT_GL_ERROR(GL_STACK_OVERFLOW);

    for (int level = stack.depth - 1; level >= 0; --level) {
      GLfloat m[16];
      glGetFloatv(stack.matrix, m);
      // Element 12 is the x translation. Such small whole numbers are exact in a float, so plain
      // equality will do. At level 0 the pop has nothing beneath it and must underflow.
      EXPECT_EQ(m[12], level);
      glPopMatrix();
      EXPECT_GL_ERROR(level ? GL_NO_ERROR : GL_STACK_UNDERFLOW);
    }
  }
}

TEST_F(MatrixTest, RefusedCommandsChangeNothing) {
  open();
  // The sides 0 and 1e-50 of the third frustum differ as doubles but become equal once rounded to
  // float.
  const std::pair<GLenum, void (*)()> kRefusals[] = {
      {GL_INVALID_ENUM, [] { glMatrixMode(GL_COLOR); }},
      {GL_INVALID_VALUE, [] { glFrustum(-1, 1, -1, 1, 0, 1); }},
      {GL_INVALID_VALUE, [] { glFrustum(-1, 1, -1, 1, 1, -1); }},
      {GL_INVALID_VALUE, [] { glFrustum(0, 1e-50, -1, 1, 1, 2); }},
      {GL_INVALID_VALUE, [] { glOrtho(-1, 1, -1, 1, 2, 2); }},
      {GL_INVALID_VALUE, [] { glViewport(5, 5, -1, 1); }},
      {GL_INVALID_VALUE, [] { glScissor(5, 5, 1, -1); }},
      {GL_INVALID_ENUM, [] { glClipPlane(GL_CLIP_PLANE0 + 6, kSkewed.data()); }},
      {GL_INVALID_OPERATION, [] { glBegin(GL_POINTS), glScalef(2, 2, 2), glEnd(); }},
      {GL_INVALID_OPERATION, [] { glBegin(GL_POINTS), glDepthRange(1, 0), glEnd(); }},
  };
  for (const auto& [error, command] : kRefusals) {
    command();
    EXPECT_GL_ERROR(error);
    // The commands share one context, so any effect would also show in later rounds. Depth 0.25 is
    // off centre, so a reversed depth range would turn it into 0.75.
    EXPECT_CLOSE(capturePoint({3, 4, 0.25f, 1}).window, {3, 4, 0.25});
  }
}

TEST_F(MatrixTest, ViewportAndDepthRangeAreClampedAndThenApplied) {
  open();
  resetMatrices();
  glViewport(-1000, 4, 3000, 10);
  glDepthRange(2, 0.5);
  // The width 3000 is cut to 2048, which puts the centre at -1000 + 1024 = 24. The near depth 2 is
  // cut to 1, so depth 0.5 falls three quarters of the way from 1 to 0.5, at 0.625.
  EXPECT_CLOSE(getVec4(GL_VIEWPORT), {-1000, 4, 2048, 10});
  EXPECT_CLOSE(capturePoint({0, 0.6f, 0.5f, 1}).window, {24, 12, 0.625});
}

TEST_F(MatrixTest, ScissorBoxMayReachPastEveryLimit) {
  open({}, 8, 8);
  glEnable(GL_SCISSOR_TEST);
  // Adding the width to x = 1 passes the largest 32-bit integer, yet the box must still reach the
  // window's far edges.
  glScissor(1, 2, INT32_MAX, INT32_MAX);
  glRecti(0, 0, 8, 8);
  EXPECT_IMAGE(image(), Image(8, 8).fill(1, 2, 7, 6, kWhite));

  glColor3f(1, 0, 0);
  // This box ends at INT32_MIN + INT32_MAX = -1, just short of the window, so nothing red may
  // appear.
  glScissor(INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX);
  glRecti(0, 0, 8, 8);
  glDisable(GL_SCISSOR_TEST);
  // The scissor test is off by now, so the far viewport alone has to keep the rectangle out.
  glViewport(INT32_MAX, INT32_MIN, 8, 8);
  glRecti(0, 0, 8, 8);
  EXPECT_EQ(image().count(kRed), 0);
}

}  // namespace
