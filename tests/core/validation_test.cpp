// Validation skips the picks whose state is unchanged, and must never skip one too many. Each change below is
// made alone between two drawings, and compared with the same state reached in ways that run every pick.
#include <thread>

#include "core/settings.h"

namespace {

// Side of the square window in pixels, which is also the unit of the scene's coordinates. For each
// Change, firstPicture makes the reference images in contexts of their own; the test then repeats
// the change in a context whose picks have already run, and the two must agree.
constexpr int kSize = 16;

// A change counts only if it shows, so prepare sets up what makes apply visible, such as enabling
// the depth test before its function is changed. Both run with the context under test current.
struct Change {
  const char* name;
  void (*prepare)();
  void (*apply)();
};

void light() {
  glEnable(GL_LIGHTING);
  glEnable(GL_LIGHT0);
}

// The light hangs over the middle of the scene and by default points straight down at it. Turning
// it along x, as one change does, takes the scene out of the 60 degree cone.
void spotLight() {
  const GLfloat position[] = {8, 8, 20, 1};
  light();
  glLightfv(GL_LIGHT0, GL_POSITION, position);
  glLightf(GL_LIGHT0, GL_SPOT_CUTOFF, 60);
}

void texture() {
  const GLubyte texels[] = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 0, 255};
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 2, 2, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels);
  // Only level 0 is loaded. The default filter wants mipmaps, and without them GL would treat the
  // texture as incomplete and draw as if texturing were off.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glEnable(GL_TEXTURE_2D);
}

// Serves as a direction along x and also as an opaque red.
constexpr GLfloat kSideways[] = {1, 0, 0, 1};
// With no bit set, the stipple hides polygons altogether and leaves lines and points.
constexpr GLubyte kStipple[128] = {};
// Keeps what has x - 6 >= 0: a pixel at x = 7 stays and one at x = 5 goes.
constexpr GLdouble kPlane[] = {1, 0, 0, -6};

// The text of the change becomes its name. An empty prepare is allowed, and one of several calls
// needs its own parentheses to stay a single argument.
#define CHANGE(prepare, apply)             \
  {                                        \
#apply, [] { prepare; }, [] { apply; } \
  }
// Some pairs appear in both orders, since enabling a feature whose values are already set and
// setting the values of an enabled one are different changes to validation.
const Change kChanges[] = {
    CHANGE(, glPointSize(3)),
    CHANGE(, glLineWidth(3)),
    CHANGE(glLineStipple(1, 0x5555), glEnable(GL_LINE_STIPPLE)),
    CHANGE(glEnable(GL_LINE_STIPPLE), glLineStipple(1, 0x5555)),
    CHANGE(, glEnable(GL_CULL_FACE)),
    CHANGE(glEnable(GL_CULL_FACE), glCullFace(GL_FRONT)),
    CHANGE(glEnable(GL_CULL_FACE), glFrontFace(GL_CW)),
    CHANGE(, glPolygonMode(GL_FRONT_AND_BACK, GL_LINE)),
    CHANGE(glEnable(GL_POLYGON_STIPPLE), glPolygonStipple(kStipple)),
    CHANGE(glPolygonStipple(kStipple), glEnable(GL_POLYGON_STIPPLE)),
    CHANGE((glEnable(GL_DEPTH_TEST), glEnable(GL_POLYGON_OFFSET_FILL)), glPolygonOffset(0, 1e9f)),
    CHANGE((glEnable(GL_DEPTH_TEST), glDepthFunc(GL_NEVER)), glDepthFunc(GL_LESS)),
    CHANGE(glEnable(GL_DEPTH_TEST), glDepthFunc(GL_NEVER)),
    CHANGE(glEnable(GL_DEPTH_TEST), glDepthMask(GL_FALSE)),
    CHANGE(glEnable(GL_ALPHA_TEST), glAlphaFunc(GL_LESS, 0.5f)),
    CHANGE(glEnable(GL_STENCIL_TEST), glStencilFunc(GL_EQUAL, 1, 1)),
    CHANGE((glEnable(GL_STENCIL_TEST), glStencilFunc(GL_EQUAL, 0, 1)),
           glStencilOp(GL_KEEP, GL_KEEP, GL_INCR)),
    CHANGE(glEnable(GL_BLEND), glBlendFunc(GL_ONE, GL_ONE)),
    CHANGE(glEnable(GL_COLOR_LOGIC_OP), glLogicOp(GL_INVERT)),
    CHANGE(, glColorMask(0, 1, 1, 1)),
    CHANGE(glEnable(GL_SCISSOR_TEST), glScissor(2, 2, 7, 7)),
    CHANGE(glScissor(2, 2, 7, 7), glEnable(GL_SCISSOR_TEST)),
    CHANGE(, glViewport(2, 2, 8, 8)),
    CHANGE(glClipPlane(GL_CLIP_PLANE1, kPlane), glEnable(GL_CLIP_PLANE1)),
    CHANGE(, glEnable(GL_FOG)),
    CHANGE(glEnable(GL_FOG), glFogfv(GL_FOG_COLOR, kSideways)),
    CHANGE(, light()),
    CHANGE(light(), glDisable(GL_LIGHTING)),
    CHANGE(light(), glEnable(GL_COLOR_MATERIAL)),
    CHANGE(light(), glMaterialfv(GL_FRONT, GL_DIFFUSE, kSideways)),
    CHANGE(light(), glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, 1)),
    CHANGE(spotLight(), glLightfv(GL_LIGHT0, GL_SPOT_DIRECTION, kSideways)),
    CHANGE(, glPixelTransferf(GL_RED_SCALE, 0)),
    CHANGE(texture(), glDisable(GL_TEXTURE_2D)),
};
#undef CHANGE

