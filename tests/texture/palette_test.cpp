// Loading, patching and copying a texture's palette, seen through an index texture, and its queries.
#include <climits>
#include <thread>

#include "texture/texture_queries.h"

namespace {

// Loads, patches and copies palettes through the extension's entry points and judges them by
// drawing an index texture whose two texels hold indices 0 and 1. The fixture's texels stay as
// they are while the palette changes, so a new colour can come only from the table, and white
// means that no table applies. These six bytes serve both loads and patches: read as RGB they are
// red and green, read as BGR blue and green.
constexpr GLubyte kRedAndGreen[] = {255, 0, 0, 0, 255, 0};

// The bytes fill two entries of GL_UNSIGNED_BYTE. Other widths are passed only to empty a table,
// to ask a proxy, or to be refused.
void loadTable(GLenum internalFormat, GLsizei width, GLenum type = GL_UNSIGNED_BYTE,
               GLenum target = GL_TEXTURE_2D) {
  extension<void(GLenum, GLenum, GLsizei, GLenum, GLenum, const void*)>("glColorTableEXT")(
      target, internalFormat, width, GL_RGB, type, kRedAndGreen);
}

void patchTable(GLsizei start, GLsizei count) {
  extension<void(GLenum, GLsizei, GLsizei, GLenum, GLenum, const void*)>("glColorSubTableEXT")(
      GL_TEXTURE_2D, start, count, GL_BGR_EXT, GL_UNSIGNED_BYTE, kRedAndGreen);
}

// Takes two pixels of the window's bottom row, starting at x, as entries 0 and 1.
void copyTable(GLenum target, GLint x) {
  extension<void(GLenum, GLenum, GLint, GLint, GLsizei)>("glCopyColorTableEXT")(target, GL_RGB, x, 0, 2);
}

GLint tableValue(GLenum pname, GLenum target = GL_TEXTURE_2D) {
  // Stays -1 if the query is refused.
  GLint value = -1;
  extension<void(GLenum, GLenum, GLint*)>("glGetColorTableParameterivEXT")(target, pname, &value);
  return value;
}

class Palettes : public GlTest {
 protected:
  void SetUp() override {
    open({}, 4, 4);
    const GLubyte indices[] = {0, 1};
    glTexImage2D(GL_TEXTURE_2D, 0, GL_COLOR_INDEX8_EXT, 2, 1, 0, GL_COLOR_INDEX, GL_UNSIGNED_BYTE, indices);
    // Nearest filters return an entry unmixed, and the minifying one also does away with the need
    // for further mipmap levels.
    for (const GLenum filter : {GL_TEXTURE_MIN_FILTER, GL_TEXTURE_MAG_FILTER})
      glTexParameteri(GL_TEXTURE_2D, filter, GL_NEAREST);
  }

  // The centres of two texels across: (0 + 0.5) / 2 and (1 + 0.5) / 2.
  static std::vector<Color> entries() { return {drawnTexel(0.25f), drawnTexel(0.75f)}; }
};

TEST_F(Palettes, AreLoadedWithoutTheTransferPatchedAndCopied) {
  EXPECT_EQ(entries(), (std::vector{kWhite, kWhite}));
  // If the load applied the transfer, this scale would turn the red entry black.
  glPixelTransferf(GL_RED_SCALE, 0);
  loadTable(GL_RGB8, 2);
  glPixelTransferf(GL_RED_SCALE, 1);
  EXPECT_EQ(entries(), (std::vector{kRed, kGreen}));
  // Replaces entry 1 alone, with the first three bytes, which are blue in BGR order.
  patchTable(1, 1);
  EXPECT_EQ(entries(), (std::vector{kRed, kBlue}));

  glColor3f(1, 1, 0);
  glRecti(0, 0, 1, 1);
  // White again, because the texture is drawn with the current colour and yellow would tint it.
  glColor3f(1, 1, 1);
  // Entry 0 would come from pixel -1, outside the window, and so stays red; entry 1 takes the
  // yellow pixel 0.
  copyTable(GL_TEXTURE_2D, -1);
  EXPECT_EQ(entries(), (std::vector{kRed, kYellow}));
  // A width of 0 removes the table, which brings back the white of the start.
  loadTable(GL_RGB, 0);
  EXPECT_EQ(entries(), (std::vector{kWhite, kWhite}));
}

// The drawing context is not told, and goes on sampling.
TEST_F(Palettes, MayBeEmptiedByASharerOnAnotherThread) {
  TestWindow& sharer = addWindow({}, {.width = 4, .height = 4, .x = 100});
  ASSERT_TRUE(wglShareLists(window().context(), sharer.context()));
  window().makeCurrent();
  // A named object, because the default texture that the fixture filled is not shared between
  // contexts.
  glBindTexture(GL_TEXTURE_2D, 1);
  const GLubyte index = 1;
  glTexImage2D(GL_TEXTURE_2D, 0, GL_COLOR_INDEX8_EXT, 1, 1, 0, GL_COLOR_INDEX, GL_UNSIGNED_BYTE, &index);
  loadTable(GL_RGB, 2);
  glEnable(GL_TEXTURE_2D);
  // Draws with the table still in place, as the comparison for the second rectangle: index 1 gives
  // green.
  glRecti(0, 0, 1, 1);
  std::thread([&] {
    sharer.makeCurrent();
    glBindTexture(GL_TEXTURE_2D, 1);
    loadTable(GL_RGBA, 0);
    // Releases the sharer's context before its thread ends. The join then makes sure that the
    // table is gone before the second rectangle is drawn.
    wglMakeCurrent(nullptr, nullptr);
  }).join();
  glRecti(1, 0, 2, 1);
  EXPECT_COLOR(pixel(0, 0), kGreen);
  EXPECT_COLOR(pixel(1, 0), kBlack);
}

// Every index format keeps eight bits, and says so: with 1024 entries, an index of 514 takes entry 2.
TEST_F(Palettes, IndicesKeepTheirLowEightBits) {
  std::vector<GLubyte> table(1024 * 3);
  table[2 * 3 + 2] = 255;    // Entry 2 is blue,
  table[514 * 3 + 0] = 255;  // and entry 514 red.
  extension<void(GLenum, GLenum, GLsizei, GLenum, GLenum, const void*)>("glColorTableEXT")(
      GL_TEXTURE_2D, GL_RGB, 1024, GL_RGB, GL_UNSIGNED_BYTE, table.data());
  // 514 is 2 * 256 + 2, so blue shows that the index was cut to its low byte, and red would show
  // that all of it was used.
  for (const GLenum format : {GL_COLOR_INDEX1_EXT, GL_COLOR_INDEX8_EXT, GL_COLOR_INDEX16_EXT}) {
    const GLushort index = 514;
    glTexImage2D(GL_TEXTURE_2D, 0, format, 1, 1, 0, GL_COLOR_INDEX, GL_UNSIGNED_SHORT, &index);
    EXPECT_EQ(levelValue(GL_TEXTURE_INDEX_SIZE_EXT), 8) << std::hex << format;
    EXPECT_COLOR(drawnTexel(), kBlue) << std::hex << format;
  }
  // A texture without indices reports an index size of 0, even with a table loaded.
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, 1, 1, 0, GL_RGB, GL_UNSIGNED_BYTE, kRedAndGreen);
  EXPECT_EQ(levelValue(GL_TEXTURE_INDEX_SIZE_EXT), 0);
  EXPECT_NO_GL_ERROR();
}

