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

  wglMakeCurrent(nullptr, nullptr);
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

// Another DIB section for a target's device context, which a test selects while the context stays current.
class SpareBitmap {
 public:
  SpareBitmap(int width, int height, int bitsPerPixel, bool topDown) : width_(width), height_(height) {
    void* bits;
    handle_ = ::createBitmap(nullptr, width, topDown ? -height : height, bitsPerPixel, &bits);
  }
  SpareBitmap(const SpareBitmap&) = delete;
  ~SpareBitmap() { remove(); }

  HBITMAP handle() const { return handle_; }

  // What it holds while no device context has it.
  Image image() const {
    const HDC dc = CreateCompatibleDC(nullptr);
    const HGDIOBJ before = SelectObject(dc, handle_);
    Image picture = imageIn(dc, width_, height_);
    SelectObject(dc, before);
    DeleteDC(dc);
    return picture;
  }

  // Only once it is no longer selected.
  void remove() {
    if (handle_) {
      EXPECT_TRUE(DeleteObject(handle_));
    }
    handle_ = nullptr;
  }

  // What it holds while it is selected into that device context.
  Image image(HDC dc) const { return imageIn(dc, width_, height_); }

 private:
  static Image imageIn(HDC dc, int width, int height) {
    Image picture(width, height);
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        const COLORREF color = GetPixel(dc, x, height - 1 - y);
        picture.at(x, y) = {GetRValue(color), GetGValue(color), GetBValue(color)};
      }
    }
    return picture;
  }

  HBITMAP handle_;
  int width_, height_;
};

// What a new memory device context holds, and so what selecting a bitmap out of one puts back.
HBITMAP stockBitmap() {
  const HDC dc = CreateCompatibleDC(nullptr);
  const auto bitmap = static_cast<HBITMAP>(GetCurrentObject(dc, OBJ_BITMAP));
  DeleteDC(dc);
  return bitmap;
}

// Depth, stencil and accumulation all answer at the far corner of a bitmap of that size.
void expectOtherBuffersCover(int width, int height) {
  glClearDepth(0.5);
  glClearStencil(77);
  glClearAccum(0, 1, 0, 1);
  glClear(GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT | GL_ACCUM_BUFFER_BIT);
  glAccum(GL_RETURN, 1);
  glClearDepth(1);

  GLfloat depth = 0;
  GLubyte stencil = 0;
  glReadPixels(width - 1, height - 1, 1, 1, GL_DEPTH_COMPONENT, GL_FLOAT, &depth);
  glReadPixels(width - 1, height - 1, 1, 1, GL_STENCIL_INDEX, GL_UNSIGNED_BYTE, &stencil);
  EXPECT_NEAR(depth, 0.5, 1e-4);
  EXPECT_EQ(stencil, 77);
  EXPECT_IMAGE(readPixels(0, 0, width, height), Image(width, height, kGreen));
}

constexpr Format kEveryBuffer = {.depth = 16, .stencil = 8, .accum = true};