// Overlapping primitives of every kind and facing, by both ways in. Leaves the state as it found it.
void drawScene() {
  // The first triangle runs counter-clockwise and the second clockwise, so culling and two-sided
  // state treat them differently. Their depths differ, and they overlap for the depth, stencil and
  // blending changes. The array is static because the context keeps the pointer after this
  // returns.
  static constexpr GLfloat kVertices[] = {1, 1, 0.3f, 13, 1,  0.3f, 1,  13, 0.3f,
                                          3, 3, 0.6f, 3,  14, 0.6f, 14, 3,  0.6f};
  glVertexPointer(3, GL_FLOAT, 0, kVertices);
  glColor3f(1, 0.5f, 0);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  glColor3f(0, 0.5f, 1);
  glDrawArrays(GL_TRIANGLES, 3, 3);
  glColor3f(1, 1, 0.5f);
  glBegin(GL_LINES);
  glVertex3f(1.5f, 14.5f, 0.2f);
  glVertex3f(14.5f, 12.5f, 0.2f);
  glEnd();
  glBegin(GL_POINTS);
  glVertex3f(13.5f, 8.5f, 0.2f);
  glEnd();
  const GLubyte white[] = {255, 255, 255};
  glRasterPos3f(10, 10, 0.1f);
  // This pixel is the only part of the scene that goes through pixel transfer, so a red scale of 0
  // shows here alone.
  glDrawPixels(1, 1, GL_RGB, GL_UNSIGNED_BYTE, white);
}

// Coordinates come before prepare, because GL transforms clip planes and light positions by the
// matrix in force when they are given.
void setUp(const Change& change) {
  usePixelCoordinates(kSize, kSize);
  glEnableClientState(GL_VERTEX_ARRAY);
  change.prepare();
}

bool differ(const Image& a, const Image& b) {
  for (int i = 0; i < kSize * kSize; ++i) {
    if (a.at(i % kSize, i / kSize) != b.at(i % kSize, i / kSize)) return true;
  }
  return false;
}

void clear() { glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT); }

// The parameter says whether the window is double-buffered, which lets the chip draw.
class ValidationTest : public GlTest, public testing::WithParamInterface<bool> {
 protected:
  ValidationTest() { open({.doubleBuffer = GetParam(), .depth = 24, .stencil = 8}, kSize, kSize); }

  // The picture that a new context draws after every pick has run.
  Image firstPicture(const Change& change, bool applied) {
    const FreshContext context(window());
    // Cleared while the state is still at its defaults; a scissor box or mask from the change
    // would limit the clear.
    clear();
    setUp(change);
    if (applied) change.apply();
    // The pop restores the values just saved, so the picture is unaffected, but all state counts
    // as changed and every pick has to run.
    glPushAttrib(GL_ALL_ATTRIB_BITS);
    glPopAttrib();
    return picture();
  }

