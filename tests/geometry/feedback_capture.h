// Feedback as a measuring instrument: it shows what the geometry pipeline hands to the rasterizers, in
// floating point and with no rasterizer in the way.
#pragma once

#include <array>
#include <functional>
#include <vector>

#include "support/gl_test.h"

using Vec4 = std::array<float, 4>;

struct FedVertex {
  Vec4 window;  // With clip w as the fourth.
  Vec4 color;   // Or the index, as the first.
  Vec4 texture;
};

struct FedPrimitive {
  GLenum token;
  std::vector<FedVertex> vertices;
};

// What `draw` feeds back in the current context.
std::vector<FedPrimitive> capture(const std::function<void()>& draw);
std::vector<FedVertex> captureVertices(const std::function<void()>& draw);

// What becomes of one point. Throws if it is clipped.
FedVertex capturePoint(const Vec4& position);

void drawPrimitive(GLenum mode, const std::vector<Vec4>& vertices);
Vec4 getVec4(GLenum name);

// Compares as many components as are expected.
testing::AssertionResult closeTo(const Vec4& actual, const std::vector<double>& expected,
                                 double tolerance = 2e-3);

#define EXPECT_CLOSE(...) EXPECT_TRUE(closeTo(__VA_ARGS__))
