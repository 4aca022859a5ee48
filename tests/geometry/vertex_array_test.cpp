// Vertex arrays: their formats and errors, and when the records of a locked range may be used again.

#include <climits>
#include <cstring>
#include <limits>

#include "geometry/ways_in.h"
#include "support/drawing.h"

namespace {

using zelhost::Call;

// Corners run counterclockwise from the lower left, so the square is a front face.
Mesh squareAt(GLfloat x, GLfloat y) {
  return {{{x, y, 0}}, {{x + 8, y, 0}}, {{x + 8, y + 8, 0}}, {{x, y + 8, 0}}};
}

Image imageOfSquare(int x, int y, Color color) { return Image(32, 32).fill(x, y, 8, 8, color); }

// Two elements of `size` components at an odd address; only the second holds `values`.
template <class T>
GuardedBuffer<GLubyte> unalignedElements(const std::array<T, 4>& values, int size) {
  // One extra byte comes first, and callers pass the address of byte 1. For three shorts the
  // buffer has 13 bytes and the values start at byte 7.
  GuardedBuffer<GLubyte> bytes(2 * size * sizeof(T) + 1, Guard::kBefore);
  std::memcpy(&bytes[1 + size * sizeof(T)], values.data(), size * sizeof(T));
  return bytes;
}

// Element 1 as a point, compiled and then passed through its commands.
void expectPoint(const std::function<void(const FedVertex&)>& check) {
  // The same element goes in by both paths and must come out as two separate points, each of which
  // is then put to the caller's check.
  const auto report = capture([] {
    glDrawArrays(GL_POINTS, 1, 1);
    glBegin(GL_POINTS);
    glArrayElement(1);
    glEnd();
  });
  ASSERT_EQ(report.size(), 2u);
  for (const FedPrimitive& point : report) check(point.vertices[0]);
}

// Element 1 is the centre of pixel (4, 4).
constexpr GLfloat kTwoPoints[] = {0, 0, 4.5f, 4.5f};

template <class T>
void checkCoordinateArrays(GLenum type) {
  SCOPED_TRACE(type);
  glEnableClientState(GL_TEXTURE_COORD_ARRAY);
  for (int size = 1; size <= 4; ++size) {
    // A position needs at least two components but a texture coordinate only one, so size 1 is
    // paired with positions of size 2.
    const int vertexSize = std::max(size, 2);
    const auto positions = unalignedElements<T>({6, 10, 1, 2}, vertexSize);
    const auto texCoords = unalignedElements<T>({-3, 5, 7, 9}, size);
    glVertexPointer(vertexSize, type, 0, &positions[1]);
    glTexCoordPointer(size, type, 0, &texCoords[1]);
    expectPoint([&](const FedVertex& v) {
      // Only four components bring a w of their own. The point (6, 10, 1, 2) then lands at (3, 5,
      // 0.5).
      const GLfloat w = size == 4 ? 2 : 1;
      EXPECT_NEAR(v.window[0], 6 / w, 0.01);
      EXPECT_NEAR(v.window[1], 10 / w, 0.01);
      EXPECT_NEAR(v.window[2], size >= 3 ? 1 / w : 0, 0.001);
      // Components that the array leaves out must take GL's defaults, not whatever follows in
      // memory.
      const GLfloat given[] = {-3, 5, 7, 9}, defaults[] = {0, 0, 0, 1};
      for (int i = 0; i < 4; ++i) EXPECT_EQ(v.texture[i], i < size ? given[i] : defaults[i]);
    });
  }
}

// Full, a half, and the type's lowest value, which colours clamp to nothing.
template <class T>
std::array<T, 4> fullHalfLowest() {
  // Integers are scaled so that their largest value means 1, while floats are taken as they are. A
  // signed byte's half is 63, which scales to 127 / 255, within the tolerance of the checks.
  const T full = std::is_integral_v<T> ? std::numeric_limits<T>::max() : 1;
  return {full, T(full / 2), std::is_integral_v<T> ? std::numeric_limits<T>::min() : T(-1), T(full / 2)};
}

template <class T>
void checkColorArrays(GLenum type) {
  SCOPED_TRACE(type);
  glEnableClientState(GL_COLOR_ARRAY);
  for (int size : {3, 4}) {
    const auto colors = unalignedElements(fullHalfLowest<T>(), size);
    glColorPointer(size, type, 0, &colors[1]);
    expectPoint([&](const FedVertex& v) {
      // With three components alpha must become 1 rather than the half that a fourth would give.
      const GLfloat expected[] = {1, 0.5, 0, size == 4 ? 0.5f : 1};
      for (int i = 0; i < 4; ++i) EXPECT_NEAR(v.color[i], expected[i], 0.005);
    });
  }
}

// Red, green and blue lights along x, y and -z show the normal's components.
template <class T>
void checkNormalArray(GLenum type) {
  SCOPED_TRACE(type);
  // The normal is (1, 0.5, -1) and is not brought to unit length, since GL_NORMALIZE is off by
  // default. Each light therefore sees its component unchanged.
  const auto normals = unalignedElements(fullHalfLowest<T>(), 3);
  glNormalPointer(type, 0, &normals[1]);
  expectPoint([](const FedVertex& v) {
    const GLfloat expected[] = {0.8, 0.4, 0.8};  // The default material reflects 0.8.
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(v.color[i], expected[i], 0.005);
  });
}

using VertexArrays = GlTest;

TEST_F(VertexArrays, ConvertEveryTypeAndSizeFromUnalignedMemory) {
  open();
  glEnableClientState(GL_VERTEX_ARRAY);
  checkCoordinateArrays<GLshort>(GL_SHORT);
  checkCoordinateArrays<GLint>(GL_INT);
  checkCoordinateArrays<GLfloat>(GL_FLOAT);
  checkCoordinateArrays<GLdouble>(GL_DOUBLE);

  // Turns the texture coordinates off and replaces the position pointer, which still refers to a
  // buffer that has been destroyed.
  glInterleavedArrays(GL_V2F, 0, kTwoPoints);
  checkColorArrays<GLbyte>(GL_BYTE);
  checkColorArrays<GLubyte>(GL_UNSIGNED_BYTE);
  checkColorArrays<GLshort>(GL_SHORT);
  checkColorArrays<GLushort>(GL_UNSIGNED_SHORT);
  checkColorArrays<GLint>(GL_INT);
  checkColorArrays<GLuint>(GL_UNSIGNED_INT);
  checkColorArrays<GLfloat>(GL_FLOAT);
  checkColorArrays<GLdouble>(GL_DOUBLE);

  // Does the same for the colour array before the normals are tried.
  glInterleavedArrays(GL_V2F, 0, kTwoPoints);
  glEnableClientState(GL_NORMAL_ARRAY);
  const GLfloat black[] = {0, 0, 0, 1};
  glLightModelfv(GL_LIGHT_MODEL_AMBIENT, black);
  glEnable(GL_LIGHTING);
  for (int axis = 0; axis < 3; ++axis) {
    GLfloat vector[4] = {};
    vector[axis] = 1;
    // The same vector serves as colour and direction, so the colour must be set before the third
    // one is turned to -z. Its w of 0 makes the light directional.
    glLightfv(GL_LIGHT1 + axis, GL_DIFFUSE, vector);
    if (axis == 2) vector[axis] = -1;
    glLightfv(GL_LIGHT1 + axis, GL_POSITION, vector);
    glEnable(GL_LIGHT1 + axis);
  }
  checkNormalArray<GLbyte>(GL_BYTE);
  checkNormalArray<GLshort>(GL_SHORT);
  checkNormalArray<GLint>(GL_INT);
  checkNormalArray<GLfloat>(GL_FLOAT);
  checkNormalArray<GLdouble>(GL_DOUBLE);
}

TEST_F(VertexArrays, TakeIndicesAndNotColorsInColorIndexMode) {
  boot({.screenDepth = 8});
  open({.colorIndex = true});
  const Mesh square = squareAt(4, 4);
  // Every vertex has the same index, so any pixel inside the square must hold 77.
  const GLshort indices[] = {77, 77, 77, 77};
  pointArraysAt(square.data());
  glIndexPointer(GL_SHORT, 0, indices);
  glEnableClientState(GL_INDEX_ARRAY);

  // An outlined back face makes every array needed.
  for (GLenum backMode : {GL_FILL, GL_LINE}) {
    // The square faces front, so this mode must not change the picture.
    glPolygonMode(GL_BACK, backMode);
    glClear(GL_COLOR_BUFFER_BIT);
    glDrawArrays(GL_QUADS, 0, 4);
    EXPECT_EQ(pixelValue(6, 7), 77u);
  }
}

TEST_F(VertexArrays, InterleavedFormatsPackTheirArraysInOrder) {
  open();
  struct Row {
    GLenum format;
    int texCoordBytes, colorBytes, normalBytes, vertexBytes;
  };
  // The sizes are listed in the order in which the arrays are packed, so adding them up gives each
  // array's offset. GL_T2F_C4UB_V3F has its colours at 8, its vertices at 12 and a stride of 24.
  const Row rows[] = {{GL_T4F_C4F_N3F_V4F, 16, 16, 12, 16},
                      {GL_V2F, 0, 0, 0, 8},
                      {GL_V3F, 0, 0, 0, 12},
                      {GL_C4UB_V2F, 0, 4, 0, 8},
                      {GL_C4UB_V3F, 0, 4, 0, 12},
                      {GL_C3F_V3F, 0, 12, 0, 12},
                      {GL_N3F_V3F, 0, 0, 12, 12},
                      {GL_C4F_N3F_V3F, 0, 16, 12, 12},
                      {GL_T2F_V3F, 8, 0, 0, 12},
                      {GL_T4F_V4F, 16, 0, 0, 16},
                      {GL_T2F_C4UB_V3F, 8, 4, 0, 12},
                      {GL_T2F_C3F_V3F, 8, 12, 0, 12},
                      {GL_T2F_N3F_V3F, 8, 0, 12, 12},
                      {GL_T2F_C4F_N3F_V3F, 8, 16, 12, 12}};
  // Only addresses within it are compared, and nothing is drawn. The longest format takes 60
  // bytes.
  const char data[64] = {};

  for (const Row& row : rows) {
    SCOPED_TRACE(row.format);
    // Turned on again for every format, because glInterleavedArrays is expected to turn it off.
    glEnableClientState(GL_EDGE_FLAG_ARRAY);
    glInterleavedArrays(row.format, 0, data);
    int offset = 0;
    // Each call moves the offset past its array, so the four calls below must follow the packing
    // order. An array of no bytes must be disabled, and its pointer is then not examined.
    const auto expectArray = [&](GLenum array, GLenum pointerName, int bytes) {
      EXPECT_EQ(bool(glIsEnabled(array)), bytes != 0);
      GLvoid* pointer = nullptr;
      glGetPointerv(pointerName, &pointer);
      EXPECT_TRUE(bytes == 0 || pointer == data + offset);
      offset += bytes;
    };
    expectArray(GL_TEXTURE_COORD_ARRAY, GL_TEXTURE_COORD_ARRAY_POINTER, row.texCoordBytes);
    expectArray(GL_COLOR_ARRAY, GL_COLOR_ARRAY_POINTER, row.colorBytes);
    expectArray(GL_NORMAL_ARRAY, GL_NORMAL_ARRAY_POINTER, row.normalBytes);
    expectArray(GL_VERTEX_ARRAY, GL_VERTEX_ARRAY_POINTER, row.vertexBytes);
    // By now the offset is the sum of all four arrays, which GL must report as the stride although
    // 0 was passed.
    EXPECT_EQ(integer(GL_VERTEX_ARRAY_STRIDE), offset);
    EXPECT_EQ(integer(GL_VERTEX_ARRAY_SIZE), row.vertexBytes / 4);
    EXPECT_FALSE(glIsEnabled(GL_EDGE_FLAG_ARRAY));
  }
}

TEST_F(VertexArrays, RefuseBadArgumentsAndChangeNothing) {
  open();
  const auto vertexPointerExt =
      extension<void(GLint, GLenum, GLsizei, GLsizei, const void*)>("glVertexPointerEXT");
  // Sets the size and count of 2 that must survive all the refusals below.
  vertexPointerExt(2, GL_FLOAT, 0, 2, kTwoPoints);
  glEnableClientState(GL_VERTEX_ARRAY);

  // Where two arguments are wrong, the expected error shows which is looked at first: a bad size
  // or count comes before a bad type or mode. The last case locks twice and then unlocks, so that
  // no lock is left behind.
  const std::pair<GLenum, std::function<void()>> cases[] = {
      {GL_INVALID_VALUE, [] { glVertexPointer(1, GL_BYTE, 0, nullptr); }},
      {GL_INVALID_VALUE, [] { glVertexPointer(3, GL_FLOAT, -1, nullptr); }},
      {GL_INVALID_ENUM, [] { glVertexPointer(3, GL_BYTE, 0, nullptr); }},
      {GL_INVALID_VALUE, [&] { vertexPointerExt(3, GL_FLOAT, 0, -1, nullptr); }},
      {GL_INVALID_ENUM, [] { glNormalPointer(GL_UNSIGNED_BYTE, 0, nullptr); }},
      {GL_INVALID_VALUE, [] { glColorPointer(2, GL_FLOAT, 0, nullptr); }},
      {GL_INVALID_ENUM, [] { glInterleavedArrays(GL_V2F - 1, 0, nullptr); }},
      {GL_INVALID_VALUE, [] { glDrawArrays(GL_POLYGON + 1, -1, 2); }},
      {GL_INVALID_ENUM, [] { glDrawArrays(GL_POLYGON + 1, 0, 2); }},
      {GL_INVALID_VALUE, [] { glDrawElements(GL_POINTS, -1, GL_SHORT, kTwoPoints); }},
      {GL_INVALID_ENUM, [] { glDrawElements(GL_POINTS, 1, GL_SHORT, kTwoPoints); }},
      {GL_NO_ERROR, [] { glDrawElements(GL_POINTS, 0, GL_UNSIGNED_BYTE, kTwoPoints); }},
      {GL_OUT_OF_MEMORY, [] { glDrawElements(GL_POINTS, INT_MAX, GL_UNSIGNED_BYTE, kTwoPoints); }},
      {GL_INVALID_OPERATION, [] { glBegin(GL_POINTS), glDrawArrays(GL_POINTS, 0, 2), glEnd(); }},
      {GL_INVALID_OPERATION, [] { unlockArrays(); }},
      {GL_INVALID_VALUE, [] { lockArrays(0, -1); }},
      {GL_INVALID_OPERATION, [] { lockArrays(0, 1), lockArrays(0, 2), unlockArrays(); }},
  };
  for (size_t i = 0; i < std::size(cases); ++i) {
    cases[i].second();
    EXPECT_GL_ERROR(cases[i].first) << "case " << i;
  }
  EXPECT_EQ(integer(GL_VERTEX_ARRAY_SIZE), 2);
  // The refused pointer calls passed other sizes and null pointers, so any that took effect would
  // show here or in the drawing below.
  EXPECT_EQ(integer(GL_VERTEX_ARRAY_COUNT_EXT), 2);
  EXPECT_IMAGE(image(), Image(32, 32));

  // An array that was never given a pointer is not read.
  glEnableClientState(GL_COLOR_ARRAY);
  glDrawArrays(GL_POINTS, 1, 1);
  glArrayElement(1);
  EXPECT_COLOR(pixel(4, 4), kWhite);
}

TEST_F(VertexArrays, ReadIndicesOfEveryTypeAndAllocateNothingOnceWarm) {
  open();
  // The square occupies elements 196 to 199, whose numbers are above 127, so a byte index read as
  // signed would go wrong.
  Mesh mesh(200, {{0, 0, 0}});
  std::ranges::copy(squareAt(4, 4), mesh.end() - 4);
  pointArraysAt(mesh.data());
  const auto bytes = unalignedElements<GLubyte>({196, 197, 198, 199}, 4);
  const auto shorts = unalignedElements<GLushort>({196, 197, 198, 199}, 4);
  const auto ints = unalignedElements<GLuint>({196, 197, 198, 199}, 4);

  for (auto [type, indices] :
       {std::pair{GL_UNSIGNED_BYTE, &bytes[1]}, std::pair{GL_UNSIGNED_SHORT, &shorts[1]},
        std::pair{GL_UNSIGNED_INT, &ints[1]}}) {
    glClear(GL_COLOR_BUFFER_BIT);
    // The eight indices make two quadrilaterals. unalignedElements writes only the last four, and
    // these name the square.
    glDrawElements(GL_QUADS, 8, type, indices);
    // The first draw may enlarge buffers. An identical one after it must manage with what is
    // already there.
    const int allocations = zelhost::callCount(Call::kGlobalAlloc);
    glDrawElements(GL_QUADS, 8, type, indices);
    EXPECT_EQ(zelhost::callCount(Call::kGlobalAlloc), allocations);
    EXPECT_IMAGE(image(), imageOfSquare(4, 4, kWhite));
  }
}

TEST_F(VertexArrays, LightAndTextureInterleavedFloats) {
  const GLubyte texels[] = {255, 0, 0, 255, 0, 255, 0, 255};
  // Each vertex is eight floats: two texture coordinates, a normal of length 0.5 and a position.
  // The texture's red half covers the left of the square and its green half the right.
  const GLfloat quad[] = {0, 0, 0, 0, 0.5f, 4,  4,  0, 1, 0, 0, 0, 0.5f, 12, 4,  0,
                          1, 0, 0, 0, 0.5f, 12, 12, 0, 0, 0, 0, 0, 0.5f, 4,  12, 0};
  for (const Platform& platform : vertexPlatforms()) {
    boot(platform);
    open();
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB8, 2, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    for (GLenum capability : {GL_TEXTURE_2D, GL_LIGHTING, GL_LIGHT0}) glEnable(capability);
    glInterleavedArrays(GL_T2F_N3F_V3F, 0, quad);
    glDrawArrays(GL_QUADS, 0, 4);

    // Scene light 0.2 times ambient 0.2, plus diffuse 0.8 times the normal's 0.5, makes 0.44.
    // Normalising the normal would give 0.84.
    const double lit = 0.2 * 0.2 + 0.8 * 0.5;
    EXPECT_IMAGE(image(),
                 imageOfSquare(4, 4, Color::fromUnit(lit, 0, 0)).fill(8, 4, 4, 8, Color::fromUnit(0, lit, 0)),
                 2);
  }
}

TEST_F(VertexArrays, AreCopiedIntoADisplayList) {
  open();
  Mesh mesh = squareAt(4, 4);
  const GLubyte indices[] = {0, 2, 3};
  pointArraysAt(mesh.data());
  glNewList(1, GL_COMPILE);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  // Completes the square: elements 0, 1, 2 come from the first command, and 0, 2, 3 from this one.
  glDrawElements(GL_TRIANGLES, 3, GL_UNSIGNED_BYTE, indices);
  glEndList();
  // GL_COMPILE only records, so nothing may have been drawn yet.
  EXPECT_IMAGE(image(), Image(32, 32));

  // The vertices move after the list is made but before it is called. It must have kept the old
  // ones, for client arrays are read when the command is compiled.
  std::ranges::copy(squareAt(20, 20), mesh.begin());
  glCallList(1);
  EXPECT_IMAGE(image(), imageOfSquare(4, 4, kWhite));
}

// Elements 0 to 3 and 4 to 7 are two squares, drawn in the current colour.
class LockedArrays : public GlTest {
 protected:
  LockedArrays() {
    open();
    // The mesh has to be complete before its address is given to GL, since growing the vector may
    // move its elements.
    std::ranges::copy(squareAt(20, 20), std::back_inserter(mesh));
    pointArraysAt(mesh.data());
    glDisableClientState(GL_COLOR_ARRAY);
    glDisableClientState(GL_NORMAL_ARRAY);
  }

