// The attribute stacks and wglCopyContext, as queries see them.
#include "core/settings.h"

namespace {

using AttributesTest = GlTest;

void changeEverything() {
  for (const Setting& setting : settings()) setting.change();
}

TEST_F(AttributesTest, EachBitRestoresItsGroupAndNothingElse) {
  open(kSettingsFormat);
  for (GLbitfield bit = 1; bit & GL_ALL_ATTRIB_BITS; bit <<= 1) {
    const FreshContext context(window());
    glPushAttrib(bit);
    changeEverything();
    glPopAttrib();
    for (const Setting& setting : settings()) {
      EXPECT_TRUE(sameValues(setting.read(), setting.groups & bit ? setting.initial : setting.changed))
          << setting.name << " after popping 0x" << std::hex << bit;
    }
  }
}

TEST_F(AttributesTest, EachBitCopiesItsGroupAndNothingElse) {
  const FreshContext source(open(kSettingsFormat));
  changeEverything();
  for (GLbitfield bit = 1; bit & GL_ALL_ATTRIB_BITS; bit <<= 1) {
    const FreshContext destination(window());
    source.makeCurrent();
    ASSERT_TRUE(wglCopyContext(source.handle(), destination.handle(), bit));
    destination.makeCurrent();
    for (const Setting& setting : settings()) {
      // Once colour material is enabled, the material follows the current colour.
      if (bit == GL_ENABLE_BIT && std::string(setting.name) == "glGetMaterialfv GL_DIFFUSE") continue;
      EXPECT_TRUE(sameValues(setting.read(), setting.groups & bit ? setting.changed : setting.initial))
          << setting.name << " after copying 0x" << std::hex << bit;
    }
  }
}

TEST_F(AttributesTest, CopyingNeedsContextsThatHaveBeenCurrent) {
  const HGLRC used = open().context();
  const HGLRC unused = wglCreateContext(window().dc());
  wglMakeCurrent(nullptr, nullptr);
  EXPECT_FALSE(wglCopyContext(used, unused, GL_ALL_ATTRIB_BITS));
  EXPECT_FALSE(wglCopyContext(unused, used, GL_ALL_ATTRIB_BITS));
  wglDeleteContext(unused);
}

TEST_F(AttributesTest, APushThatCannotBeDoneLeavesTheStackAsItWas) {
  open();
  const struct {
    void(APIENTRY* push)(GLbitfield);
    GLenum depth;
  } stacks[] = {{glPushAttrib, GL_ATTRIB_STACK_DEPTH}, {glPushClientAttrib, GL_CLIENT_ATTRIB_STACK_DEPTH}};
  for (const auto& stack : stacks) {
    zelhost::failCall(zelhost::Call::kGlobalAlloc);
    stack.push(~0u);
    EXPECT_GL_ERROR(GL_OUT_OF_MEMORY);
    for (int i = 0; i < 16; ++i) stack.push(~0u);
    EXPECT_NO_GL_ERROR();
    stack.push(~0u);
    EXPECT_GL_ERROR(GL_STACK_OVERFLOW);
    EXPECT_EQ(query(stack.depth), Values{16});
  }
}

TEST_F(AttributesTest, MatrixCommandsFollowARestoredModeAtOnce) {
  open();
  glPushAttrib(GL_TRANSFORM_BIT);
  glMatrixMode(GL_TEXTURE);
  glPopAttrib();
  glPushMatrix();
  EXPECT_EQ(query(GL_MODELVIEW_STACK_DEPTH), Values{2});
}

TEST_F(AttributesTest, TexturesKeepTheirOwnParametersAcrossAPop) {
  open();
  const auto wrap = [] {
    GLint mode;
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, &mode);
    return mode;
  };
  glPushAttrib(GL_TEXTURE_BIT);
  glBindTexture(GL_TEXTURE_2D, 5);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP);
  glPopAttrib();
  EXPECT_EQ(wrap(), GL_REPEAT);
  glBindTexture(GL_TEXTURE_2D, 5);
  EXPECT_EQ(wrap(), GL_CLAMP);
}

