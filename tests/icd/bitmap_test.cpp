// Drawing into the bitmap of a memory device context.

#include "icd/icd_test.h"

namespace {

HBITMAP createBitmap(int width, int height, WORD bitsPerPixel) {
  BITMAPINFO info = {};
  info.bmiHeader = {sizeof info.bmiHeader, width, height, 1, bitsPerPixel, BI_RGB, 0, 0, 0, 0, 0};
  void* bits;
  return CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
}

TEST_F(IcdTest, DrawsIntoBitmapsOfEveryDepthAndRowOrder) {
  for (const int bits : {8, 15, 16, 24, 32}) {
    for (const bool topDown : {false, true}) {
      closeAll();  // Each takes over the handle of the last one's device context.
      TestBitmap& bitmap = addBitmap({.depth = topDown ? 16 : 24}, 13, 9, bits, topDown);
      drawScene(13, 9);
      glFinish();
      EXPECT_IMAGE(bitmap.image(), scene(13, 9)) << bits << " bits, top-down " << topDown;
    }
  }
}

TEST_F(IcdTest, ABitmapsOtherBuffersClearToTheValuesAskedFor) {
  addBitmap({.depth = 16, .stencil = 8, .accum = true}, 5, 5);
  glClearDepth(0.5);
  glClearStencil(77);
  glClearAccum(0, 1, 0, 1);
  glClear(GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT | GL_ACCUM_BUFFER_BIT);
  glAccum(GL_RETURN, 1);

  GLfloat depth;
  GLubyte stencil;
  glReadPixels(4, 4, 1, 1, GL_DEPTH_COMPONENT, GL_FLOAT, &depth);
  glReadPixels(4, 4, 1, 1, GL_STENCIL_INDEX, GL_UNSIGNED_BYTE, &stencil);
  EXPECT_NEAR(depth, 0.5, 1e-4);
  EXPECT_EQ(stencil, 77);
  EXPECT_IMAGE(readPixels(0, 0, 5, 5), Image(5, 5, kGreen));
}

TEST_F(IcdTest, EachBindTakesTheBitmapThatIsSelectedThen) {
  TestBitmap& first = addBitmap({.depth = 16}, 4, 4);
  HBITMAP larger = createBitmap(40, 30, 32);
  SelectObject(first.dc(), larger);
  DeleteObject(first.handle());
  first.makeCurrent();
  drawScene(40, 30);
  EXPECT_IMAGE(readPixels(0, 0, 40, 30), scene(40, 30));
  EXPECT_EQ(GetPixel(first.dc(), 39, 0), RGB(0, 255, 0));

  SwapBuffers(first.dc());
  EXPECT_EQ(zelhost::callCount(Call::kGdiSwapBuffers), 0);

  failCall(Call::kGetObject);
  EXPECT_REFUSED(wglMakeCurrent(first.dc(), first.context()), 6);
  SelectObject(first.dc(), createBitmap(40, 30, 16));
  EXPECT_REFUSED(wglMakeCurrent(first.dc(), first.context()), 2000);
}

TEST_F(IcdTest, ABitmapWithoutItsDepthBufferIsLeftAlone) {
  failCall(Call::kCreateDIBSection, {.after = 1, .times = kForever});
  TestBitmap& bitmap = addBitmap({.depth = 16}, 8, 8);
  drawScene(8, 8);
  EXPECT_IMAGE(bitmap.image(), Image(8, 8));
  EXPECT_GT(occurrences(zelhost::takeDebugOutput(), "OGL ERR:DIB: Update: CreateDIBSection failed: 0x"), 0);
}

}  // namespace
