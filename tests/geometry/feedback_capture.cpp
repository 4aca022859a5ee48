// Runs drawing commands in feedback mode and takes the buffer apart.
#include "geometry/feedback_capture.h"

#include <cmath>

std::vector<FedPrimitive> capture(const std::function<void()>& draw) {
  // Shared by successive calls, so `draw` must not itself call capture. An RGBA triangle takes 2 +
  // 3 * 12 = 38 floats, which leaves room for 6898 of them.
  static std::vector<GLfloat> buffer(1 << 18);
  GLboolean rgba;
  glGetBooleanv(GL_RGBA_MODE, &rgba);
  // OpenGL requires the buffer to be named before feedback mode is entered.
  glFeedbackBuffer(buffer.size(), GL_4D_COLOR_TEXTURE, buffer.data());
  glRenderMode(GL_FEEDBACK);
  draw();
  // Leaving feedback mode returns the number of floats written, or a negative number if the buffer
  // overflowed. In that case the loop below does not run and the result is empty.
  const GLint length = glRenderMode(GL_RENDER);
  EXPECT_GE(length, 0);

  const GLfloat* next = buffer.data();
  // Advances `next`. The braces that build a vertex evaluate their calls from left to right, which
  // matches the buffer's order of position, colour and texture coordinates.
  const auto take = [&](int count) {
    Vec4 values{};
    for (int i = 0; i < count; ++i) values[i] = *next++;
    return values;
  };
  std::vector<FedPrimitive> primitives;
  while (next - buffer.data() < length) {
    FedPrimitive& primitive = primitives.emplace_back(FedPrimitive{static_cast<GLenum>(*next++), {}});
    int count = primitive.token == GL_LINE_TOKEN || primitive.token == GL_LINE_RESET_TOKEN ? 2 : 1;
    // Polygons carry their own vertex count between the token and the vertices.
    if (primitive.token == GL_POLYGON_TOKEN) count = static_cast<int>(*next++);
    while (count-- > 0) primitive.vertices.push_back({take(4), take(rgba ? 4 : 1), take(4)});
  }
  return primitives;
}

std::vector<FedVertex> captureVertices(const std::function<void()>& draw) {
  std::vector<FedVertex> vertices;
  for (const FedPrimitive& primitive : capture(draw)) {
    vertices.insert(vertices.end(), primitive.vertices.begin(), primitive.vertices.end());
  }
  return vertices;
}

FedVertex capturePoint(const Vec4& position) {
  return captureVertices([&] { drawPrimitive(GL_POINTS, {position}); }).at(0);
}

void drawPrimitive(GLenum mode, const std::vector<Vec4>& vertices) {
  glBegin(mode);
  for (const Vec4& vertex : vertices) glVertex4fv(vertex.data());
  glEnd();
}

Vec4 getVec4(GLenum name) {
  Vec4 values{};
  glGetFloatv(name, values.data());
  return values;
}

testing::AssertionResult closeTo(const Vec4& actual, const std::vector<double>& expected, double tolerance) {
  for (size_t i = 0; i < expected.size(); ++i) {
    // Written as a test for success, so that a NaN counts as a mismatch. `expected` may have at
    // most four entries.
    if (std::fabs(actual[i] - expected[i]) <= tolerance) continue;
    return testing::AssertionFailure()
           << "got " << testing::PrintToString(actual) << ", not " << testing::PrintToString(expected);
  }
  return testing::AssertionSuccess();
}