TEST_F(AttributesTest, CopiedStateIsFittedToTheDestinationsBuffers) {
  const TestWindow& plain = open();
  const TestWindow& rich = addWindow({.doubleBuffer = true, .depth = 24, .stencil = 8}, {.x = 100});
  glStencilFunc(GL_EQUAL, 200, 0xF0);
  glColor3f(1, 0, 0);
  ASSERT_TRUE(wglCopyContext(rich.context(), plain.context(), GL_ALL_ATTRIB_BITS));

  plain.makeCurrent();
  EXPECT_EQ(query(GL_DRAW_BUFFER), Values{GL_FRONT});
  EXPECT_EQ(query(GL_STENCIL_REF), Values{0});
  glRecti(0, 0, 4, 4);
  EXPECT_IMAGE(readPixels(0, 0, 32, 32), Image(32, 32).fill(0, 0, 4, 4, kRed));
}

TEST_F(AttributesTest, ARestoredArrayIsReadWithItsOwnType) {
  open();
  const GuardedBuffer<GLshort> corners = {0, 0, 4, 0, 4, 4, 0, 4};
  const GLdouble other[4] = {-5, -5, 0, 1};
  glVertexPointer(2, GL_SHORT, 0, corners.data());
  glEnableClientState(GL_VERTEX_ARRAY);
  glPushClientAttrib(GL_CLIENT_ALL_ATTRIB_BITS);
  glVertexPointer(4, GL_DOUBLE, 0, other);
  glDrawArrays(GL_POINTS, 0, 1);
  glDisableClientState(GL_VERTEX_ARRAY);
  glPixelStorei(GL_PACK_SKIP_ROWS, 3);
  glPopClientAttrib();

  void* pointer = nullptr;
  glGetPointerv(GL_VERTEX_ARRAY_POINTER, &pointer);
  EXPECT_EQ(pointer, corners.data());
  EXPECT_EQ(query(GL_PACK_SKIP_ROWS), Values{0});
  glDrawArrays(GL_QUADS, 0, 4);
  EXPECT_IMAGE(image(), Image(32, 32).fill(0, 0, 4, 4, kWhite));
}

TEST_F(AttributesTest, TheRasterPositionSurvivesChangesOfTheWindow) {
  open();
  glRasterPos3f(5, 7, 0.25f);
  glPushAttrib(GL_CURRENT_BIT);
  MoveWindow(window().handle(), 50, 11, 40, 60, TRUE);
  glViewport(0, 0, 40, 60);
  EXPECT_TRUE(sameValues(query(GL_CURRENT_RASTER_POSITION), {5, 7, 0.25, 1}));
  glRasterPos2f(1, 1);
  glPopAttrib();
  EXPECT_TRUE(sameValues(query(GL_CURRENT_RASTER_POSITION), {5, 7, 0.25, 1}));
}

TEST_F(AttributesTest, DepthStateSurvivesTurnsOfTheDepthBuffer) {
  open({.depth = 24}, 4, 4);
  glEnable(GL_DEPTH_TEST);
  glDepthRange(0.25, 0.75);
  glRasterPos3f(1, 1, 0.25f);
  // Fast clears reverse the sense of the stored depths every few hundred frames.
  for (int frame = 0; frame < 600; ++frame) {
    glPushAttrib(GL_VIEWPORT_BIT | GL_CURRENT_BIT);
    glClear(GL_DEPTH_BUFFER_BIT);
    glRecti(3, 3, 4, 4);
    glPopAttrib();
    glRecti(0, 0, 1, 1);
    GLfloat depth;
    glReadPixels(0, 0, 1, 1, GL_DEPTH_COMPONENT, GL_FLOAT, &depth);
    ASSERT_NEAR(depth, 0.25, 1e-3) << "frame " << frame;
    ASSERT_NEAR(query(GL_CURRENT_RASTER_POSITION)[2], 0.375, 1e-3) << "frame " << frame;
  }
}

}  // namespace
