// Every primitive mode by every way in, long enough to cross the seams between batches.

#include <algorithm>

#include "geometry/ways_in.h"

namespace {

// A point, segment or polygon edge, by the numbers of its vertices.
struct Piece {
  // A point has the same number in both. The direction of an edge counts, so 1-2 and 2-1 are
  // different pieces.
  int from, to;
  // The vertex whose colour the whole piece takes under flat shading.
  int provoking;

  // Gives the order that sorting needs, and with it the implied equality by which whole lists are
  // compared.
  auto operator<=>(const Piece&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Piece& piece) {
  return out << piece.from << "-" << piece.to << " in the colour of " << piece.provoking;
}

// The corners go round the outline in winding order, so that neighbours in the list, and the last
// with the first, are joined by edges.
struct Shape {
  std::vector<int> corners;
  int provoking;
};

// The points, segments and polygons that GL makes of `count` vertices.
std::vector<Shape> shapesOf(GLenum mode, int count) {
  std::vector<Shape> shapes;
  std::vector<int> all;
  for (int i = 0; i < count; ++i) {
    const int odd = i % 2;
    // Vertex i completes the shape and is also its provoking vertex. The corner list is built even
    // when the shape is not due, so it may hold negative numbers, but it is then dropped.
    const auto add = [&](bool due, std::vector<int> corners) {
      if (due) shapes.push_back({corners, i});
    };
    add(mode == GL_POINTS, {i});
    add(mode == GL_LINES && odd, {i - 1, i});
    add((mode == GL_LINE_STRIP || mode == GL_LINE_LOOP) && i >= 1, {i - 1, i});
    add(mode == GL_TRIANGLES && i % 3 == 2, {i - 2, i - 1, i});
    // Odd triangles swap their first two corners to keep the winding of the strip: vertex 2
    // completes {0, 1, 2} and vertex 3 completes {2, 1, 3}.
    add(mode == GL_TRIANGLE_STRIP && i >= 2, {i - 2 + odd, i - 1 - odd, i});
    add(mode == GL_TRIANGLE_FAN && i >= 2, {0, i - 1, i});
    add(mode == GL_QUADS && i % 4 == 3, {i - 3, i - 2, i - 1, i});
    // The last two vertices are exchanged to go round the outline, so vertex 3 completes {0, 1, 3,
    // 2}.
    add(mode == GL_QUAD_STRIP && i >= 3 && odd, {i - 3, i - 2, i, i - 1});
    all.push_back(i);
  }
  // The closing segment takes the colour of vertex 0, where it ends. Two vertices already make a
  // loop of two segments, there and back, while one makes none.
  if (mode == GL_LINE_LOOP && count >= 2) shapes.push_back({{count - 1, 0}, 0});
  // A polygon is known only when all vertices are in, and unlike the other shapes it takes the
  // colour of its first vertex.
  if (mode == GL_POLYGON && count >= 3) shapes.push_back({all, 0});
  return shapes;
}

// Breaks each shape into edges as GL draws them in line mode. Only separate triangles,
// quadrilaterals and polygons heed edge flags; strips and fans show all their edges, the shared
// ones once for each neighbour.
std::vector<Piece> expectedPieces(GLenum mode, const Mesh& mesh) {
  const bool obeysEdgeFlags = mode == GL_TRIANGLES || mode == GL_QUADS || mode == GL_POLYGON;
  std::vector<Piece> pieces;
  for (const auto& [corners, provoking] : shapesOf(mode, mesh.size())) {
    // A point or segment is one piece. For a point, (0 + 1) % 1 leads back to corner 0, so both
    // ends are the same vertex.
    const size_t edges = corners.size() < 3 ? 1 : corners.size();
    for (size_t i = 0; i < edges; ++i) {
      // The flag belongs to the edge that starts at this vertex, not to the one that ends there.
      if (obeysEdgeFlags && !mesh[corners[i]].edge) continue;
      pieces.push_back({corners[i], corners[(i + 1) % corners.size()], provoking});
    }
  }
  std::ranges::sort(pieces);
  return pieces;
}

// Reads the vertex numbers back from the values: depth i / 256 names the vertex, and red j / 256
// names the provoking one, so depth 0.046875 is vertex 12. Meshes given to this must carry those
// values and have fewer than 256 vertices.
std::vector<Piece> reportedPieces(const std::vector<FedPrimitive>& report) {
  const auto number = [](GLfloat value) { return int(std::lround(value * 256)); };
  std::vector<Piece> pieces;
  for (const auto& [token, v] : report) {
    pieces.push_back({number(v.front().window[2]), number(v.back().window[2]), number(v.back().color[0])});
  }
  // Both lists are sorted because only the set of pieces matters, not their order. Repeated pieces
  // stay, so an edge drawn twice by mistake is noticed.
  std::ranges::sort(pieces);
  return pieces;
}

// The stipple restarts with each independent segment and polygon, and never within a strip or loop.
int expectedRestarts(GLenum mode, int count) {
  const int shapes = shapesOf(mode, count).size();
  if (mode == GL_POINTS) return 0;
  // A strip of one vertex has no segment and so no restart. Otherwise strips and loops restart
  // once, while 36 vertices as quadrilaterals restart 9 times.
  return mode == GL_LINE_STRIP || mode == GL_LINE_LOOP ? std::min(shapes, 1) : shapes;
}

// Triangles, quadrilaterals and strips zigzag along a band; the rest go round. Both reach out of the window.
Mesh sceneFor(GLenum mode) {
  constexpr int kCount = 78;
  Mesh mesh = ringOf(kCount, 18.3);
  for (int i = 0; i < kCount; ++i) {
    // A quadrilateral's corners go 0, 1, 1, 0, so that they follow the outline. Plain alternation
    // would cross its sides.
    const int side = mode == GL_QUADS ? (i + 1) / 2 % 2 : i % 2;
    if (mode == GL_TRIANGLES || mode == GL_TRIANGLE_STRIP || mode == GL_QUADS || mode == GL_QUAD_STRIP) {
      // The division is between integers, so each pair of vertices shares an x. It runs from -3.2
      // to 34.8, past both sides of the window.
      mesh[i].position[0] = -3.2f + i / 2;
      mesh[i].position[1] = side ? 4.3f : 21.1f + i / 2 * 0.37f;
    }
    // Each channel stays within 64 to 255, so no vertex is black like the background. Vertex 1
    // gets 101, 123 and 145.
    for (int c = 0; c < 3; ++c) mesh[i].color[c] = (64 + i * (37 + 22 * c) % 192) / 255.0f;
  }
  return mesh;
}

// Makes the reference picture without relying on strips or provoking vertices: every shape has its
// own glBegin and one colour for all its corners.
void drawShapeByShape(GLenum mode, const Mesh& mesh) {
  for (const auto& [corners, provoking] : shapesOf(mode, mesh.size())) {
    glColor3fv(mesh[provoking].color);
    glBegin(corners.size() == 1 ? GL_POINTS : corners.size() == 2 ? GL_LINES : GL_TRIANGLES);
    for (size_t i = 0; i < corners.size(); ++i) {
      // Larger shapes become a fan from corner 0, so a quadrilateral is sent as 0, 1, 2, 0, 2, 3.
      // This is right for convex outlines.
      if (i > 2) glVertex3fv(mesh[corners[0]].position), glVertex3fv(mesh[corners[i - 1]].position);
      glVertex3fv(mesh[corners[i]].position);
    }
    glEnd();
  }
}

class PrimitiveModes : public GlTest, public testing::WithParamInterface<Platform> {
 protected:
  // The platform must be in place before the body of a test calls open().
  void SetUp() override { boot(GetParam()); }
};

TEST_P(PrimitiveModes, FormTheEdgesAndColorsThatGlDefines) {
  open();
  glShadeModel(GL_FLAT);
  // Polygons are reported as their edges, which lets one list of pieces describe every mode.
  glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);

