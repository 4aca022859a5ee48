// Texture objects: names, bindings and their settings, consistency, sharing, and running out of memory.
#include "texture/texture_queries.h"

namespace {

// Tells texture objects apart by colour: each image is filled with one colour, and drawing a texel
// shows which object is bound, or white where texturing does not apply. The sharing tests use
// several contexts, and each GL call acts on the one that is current, so their makeCurrent calls
// decide whose binding is used or changed. The last test makes the allocations of a bind fail one
// after another.
class TextureObjects : public GlTest {
 protected:
  void SetUp() override { open({}, 4, 4); }
};

// Packs red into the lowest byte, which on a little-endian machine puts the bytes in memory as R,
// G, B, A, with alpha 0. The size includes the border.
void loadColor(Color color, GLint level = 0, GLenum format = GL_RGB, GLsizei size = 1, GLint border = 0) {
  const std::vector<GLuint> texels(size * size, color.r | color.g << 8 | color.b << 16);
  glTexImage2D(GL_TEXTURE_2D, level, format, size, size, border, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
}

GLfloat parameter(GLenum pname) {
  // Stays -1 if the query is refused, since a failing GL query writes nothing.
  GLfloat value = -1;
  glGetTexParameterfv(GL_TEXTURE_2D, pname, &value);
  return value;
}

TEST_F(TextureObjects, KeepTheirImagesAndSettingsUntilDeleted) {
  GLuint names[3];
  glGenTextures(3, names);
  EXPECT_FALSE(glIsTexture(names[0]));
  // Nothing is bound yet, so blue goes to the default texture, which must show again once the
  // bound object is deleted.
  loadColor(kBlue);
  for (const GLuint name : names)
    glBindTexture(GL_TEXTURE_2D, name), loadColor(name == names[0] ? kRed : kGreen);
  // The loop left names[2] bound, so both settings go to it. The fraction is dropped, not rounded,
  // or the value would be the enum after GL_LINEAR.
  glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR + 0.9f);
  glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_PRIORITY, 0.5f);
  const GLclampf priority = -2;
  // Reaches names[0] without binding it, and clamps -2 to 0.
  glPrioritizeTextures(1, names, &priority);

  glBindTexture(GL_TEXTURE_2D, names[0]);
  EXPECT_COLOR(drawnTexel(), kRed);
  EXPECT_EQ(parameter(GL_TEXTURE_PRIORITY), 0);
  glBindTexture(GL_TEXTURE_2D, names[2]);
  EXPECT_EQ(parameter(GL_TEXTURE_MIN_FILTER), GL_LINEAR);
  EXPECT_EQ(parameter(GL_TEXTURE_PRIORITY), 0.5f);

  // Zeros and unused names are skipped silently. names[2] is still bound, so deleting it returns
  // the binding to the default texture.
  const GLuint doomed[] = {0, names[1], names[2], 0xFFFFFFFF, 0};
  glDeleteTextures(5, doomed);
  EXPECT_COLOR(drawnTexel(), kBlue);
  for (const GLuint name : names) EXPECT_EQ(glIsTexture(name), name == names[0]);
}

TEST_F(TextureObjects, RefuseBadArguments) {
  static GLuint name = 7;
  static GLboolean resident;
  // A first bind fixes the dimension of name 1, so the two-dimensional bind below is refused.
  glBindTexture(GL_TEXTURE_1D, 1);
  expectRefusals({
      {GL_INVALID_OPERATION, [] { glBindTexture(GL_TEXTURE_2D, 1); }},
      {GL_INVALID_ENUM, [] { glBindTexture(GL_PROXY_TEXTURE_2D, 2); }},
      {GL_INVALID_VALUE, [] { glGenTextures(-1, &name); }},
      {GL_INVALID_VALUE, [] { glAreTexturesResident(1, &name, &resident); }},
      {GL_INVALID_ENUM, [] { glTexParameteri(GL_PROXY_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP); }},
      {GL_INVALID_ENUM,
       [] { glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR_MIPMAP_LINEAR); }},
      {GL_INVALID_ENUM, [] { glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_BORDER_COLOR, 1); }},
      {GL_INVALID_ENUM, [] { glTexEnvf(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, 1e30f); }},
      {GL_INVALID_ENUM, [] { glTexGeni(GL_R, GL_TEXTURE_GEN_MODE, GL_SPHERE_MAP); }},
  });
}