  // glClear would make the context validate, and so hide a stale record.
  Image redrawn(GLint first) {
    // Draws straight into the existing picture, so what earlier draws left there remains visible.
    glDrawArrays(GL_QUADS, first, 4);
    return image();
  }

  Mesh mesh = squareAt(4, 4);
};

TEST_F(LockedArrays, AreCompiledOnceUntilSomethingChanges) {
  lockArrays(0, 8);
  glDrawArrays(GL_QUADS, 0, 4);
  // Collapses the second square in the caller's memory. It must appear all the same, because the
  // first draw compiled the whole locked range, including the elements that it did not use.
  mesh[5] = mesh[6] = mesh[4];
  // Neither stray vertices nor a new normal, which matters only to lighting, may cause the arrays
  // to be read again.
  for (int i = 0; i < 4; ++i) glVertex2f(0, 0);
  glNormal3f(1, 0, 0);
  EXPECT_IMAGE(redrawn(4), imageOfSquare(4, 4, kWhite).fill(20, 20, 8, 8, kWhite));
}

TEST_F(LockedArrays, FollowTheCurrentValuesMaterialAndMatrices) {
  lockArrays(0, 4);
  // Compiles the locked elements. Each change below is then tested against records that already
  // exist.
  redrawn(0);
  glColor3f(1, 0, 0);
  EXPECT_COLOR(redrawn(0).at(6, 6), kRed);

  glMatrixMode(GL_MODELVIEW);
  glPushMatrix();
  // The translation meets the vertices first and takes y to -28..-20; the quarter turn then makes
  // that x = 20..28, with y = 4..12.
  glRotatef(90, 0, 0, 1);
  glTranslatef(0, -32, 0);
  EXPECT_COLOR(redrawn(0).at(22, 6), kRed);
  glPopMatrix();
  glMatrixMode(GL_PROJECTION);
  // The projection is moved instead, which lifts the square to y = 20..28.
  glTranslatef(0, 16, 0);
  EXPECT_COLOR(redrawn(0).at(6, 22), kRed);

  const GLfloat black[] = {0, 0, 0, 1}, green[] = {0, 1, 0, 1};
  glLightModelfv(GL_LIGHT_MODEL_AMBIENT, black);
  glEnable(GL_LIGHT0);
  glEnable(GL_LIGHTING);
  // The current red no longer counts under lighting. The default diffuse material gives 0.8 in
  // each channel.
  EXPECT_COLOR(redrawn(0).at(6, 22), Color::fromUnit(0.8, 0.8, 0.8), 1);
  glMaterialfv(GL_FRONT, GL_DIFFUSE, green);
  EXPECT_COLOR(redrawn(0).at(6, 22), kGreen, 1);
  // Changes only the current normal, which halves the diffuse light.
  glNormal3f(0, 0, 0.5f);
  EXPECT_COLOR(redrawn(0).at(6, 22), Color::fromUnit(0, 0.5, 0), 1);
}

// Rows are stored from the top, so the same GL position moves in the buffer when the window grows.
TEST_F(LockedArrays, FollowTheWindowsSize) {
  lockArrays(0, 4);
  redrawn(0);
  // Counted from the top, y = 6 moves from row 25 to row 41 when the height goes from 32 to 48.
  MoveWindow(window().handle(), 37, 23, 32, 48, TRUE);
  EXPECT_COLOR(redrawn(0).at(6, 6), kWhite);
}

TEST_F(LockedArrays, SurviveOtherUsesOfTheirBuffer) {
  const Image both = imageOfSquare(4, 4, kWhite).fill(20, 20, 8, 8, kWhite);
  // These elements lie below the locked range of 4 to 7, so they cannot be taken from its records.
  const GLubyte pastTheLock[] = {0, 1, 2, 3};
  const std::function<void()> intruders[] = {
      [] { glDrawArrays(GL_QUADS, 0, 4); },
      [&] { glDrawElements(GL_QUADS, 4, GL_UNSIGNED_BYTE, pastTheLock); },
      [] { glRecti(4, 4, 12, 12); },
  };
  lockArrays(4, 4);
  for (const auto& intrude : intruders) {
    glClear(GL_COLOR_BUFFER_BIT);
    // Compiles the locked range but draws only half of its square, so the other half depends on
    // the records still being right after the intruder.
    glDrawArrays(GL_TRIANGLES, 4, 3);
    intrude();
    EXPECT_IMAGE(redrawn(4), both);
  }
}

TEST_F(LockedArrays, KeepTheirEdgeFlagsAfterAStrip) {
  mesh[1].edge = GL_FALSE;
  glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
  lockArrays(0, 4);
  const auto report = capture([] {
    // A strip ignores edge flags and reports 3 edges; the triangle after it must still hide the
    // one that starts at element 1. Had the strip overwritten the shared flags, there would be 6
    // in all.
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 3);
    glDrawArrays(GL_TRIANGLES, 0, 3);
  });
  EXPECT_EQ(report.size(), 3u + 2u);
}

