// Selection and feedback: the records that they write, and the buffers that they must never overrun.
#include "geometry/feedback_capture.h"

namespace {

using Floats = std::vector<GLfloat>;

// One selection record, with its depths brought to 0..1 and its names from the bottom of the stack
// to the top.
struct Hit {
  double nearest, farthest;
  std::vector<GLuint> names;

  // Depths pass through integers and floats, so they may differ by a little; the names must match
  // exactly.
  bool operator==(const Hit& other) const {
    return std::abs(nearest - other.nearest) < 1e-5 && std::abs(farthest - other.farthest) < 1e-5 &&
           names == other.names;
  }
  friend std::ostream& operator<<(std::ostream& out, const Hit& hit) {
    return out << hit.nearest << " to " << hit.farthest << " " << testing::PrintToString(hit.names);
  }
};

std::vector<Hit> hitsOf(const std::function<void()>& draw) {
  // GL keeps the pointer after this function returns, so the buffer has to outlive the call.
  static GLuint buffer[64];
  glSelectBuffer(std::size(buffer), buffer);
  glRenderMode(GL_SELECT);
  draw();
  std::vector<Hit> hits;
  const GLuint* next = buffer;
  // Leaving selection returns the number of records, or -1 if they overflowed, which yields an
  // empty list here. A record is the name count, two depths and the names, hence the step of 3 +
  // next[0].
  for (GLint count = glRenderMode(GL_RENDER); count > 0; --count, next += 3 + next[0]) {
    // The depths are scaled so that 2^32 - 1 stands for 1.
    hits.push_back({next[1] / 4294967295.0, next[2] / 4294967295.0, {next + 3, next + 3 + next[0]}});
  }
  return hits;
}

// Winds counterclockwise, so it is a front face until glFrontFace says otherwise.
void drawTriangle(float z1, float z2) {
  drawPrimitive(GL_TRIANGLES, {{2, 2, z1, 1}, {9, 2, z1, 1}, {2, 9, z2, 1}});
}

using SelectionTest = GlTest;

TEST_F(SelectionTest, OneRecordGathersAllThatIsHitUnderTheSameNames) {
  open();
  // A record is closed when the name stack changes and is written only if something was hit. So
  // the triangle and line under 7 share one, the point outside the window leaves none under 7 and
  // 8, and depths -3.3 to 1.7 are clipped to 0 and 1.
  const auto hits = hitsOf([] {
    glRasterPos3f(1, 1, 0.125f);
    glPushName(7);
    drawTriangle(0.5f, 0.25f);
    drawPrimitive(GL_LINES, {{1, 1, 0.75f, 1}, {5, 5, 0.5f, 1}});
    glPushName(8);
    drawPrimitive(GL_POINTS, {{-1, 1, 0.5f, 1}});
    glLoadName(9);
    drawTriangle(-3.3f, 1.7f);
    glPopName();
    glEnable(GL_CULL_FACE);
    drawTriangle(0.5f, 0.5f);
    glInitNames();
    // The triangle now counts as a back face and is culled, so the emptied name stack gets no
    // second record.
    glFrontFace(GL_CW);
    drawTriangle(0.5f, 0.5f);
  });
  EXPECT_EQ(hits, (std::vector<Hit>{{0.125, 0.125, {}}, {0.25, 0.75, {7}}, {0, 1, {7, 9}}, {0.5, 0.5, {7}}}));
  EXPECT_IMAGE(image(), Image(32, 32));
}

TEST_F(SelectionTest, FullBufferIsReportedAndNotOverrun) {
  open();
  for (int size = 0; size <= 8; ++size) {
    GuardedBuffer<GLuint> buffer(size);
    glSelectBuffer(size, buffer.data());
    glRenderMode(GL_SELECT);
    glPushName(1);
    drawTriangle(0.5f, 0.25f);
    glLoadName(2);
    drawTriangle(0.5f, 0.75f);
    // Two records of one name take 2 * (3 + 1) = 8 values, so every smaller size must report
    // overflow, even one that holds the first record whole.
    EXPECT_EQ(glRenderMode(GL_RENDER), size < 8 ? -1 : 2);
  }
}

TEST_F(SelectionTest, NameStackErrorsAriseOnlyWhileSelecting) {
  open();
  // Outside selection the name commands are ignored, so neither the empty stack nor the missing
  // name is an error.
  glLoadName(1);
  glPopName();
  EXPECT_NO_GL_ERROR();
  hitsOf([] {
    glLoadName(1);
    EXPECT_GL_ERROR(GL_INVALID_OPERATION);
    glPopName();
    EXPECT_GL_ERROR(GL_STACK_UNDERFLOW);
    // These fill the stack exactly. Nothing is drawn, so no record of 131 values is put into the
    // 64 of hitsOf.
    for (GLuint name = 0; name < 128; ++name) glPushName(name);
    EXPECT_NO_GL_ERROR();
    glPushName(128);
    EXPECT_GL_ERROR(GL_STACK_OVERFLOW);
    glSelectBuffer(0, nullptr);
    EXPECT_GL_ERROR(GL_INVALID_OPERATION);
  });
}

TEST_F(SelectionTest, DepthsAreReportedTrueWhicheverWayTheZCountRuns) {
  addBitmap({.depth = 24}, 16, 16);  // Only a depth buffer in plain memory counts its way round.
  glEnable(GL_DEPTH_TEST);
  // Set once, before any clear, so it must still read 0.125 after all the rounds below.
  glRasterPos3f(1, 1, 0.125f);
  for (int round = 0; round < 6; ++round) {
    // Repeated clears give the count time to run its course, 300 in all, with the reported depths
    // checked after every 50.
    for (int frame = 0; frame < 50; ++frame) glClear(GL_DEPTH_BUFFER_BIT);
    EXPECT_EQ(hitsOf([] { drawTriangle(0.25f, 0.375f); }), (std::vector<Hit>{{0.25, 0.375, {}}}));
    EXPECT_CLOSE(capturePoint({1, 1, 0.25f, 1}).window, {1, 1, 0.25});
    EXPECT_CLOSE(getVec4(GL_CURRENT_RASTER_POSITION), {1, 1, 0.125});
  }
}

using FeedbackTest = GlTest;

TEST_F(FeedbackTest, EachTypeWritesItsOwnFieldsAndStopsAtTheBuffersEnd) {
  open();
  glShadeModel(GL_FLAT);
  glColor4f(1, 0, 0.5f, 0.25f);
  glTexCoord2f(5, 6);
  glMatrixMode(GL_TEXTURE);
  glTranslatef(0, 0, 7);
  const std::pair<GLenum, Floats> kTypes[] = {
      {GL_2D, {4, 8}},
      {GL_3D, {4, 8, 0.5f}},
      {GL_3D_COLOR, {4, 8, 0.5f, 1, 0, 0.5f, 0.25f}},
      {GL_3D_COLOR_TEXTURE, {4, 8, 0.5f, 1, 0, 0.5f, 0.25f, 5, 6, 7, 1}},
      {GL_4D_COLOR_TEXTURE, {4, 8, 0.5f, 2, 1, 0, 0.5f, 0.25f, 5, 6, 7, 1}},
  };
  // Taken by value, because the expected list is extended in the next line.
  for (auto [type, expected] : kTypes) {
    expected.insert(expected.begin(), {GL_PASS_THROUGH_TOKEN, 42, GL_POINT_TOKEN});
    for (const GLint shortfall : {0, 1}) {
      // A GL_2D point needs 3 + 2 = 5 values. With room for 4 the mode must return -1, yet the 4
      // that fit must have been written.
      GuardedBuffer<GLfloat> buffer(expected.size() - shortfall);
      glFeedbackBuffer(buffer.size(), type, buffer.data());
      glRenderMode(GL_FEEDBACK);
      glPassThrough(42);
      // Division by w = 2 gives the window position (4, 8, 0.5). Only GL_4D_COLOR_TEXTURE reports
      // the w itself.
      drawPrimitive(GL_POINTS, {{8, 16, 1, 2}});
      EXPECT_EQ(glRenderMode(GL_RENDER), shortfall ? -1 : static_cast<GLint>(buffer.size()));
      EXPECT_EQ(Floats(buffer.begin(), buffer.end()), Floats(expected.begin(), expected.end() - shortfall));
    }
  }
}

TEST_F(FeedbackTest, TokensFollowThePrimitiveAndThePolygonMode) {
  const auto flaggedTriangle = [] {
    glBegin(GL_TRIANGLES);
    // The second vertex has its flag off, so the edge from (9, 2) to (2, 9) is not drawn. Line
    // mode then leaves two edges, and point mode leaves the two vertices that are flagged.
    glVertex2i(2, 2), glEdgeFlag(GL_FALSE), glVertex2i(9, 2), glEdgeFlag(GL_TRUE), glVertex2i(2, 9);
    glEnd();
  };
  const std::pair<std::function<void()>, std::vector<GLenum>> kCases[] = {
      {[] {
         drawPrimitive(GL_LINE_STRIP, {{1, 1, 0, 1}, {5, 1, 0, 1}, {5, 5, 0, 1}});
       },
       {GL_LINE_RESET_TOKEN, GL_LINE_TOKEN}},
      {[] { glRecti(1, 1, 5, 1); }, {GL_POLYGON_TOKEN, GL_POLYGON_TOKEN}},
      {[&] { glPolygonMode(GL_FRONT, GL_LINE), flaggedTriangle(); }, {GL_LINE_RESET_TOKEN, GL_LINE_TOKEN}},
      {[&] { glPolygonMode(GL_FRONT, GL_POINT), flaggedTriangle(); }, {GL_POINT_TOKEN, GL_POINT_TOKEN}},
      {[&] { glPolygonMode(GL_BACK, GL_POINT), flaggedTriangle(); }, {GL_POLYGON_TOKEN}},
      {[&] { glEnable(GL_CULL_FACE), glCullFace(GL_FRONT), flaggedTriangle(); }, {}},
      {[] { glBitmap(0, 0, 0, 0, 1, 1, nullptr), glCopyPixels(0, 0, 1, 1, GL_COLOR); },
       {GL_BITMAP_TOKEN, GL_COPY_PIXEL_TOKEN}},
  };
  for (const auto& [draw, expected] : kCases) {
    // Each case starts from a new context, or the polygon mode and culling of one would carry over
    // to the next.
    open();
    std::vector<GLenum> tokens;
    for (const FedPrimitive& primitive : capture(draw)) tokens.push_back(primitive.token);
    EXPECT_EQ(tokens, expected);
  }
}

TEST_F(FeedbackTest, BadBuffersAreRefused) {
  open();
  GLfloat buffer[1];
  // Both the size and the type are wrong here, and the type must be the one reported.
  glFeedbackBuffer(-1, GL_COLOR, buffer);
  EXPECT_GL_ERROR(GL_INVALID_ENUM);
  glFeedbackBuffer(-1, GL_2D, buffer);
  EXPECT_GL_ERROR(GL_INVALID_VALUE);
  // The buffer may not be replaced while feedback is being written to it.
  capture([&] { glFeedbackBuffer(1, GL_2D, buffer); });
  EXPECT_GL_ERROR(GL_INVALID_OPERATION);
}

}  // namespace