  Image picture() {
    drawScene();
    return image();
  }

  // Runs the picks for the present state and blanks the window, without making anything dirty.
  void settle() {
    drawScene();
    // The drawing must have landed before another thread clears, or it could appear on the blanked
    // window.
    glFinish();
    // The clear uses the window's own context, whose masks and scissor are untouched. A second
    // thread does it so that the context under test stays current here and is not made dirty by a
    // switch. The temporary thread is joined at the end of the statement, so the window is blank
    // on return.
    std::jthread([&] {
      window().makeCurrent();
      clear();
      // A context can be current in one thread only, so it is released for the next use.
      wglMakeCurrent(nullptr, nullptr);
    });
  }
};

// Checks three ways for state to change behind finished picks: a setter, a pop and a copy from
// another context.
TEST_P(ValidationTest, DrawingFollowsEveryChangeEveryPopAndEveryCopy) {
  for (const Change& change : kChanges) {
    SCOPED_TRACE(change.name);
    const Image before = firstPicture(change, false);
    const Image after = firstPicture(change, true);
    // Without a visible difference the comparisons below would pass even if validation skipped the
    // change.
    EXPECT_TRUE(differ(before, after)) << "the scene does not show this change";

    // The copy's picks are settled for the old state first, so that copying the change into it has
    // something to invalidate.
    const FreshContext copy(window());
    setUp(change);
    settle();

    const FreshContext context(window());
    setUp(change);
    // Saved before the change, so that the pop later leads back to the first picture.
    glPushAttrib(GL_ALL_ATTRIB_BITS);
    settle();
    change.apply();
    EXPECT_IMAGE(picture(), after) << "after the change";
    // The target is not current in any thread, as wglCopyContext requires.
    EXPECT_TRUE(wglCopyContext(context.handle(), copy.handle(), GL_ALL_ATTRIB_BITS));

    settle();
    glPopAttrib();
    EXPECT_IMAGE(picture(), before) << "after the pop";

    settle();
    copy.makeCurrent();
    EXPECT_IMAGE(picture(), after) << "in the copy";
    EXPECT_NO_GL_ERROR();
  }
}

// Locking invites the driver to keep transformed vertices, which the new matrix makes stale. The
// corner (2, 2) turns to (-2, 2) and moves to (6, 6), so the second square covers 6 to 8 by 4 to
// 6.
TEST_P(ValidationTest, ArraysFollowTheModelViewMatrix) {
  const GLint corners[] = {0, 0, 2, 0, 2, 2, 0, 2};
  glVertexPointer(2, GL_INT, 0, corners);
  glEnableClientState(GL_VERTEX_ARRAY);
  extension<void(GLint, GLsizei)>("glLockArraysEXT")(0, 4);
  glDrawArrays(GL_QUADS, 0, 4);
  glPushMatrix();
  glTranslatef(8, 4, 0);
  glRotatef(90, 0, 0, 1);
  glDrawArrays(GL_QUADS, 0, 4);
  EXPECT_IMAGE(image(), Image(kSize, kSize).fill(0, 0, 2, 2, kWhite).fill(6, 4, 2, 2, kWhite));
}

// The swapped x coordinates make the rectangle face away. At depth 0, with fog from -1 to the
// default end of 1, the factor is (1 - 0) / (1 + 1) = 0.5, which mixes white and black fog to
// middle grey.
TEST_P(ValidationTest, BackFacesAreFoggedWhenTwoSidedLightingIsOff) {
  glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, GL_TRUE);
  glEnable(GL_FOG);
  glFogi(GL_FOG_MODE, GL_LINEAR);
  glFogf(GL_FOG_START, -1);
  glRecti(kSize, 0, 0, kSize);
  EXPECT_COLOR(pixel(5, 5), Color::fromUnit(0.5, 0.5, 0.5), 1);
}

INSTANTIATE_TEST_SUITE_P(SoftwareAndChip, ValidationTest, testing::Bool());

}  // namespace