  for (int count : {1, 2, 3, 16, 36, 37, 75}) {
    Mesh mesh = ringOf(count, 15);
    for (int i = 0; i < count; ++i) {
      // Red carries the vertex number to reportedPieces. Under flat shading the number that comes
      // back is that of the provoking vertex.
      mesh[i].color[0] = i / 256.0f;
      mesh[i].edge = i % 7 != 1;
    }
    // The ten modes are consecutive values from GL_POINTS to GL_POLYGON.
    for (GLenum mode = GL_POINTS; mode <= GL_POLYGON; ++mode) {
      const std::vector<Piece> expected = expectedPieces(mode, mesh);
      for (Way way : kEveryWay) {
        SCOPED_TRACE(testing::Message() << count << " vertices, mode " << mode << ", way " << int(way));
        const auto report = capture([&] { drawMesh(way, mode, mesh); });
        ASSERT_EQ(reportedPieces(report), expected);
        // reportedPieces drops the tokens, so the restarts of the stipple are counted separately.
        ASSERT_EQ(std::ranges::count(report, GLenum{GL_LINE_RESET_TOKEN}, &FedPrimitive::token),
                  expectedRestarts(mode, count));
      }
    }
  }
}

TEST_P(PrimitiveModes, DrawTheSamePictureAsTheirSeparateShapesWhenClipped) {
  for (bool doubleBuffer : {false, true}) {
    open({.doubleBuffer = doubleBuffer});
    glShadeModel(GL_FLAT);
    for (GLenum mode = GL_POINTS; mode <= GL_POLYGON; ++mode) {
      const Mesh mesh = sceneFor(mode);
      glClear(GL_COLOR_BUFFER_BIT);
      drawShapeByShape(mode, mesh);
      const Image expected = image();
      // At least 11 pixels must be lit in the reference, or two empty pictures would pass as
      // equal.
      ASSERT_LT(expected.count(kBlack), 32 * 32 - 10);

      for (Way way : kEveryWay) {
        SCOPED_TRACE(testing::Message()
                     << "chip " << doubleBuffer << ", mode " << mode << ", way " << int(way));
        glClear(GL_COLOR_BUFFER_BIT);
        drawMesh(way, mode, mesh);
        ASSERT_TRUE(sameImage(image(), expected, 1, 2));
      }
    }
  }
}

TEST_P(PrimitiveModes, KeepALineStripsStipplePatternRunning) {
  open({}, 128, 4);
  glEnable(GL_LINE_STIPPLE);
  glLineStipple(1, 0x00FF);
  Mesh strip;
  // The strip has 112 segments of one pixel each. Were the pattern to restart at every one, all
  // pixels would fall on its first bit and the line would be solid.
  for (int x = 0; x <= 112; ++x) strip.push_back({{x + 0.25f, 1.5f, 0}});

  Image expected(128, 4);
  // The pattern's low bits come first, giving 8 pixels on and 8 off. The strip ends after seven
  // whole periods.
  for (int x = 0; x < 112; x += 16) expected.fill(x, 1, 8, 1, kWhite);
  for (Way way : kEveryWay) {
    glClear(GL_COLOR_BUFFER_BIT);
    drawMesh(way, GL_LINE_STRIP, strip);
    EXPECT_IMAGE(image(), expected) << "way " << int(way);
  }
}

// With only emission lit, a vertex shows the material that was current when it was given.
TEST_P(PrimitiveModes, LightEachVertexWithTheMaterialOfItsMoment) {
  open();
  const GLfloat black[] = {0, 0, 0, 1};
  glLightModelfv(GL_LIGHT_MODEL_AMBIENT, black);
  // The tracked property is chosen before tracking is enabled. Enabling it first would copy the
  // current colour into ambient and diffuse, the default choice.
  glColorMaterial(GL_FRONT_AND_BACK, GL_EMISSION);
  glEnable(GL_COLOR_MATERIAL);
  glEnable(GL_LIGHTING);
  glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
  Mesh mesh = ringOf(40, 15);
  for (int i = 0; i < 40; ++i) mesh[i].color[0] = i / 256.0f;

  for (GLenum mode = GL_POINTS; mode <= GL_POLYGON; ++mode) {
    SCOPED_TRACE(testing::Message() << "mode " << mode);
    glShadeModel(GL_FLAT);
    EXPECT_EQ(reportedPieces(capture([&] { drawMesh(Way::kCommands, mode, mesh); })),
              expectedPieces(mode, mesh));

    glShadeModel(GL_SMOOTH);
    const auto report = capture([&] { drawMesh(Way::kDrawArrays, mode, mesh); });
    // Without this, an empty report would pass the loop below unexamined.
    ASSERT_FALSE(report.empty());
    for (const FedPrimitive& primitive : report) {
      // Vertex i has both red and depth i / 256, so under smooth shading the two must agree at
      // every vertex.
      for (const FedVertex& v : primitive.vertices) ASSERT_NEAR(v.color[0], v.window[2], 0.001);
    }
  }
}

// The first batch is wholly outside, so nothing but the material change lights the vertices that it leaves.
TEST_P(PrimitiveModes, LightCarriedVerticesBeforeTheMaterialChanges) {
  open();
  const GLfloat black[] = {0, 0, 0, 1}, red[] = {1, 0, 0, 1}, blue[] = {0, 0, 1, 1};
  glLightModelfv(GL_LIGHT_MODEL_AMBIENT, black);
  glMaterialfv(GL_FRONT, GL_EMISSION, red);
  glEnable(GL_LIGHTING);

  glBegin(GL_LINE_STRIP);
  for (int i = 0; i < 36; ++i) glVertex2f(-1, 4.5f);
  glVertex2f(31, 4.5f);
  // The last segment is still to be drawn here, and both its ends were given under red. Lighting
  // them only at glEnd would turn them blue.
  glMaterialfv(GL_FRONT, GL_EMISSION, blue);
  glEnd();
  EXPECT_COLOR(pixel(3, 4), kRed);
}

// The default cull position is the direction towards the viewer.
TEST_P(PrimitiveModes, CullVerticesOnlyWhereAWholePrimitiveFacesAway) {
  open({}, 64, 8);
  Mesh strip;
  for (int i = 0; i < 82; ++i) {
    const int x = i / 2;
    // Pairs 16 to 20 and those from 35 on face away. The strip between 15 and 16 still has a pair
    // that faces the viewer, so it is drawn whole and the gap runs only from 16 to 20.
    const bool away = (x >= 16 && x <= 20) || x >= 35;
    strip.push_back({{GLfloat(x), i % 2 ? 0.0f : 8.0f, 0}, {0, 1, 0}, {0, 0, away ? -1.0f : 1.0f}});
  }
  // With an identity modelview matrix the normals reach eye space as given, so the sign of z alone
  // decides.
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  glEnable(GL_CULL_VERTEX_EXT);

  const Image expected = Image(64, 8).fill(0, 0, 16, 8, kGreen).fill(20, 0, 15, 8, kGreen);
  for (Way way : {Way::kDrawArrays, Way::kDrawElements, Way::kLockedArrays, Way::kLockedElements}) {
    for (GLenum mode : {GL_TRIANGLE_STRIP, GL_QUAD_STRIP}) {
      glClear(GL_COLOR_BUFFER_BIT);
      drawMesh(way, mode, strip);
      EXPECT_IMAGE(image(), expected) << "mode " << mode << ", way " << int(way);
    }
  }
  if (GetParam().environment.contains("__GL_VCACHE")) return;  // Primitive assembly culls no vertices.
  glClear(GL_COLOR_BUFFER_BIT);
  drawMesh(Way::kCommands, GL_TRIANGLE_STRIP, strip);
  EXPECT_IMAGE(image(), expected);
}

TEST_P(PrimitiveModes, ClipAFlatSegmentInItsOwnDirectionAndColor) {
  open();
  glShadeModel(GL_FLAT);
  const Mesh segment = {{{8, 4, 0}, {1, 0, 0}}, {{40, 4, 0}, {0, 1, 0}}};
  for (Way way : kEveryWay) {
    const auto report = capture([&] { drawMesh(way, GL_LINES, segment); });
    ASSERT_EQ(report.size(), 1u);
    EXPECT_NEAR(report[0].vertices[0].window[0], 8, 0.01);
    // The segment runs on to x = 40 and is cut at the window's edge. The new end must keep its
    // place as second vertex and the green of the end that was cut off.
    EXPECT_NEAR(report[0].vertices[1].window[0], 32, 0.01);
    EXPECT_NEAR(report[0].vertices[1].color[1], 1, 0.001);
  }
}

TEST_P(PrimitiveModes, TakeVerticesOfMixedSizesAndIgnoreStrayOnes) {
  open();
  glVertex2f(0, 32);
  glBegin(GL_QUADS);
  glVertex2s(4, 4);
  glVertex3d(12, 4, 0.5);
  // Division by w = 2 makes this (12, 10), the third corner of a quadrilateral 8 wide and 6 high.
  glVertex4i(24, 20, 0, 2);
  glVertex2f(4, 10);
  glEnd();
  // More vertices follow outside glBegin and glEnd. They must neither draw nor disturb what was
  // drawn.
  for (int i = 0; i < 40; ++i) glVertex2f(i, i * i);
  EXPECT_IMAGE(image(), Image(32, 32).fill(4, 4, 8, 6, kWhite));
  EXPECT_NO_GL_ERROR();

  glEnd();
  EXPECT_GL_ERROR(GL_INVALID_OPERATION);
  glBegin(GL_POLYGON + 1);
  EXPECT_GL_ERROR(GL_INVALID_ENUM);
  glBegin(GL_POINTS);
  // The second glBegin is refused but leaves the first open, so a single glEnd closes it.
  glBegin(GL_POINTS);
  glEnd();
  EXPECT_GL_ERROR(GL_INVALID_OPERATION);
}

// Indexed by a platform's place in vertexPlatforms(), so the two lists must keep the same order
// and length.
const char* const kPlatformNames[] = {"GeneratedRoutines", "CompileProcedures", "StateMachines"};
INSTANTIATE_TEST_SUITE_P(Through, PrimitiveModes, testing::ValuesIn(vertexPlatforms()),
                         [](const auto& run) { return kPlatformNames[run.index]; });

}  // namespace