TEST_F(TextureObjects, AnInconsistentOneDrawsUntexturedAndIsNotResident) {
  // Each one spoils a complete 2 by 2 mipmap, whose level 1 must be 1 by 1, GL_RGB and without
  // border. A size of 3 with border 1 has the right interior but the wrong border, and a level 0
  // of size 2 with border 1 has no interior left.
  const std::function<void()> kSpoilers[] = {
      [] { loadColor(kRed, 1, GL_RGB, 2); },
      [] { loadColor(kRed, 1, GL_RGB8); },
      [] { loadColor(kRed, 1, GL_RGB, 3, 1); },
      [] { loadColor(kRed, 0, GL_RGB, 2, 1); },
      [] { glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_ADD); },
      [] {
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_DECAL);
        // A 1 by 1 level 0 needs no further levels, so the pairing of decal with luminance is all
        // that is wrong.
        loadColor(kBlack, 0, GL_LUMINANCE);
      },
      [] {
        // A level 0 of 4 by 4 does not match the 1 by 1 level 1. GL_NEAREST ignores the levels and
        // makes the texture usable for a moment, until the pop brings the mipmap filter back.
        loadColor(kRed, 0, GL_RGB, 4);
        glPushAttrib(GL_TEXTURE_BIT);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glPopAttrib();
      },
  };
  GLuint name = 0;
  for (const auto& spoil : kSpoilers) {
    // The increment also picks the object: each pass needs a new one with default settings, and
    // name 0 would be refused by the residency query.
    SCOPED_TRACE(++name);
    GLboolean resident;
    glBindTexture(GL_TEXTURE_2D, name);
    // The environment belongs to the context, not to the object, so a mode set by an earlier
    // spoiler would otherwise last into this pass.
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    loadColor(kRed, 0, GL_RGB, 2), loadColor(kRed, 1);
    EXPECT_TRUE(glAreTexturesResident(1, &name, &resident));
    EXPECT_COLOR(drawnTexel(), kRed);
    spoil();
    EXPECT_FALSE(glAreTexturesResident(1, &name, &resident));
    EXPECT_COLOR(drawnTexel(), kWhite);
  }
}

// On the chip, so that the fixture's leak check covers surfaces and both managers.
TEST_F(TextureObjects, OutliveSharingAndDeletionByAnotherContext) {
  const GLuint name = 5;
  TestWindow& first = open({.doubleBuffer = true}, 4, 4);
  glBindTexture(GL_TEXTURE_2D, name);
  loadColor(kRed);
  TestWindow& second = addWindow({.doubleBuffer = true}, {.width = 4, .height = 4, .x = 100});
  loadColor(kBlue);
  EXPECT_COLOR(drawnTexel(), kBlue);
  // Default textures are not shared, so the second context keeps its own blue one.
  ASSERT_TRUE(wglShareLists(first.context(), second.context()));
  EXPECT_COLOR(drawnTexel(), kBlue);

  glBindTexture(GL_TEXTURE_2D, name);
  // Refused while the other context has the object bound too, so the first still draws red.
  loadColor(kGreen);
  EXPECT_GL_ERROR(GL_INVALID_OPERATION);
  first.makeCurrent();
  EXPECT_COLOR(drawnTexel(), kRed);
  // Frees the name at once, but the second context's binding keeps the object and its red image
  // alive, even after the first context is gone.
  glDeleteTextures(1, &name);
  first.deleteContext();
  second.makeCurrent();
  EXPECT_FALSE(glIsTexture(name));
  EXPECT_COLOR(drawnTexel(), kRed);
}

TEST_F(TextureObjects, StayInSharedUseAfterLosingTheirName) {
  const GLuint name = 5;
  TestWindow* sharers[2];
  int x = 100;
  for (TestWindow*& sharer : sharers) {
    sharer = &addWindow({}, {.width = 4, .height = 4, .x = x += 10});
    ASSERT_TRUE(wglShareLists(window().context(), sharer->context()));
    glBindTexture(GL_TEXTURE_2D, name);
  }
  window().makeCurrent();
  // This context never bound the name, so the deletion leaves both sharers' bindings in place.
  glDeleteTextures(1, &name);
  sharers[0]->makeCurrent();
  loadColor(kRed);
  EXPECT_GL_ERROR(GL_INVALID_OPERATION);
  // Leaves one user of the nameless object, so the load that was just refused now succeeds.
  sharers[1]->deleteContext();
  sharers[0]->makeCurrent();
  loadColor(kRed);
  EXPECT_COLOR(drawnTexel(), kRed);
}

TEST_F(TextureObjects, OnlyAFirstBindAllocatesAndItsFailureChangesNothing) {
  using zelhost::Call;
  loadColor(kBlue);
  EXPECT_COLOR(drawnTexel(), kBlue);
  // Lets one more allocation succeed on each pass, so that each one the bind makes fails in turn,
  // and ends when the bind gets through. The colour check at the top shows that a failed bind left
  // the default texture in use.
  for (int after = 0; !glIsTexture(9); ++after) {
    EXPECT_COLOR(drawnTexel(), kBlue);
    zelhost::failCall(Call::kGlobalAlloc, {.after = after});
    glBindTexture(GL_TEXTURE_2D, 9);
    zelhost::stopFailing(Call::kGlobalAlloc);
    EXPECT_GL_ERROR(glIsTexture(9) ? GL_NO_ERROR : GL_OUT_OF_MEMORY);
  }
  const int allocations = zelhost::callCount(Call::kGlobalAlloc);
  // Covers the default texture, a return to an existing object and a repeated bind, none of which
  // may allocate.
  for (const GLuint name : {0, 9, 9}) glBindTexture(GL_TEXTURE_2D, name);
  EXPECT_EQ(zelhost::callCount(Call::kGlobalAlloc), allocations);
}

}  // namespace