TEST_F(LockedArrays, AreDrawnInBatchesWhenThereIsNoRoomForThem) {
  // 144 times the first count is 32 more than 2^32.
  for (GLsizei count : {29826162, INT_MAX, 1000, 0}) {
    glClear(GL_COLOR_BUFFER_BIT);
    glDrawArrays(GL_QUADS, 0, 4);
    lockArrays(0, count);
    // Begins only after the first square is drawn, so just the locked range can ask for memory
    // here.
    zelhost::failCall(Call::kGlobalAlloc, {.times = zelhost::kForever});
    glDrawArrays(GL_QUADS, 4, 4);
    // Only 1000 elements are worth asking memory for. The two larger counts must be turned down
    // before any allocation, the first even though its size in bytes wraps round to 32, and an
    // empty lock needs none.
    EXPECT_EQ(zelhost::stopFailing(Call::kGlobalAlloc), count == 1000);
    // A second lock over an open one is an error, so each round has to release its own.
    unlockArrays();
    EXPECT_IMAGE(image(), imageOfSquare(4, 4, kWhite).fill(20, 20, 8, 8, kWhite)) << count;
  }
}

TEST_F(LockedArrays, MayMoveTheBufferThatTheVertexCacheUses) {
  glRecti(4, 4, 12, 12);
  // Far more elements than the rectangles need, all at one point. None is ever drawn, so the lock
  // alone must not spoil the rectangle before it or the one after it.
  const Mesh many(500, {{20, 20, 0}});
  pointArraysAt(many.data());
  lockArrays(0, 500);
  glRecti(20, 20, 28, 28);
  EXPECT_IMAGE(image(), imageOfSquare(4, 4, kWhite).fill(20, 20, 8, 8, kWhite));
}

}  // namespace