TEST_F(Palettes, AProxyDescribesWhatFitsAndEmptiesForTheRest) {
  loadTable(GL_LUMINANCE4_ALPHA4, 4096, GL_FLOAT, GL_PROXY_TEXTURE_2D);
  EXPECT_EQ(tableValue(GL_COLOR_TABLE_FORMAT_EXT, GL_PROXY_TEXTURE_2D), GL_LUMINANCE4_ALPHA4);
  // The table keeps 8 bits of alpha although the format asks for 4, and has no red because the
  // format is luminance and alpha.
  EXPECT_EQ(tableValue(GL_COLOR_TABLE_ALPHA_SIZE_EXT, GL_PROXY_TEXTURE_2D), 8);
  EXPECT_EQ(tableValue(GL_COLOR_TABLE_RED_SIZE_EXT, GL_PROXY_TEXTURE_2D), 0);
  // The same 4096 entries do not fit as RGBA, so the proxy is emptied, again without an error.
  loadTable(GL_RGBA, 4096, GL_FLOAT, GL_PROXY_TEXTURE_2D);
  EXPECT_EQ(tableValue(GL_COLOR_TABLE_WIDTH_EXT, GL_PROXY_TEXTURE_2D), 0);
  EXPECT_NO_GL_ERROR();
}

TEST_F(Palettes, ARefusedCommandLeavesThePaletteWhole) {
  loadTable(GL_RGB, 2);
  entries();
  // Start 1 with count 2 runs one entry past the table, and INT_MAX + 2 overflows an int. The
  // component count 3, which glTexImage2D accepts, is no table format. The copy inside glBegin
  // closes with glEnd in the same command, since glGetError is itself illegal between the two.
  expectRefusals({
      {GL_INVALID_VALUE, [] { loadTable(GL_RGB, 12); }},
      {GL_INVALID_ENUM, [] { loadTable(3, 2); }},
      {GL_TABLE_TOO_LARGE_EXT, [] { loadTable(GL_RGBA, 4096, GL_FLOAT); }},
      {GL_INVALID_VALUE, [] { patchTable(1, 2); }},
      {GL_INVALID_VALUE, [] { patchTable(INT_MAX, 2); }},
      {GL_INVALID_ENUM, [] { copyTable(GL_PROXY_TEXTURE_2D, 0); }},
      {GL_INVALID_OPERATION, [] { glBegin(GL_POINTS), copyTable(GL_TEXTURE_2D, 0), glEnd(); }},
      {GL_INVALID_ENUM, [] { tableValue(GL_TEXTURE_WIDTH); }},
      {GL_OUT_OF_MEMORY, [] { zelhost::failCall(zelhost::Call::kGlobalAlloc), loadTable(GL_RGBA, 2); }},
  });
  EXPECT_EQ(entries(), (std::vector{kRed, kGreen}));
}

}  // namespace