// GDI tells nobody when another bitmap is selected, and the one before may then be deleted at once. The
// bitmaps lie against guard pages, so that a store into a freed or too small one stops the test.
TEST_F(IcdTest, DrawingGoesToTheBitmapSelectedNowWhileTheContextStaysCurrent) {
  // Without the vertex cache, vertices are placed in the window as they come.
  for (const char* vertexCache : {"1", "0"}) {
    for (const zelhost::GuardPages side : {zelhost::GuardPages::kBefore, zelhost::GuardPages::kAfter}) {
      for (const int bits : {16, 24, 32}) {
        for (const bool topDown : {false, true}) {
          restart({.environment = {{"__GL_VCACHE", vertexCache}}});
          zelhost::guardBlocks(side);
          SCOPED_TRACE(testing::Message() << bits << " bits, top-down " << topDown << ", guard "
                                          << static_cast<int>(side) << ", vertex cache " << vertexCache);
          TestBitmap& first = addBitmap(kEveryBuffer, 13, 9, bits, topDown);
          SpareBitmap wider(21, 6, bits, !topDown);
          SpareBitmap taller(5, 17, bits, topDown);
          drawScene(13, 9);
          glFinish();
          EXPECT_IMAGE(first.image(), scene(13, 9));
          zelhost::Ledger live = zelhost::ledger();

          SelectObject(first.dc(), wider.handle());
          GLint viewport[4];
          glGetIntegerv(GL_VIEWPORT, viewport);
          EXPECT_EQ(viewport[2], 13);  // The application's, whatever the bitmap's size.
          EXPECT_EQ(viewport[3], 9);
          drawScene(21, 6);
          glFinish();
          EXPECT_IMAGE(wider.image(first.dc()), scene(21, 6));
          expectOtherBuffersCover(21, 6);

          SelectObject(first.dc(), taller.handle());
          EXPECT_TRUE(DeleteObject(first.handle()));
          drawScene(5, 17);
          glFinish();
          EXPECT_IMAGE(taller.image(first.dc()), scene(5, 17));
          expectOtherBuffersCover(5, 17);

          SelectObject(first.dc(), wider.handle());
          EXPECT_IMAGE(wider.image(first.dc()), Image(21, 6, kGreen));  // Untouched while it was out.
          drawRect(1, 1, 3, 3, kYellow);
          glFinish();
          EXPECT_IMAGE(wider.image(first.dc()), Image(21, 6, kGreen).fill(1, 1, 3, 3, kYellow));
          EXPECT_IMAGE(taller.image(), Image(5, 17, kGreen));

          // The depth and stencil buffers' sections were replaced each time, and only the first bitmap is
          // gone.
          --live["bitmap"];
          for (const char* kind : {"bitmap", "device context"})
            EXPECT_EQ(zelhost::ledger()[kind], live[kind]) << kind;
          SelectObject(first.dc(), stockBitmap());
          EXPECT_NO_GL_ERROR();
        }
      }
    }
  }
}

// Nothing may be drawn into a bitmap whose pixels the context's format does not describe, nor into the
// one-pixel bitmap that a device context holds when the application's is selected out. GL has no error for
// that: the context draws and reads nothing until a bitmap that suits it is selected.
TEST_F(IcdTest, ABitmapOfAnotherFormatOrNoneIsNotDrawnInto) {
  struct Case {
    int formatBits, bitmapBits;
  };
  constexpr Case kCases[] = {{32, 16}, {16, 32}, {16, 15}, {15, 16}, {24, 32}, {32, 24}};
  for (const Case& test : kCases) {
    restart();
    zelhost::guardBlocks(zelhost::GuardPages::kAfter);
    SCOPED_TRACE(testing::Message() << test.bitmapBits << " bits under a " << test.formatBits
                                    << "-bit format");
    TestBitmap& first = addBitmap({.depth = 16}, 10, 10, test.formatBits);
    SpareBitmap other(12, 7, test.bitmapBits, false);
    drawScene(10, 10);

    SelectObject(first.dc(), other.handle());
    drawScene(12, 7);
    glFinish();
    EXPECT_IMAGE(other.image(first.dc()), Image(12, 7));

    // Putting the DC's own bitmap back is how a program lets go of its own, and no error.
    zelhost::takeDebugOutput();
    SelectObject(first.dc(), stockBitmap());
    other.remove();
    drawScene(12, 7);
    readPixels(0, 0, 12, 7);
    EXPECT_NO_GL_ERROR();
    EXPECT_EQ(zelhost::takeDebugOutput(), "");

    SelectObject(first.dc(), first.handle());
    EXPECT_IMAGE(first.image(), scene(10, 10));
    drawRect(1, 1, 3, 3, kYellow);
    glFinish();
    EXPECT_IMAGE(first.image(), scene(10, 10).fill(1, 1, 3, 3, kYellow));

    // Nor does a bind take it.
    SpareBitmap unbound(4, 4, test.bitmapBits, false);
    SelectObject(first.dc(), unbound.handle());
    EXPECT_REFUSED(wglMakeCurrent(first.dc(), first.context()), 2000);
    SelectObject(first.dc(), first.handle());
  }
}

}  // namespace
