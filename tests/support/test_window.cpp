// Opens and closes the windows and bitmaps that tests draw into.
#include "support/test_window.h"

#include <zelhost.h>

#include <stdexcept>

namespace {

// Handles convert to bool on the way in, so a null one counts as a failure. The error code is read
// here, so nothing that might change it should come between the step and this call.
void require(bool succeeded, const char* step) {
  if (succeeded) return;
  throw std::runtime_error(std::string(step) + " failed with error " + std::to_string(GetLastError()) + "\n" +
                           zelhost::takeDebugOutput());
}

Color toColor(COLORREF color) { return {GetRValue(color), GetGValue(color), GetBValue(color)}; }

}  // namespace

HBITMAP createBitmap(HDC dc, int width, int height, int bitsPerPixel, void** bits) {
  // BITMAPINFO has room for one colour only. This longer layout holds either the three channel
  // masks or a full table of 256 entries.
  struct {
    BITMAPINFOHEADER header;
    DWORD colors[256];
  } info = {};
  info.header.biSize = sizeof info.header;
  info.header.biWidth = width;
  info.header.biHeight = height;
  info.header.biPlanes = 1;
  // Fifteen bits are stored in sixteen. Without masks, Windows reads such a bitmap as 5-5-5, so
  // only the 5-6-5 case has to supply them.
  info.header.biBitCount = bitsPerPixel == 15 ? 16 : bitsPerPixel;
  if (bitsPerPixel == 16) {
    info.header.biCompression = BI_BITFIELDS;
    info.colors[0] = 0xF800;
    info.colors[1] = 0x07E0;
    info.colors[2] = 0x001F;
  } else if (bitsPerPixel == 8) {
    for (int i = 0; i < 256; ++i) {
      // Three bits of red, three of green and two of blue, each stretched to 0 to 255; the 3
      // rounds the division by 7. Index 86 is 010 101 10 in binary, so its channels 2, 5 and 2
      // become 73, 182 and 170.
      info.colors[i] = ((i >> 5) * 255 + 3) / 7 << 16 | ((i >> 2 & 7) * 255 + 3) / 7 << 8 | (i & 3) * 85;
    }
  }
  return CreateDIBSection(dc, reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS, bits, nullptr, 0);
}

HWND createPlainWindow(const Placement& placement, const char* className) {
  WNDCLASSA description = {};
  description.lpfnWndProc = DefWindowProcA;
  description.lpszClassName = className;
  // The result is ignored because registering the same class again fails harmlessly. If the class
  // is really missing, CreateWindowExA reports it.
  RegisterClassA(&description);

  // Neither style adds a frame, so the window rectangle is also the drawing area, as the screen
  // readers assume.
  const DWORD style =
      WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | (placement.parent ? WS_CHILD : WS_POPUP);
  HWND window = CreateWindowExA(0, className, "", style, placement.x, placement.y, placement.width,
                                placement.height, placement.parent, nullptr, nullptr, nullptr);
  require(window, "CreateWindowExA");
  return window;
}

void setFormat(HDC dc, const Format& format) {
  PIXELFORMATDESCRIPTOR wanted = {};
  wanted.nSize = sizeof wanted;
  wanted.nVersion = 1;
  // A memory device context has no window, which is how a bitmap is told apart.
  wanted.dwFlags = PFD_SUPPORT_OPENGL | (WindowFromDC(dc) ? PFD_DRAW_TO_WINDOW : PFD_DRAW_TO_BITMAP) |
                   (format.doubleBuffer ? PFD_DOUBLEBUFFER : 0);
  wanted.iPixelType = format.colorIndex ? PFD_TYPE_COLORINDEX : PFD_TYPE_RGBA;
  wanted.cAlphaBits = format.alpha ? 8 : 0;
  wanted.cAccumBits = format.accum ? 64 : 0;
  wanted.cDepthBits = format.depth;
  wanted.cStencilBits = format.stencil;

  const int index = ChoosePixelFormat(dc, &wanted);
  PIXELFORMATDESCRIPTOR got;
  // ChoosePixelFormat returns the nearest match, so the result is compared with the request:
  // asking for 24 depth bits and getting 16 throws. `got` is read only once DescribePixelFormat
  // has filled it. Extra flags are accepted, and alpha need only be present or absent.
  require(DescribePixelFormat(dc, index, sizeof got, &got) && got.iPixelType == wanted.iPixelType &&
              (got.dwFlags & wanted.dwFlags) == wanted.dwFlags && (got.cAlphaBits > 0) == format.alpha &&
              got.cAccumBits == wanted.cAccumBits && got.cDepthBits == wanted.cDepthBits,
          "Finding that pixel format on this screen");
  require(SetPixelFormat(dc, index, &got), "SetPixelFormat");
}

void usePixelCoordinates(int width, int height) {
  glViewport(0, 0, width, height);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  // Near 0 and far -1 turn z into 2z - 1, which the default depth range maps back to z. An empty
  // size is skipped because glOrtho would leave GL_INVALID_VALUE pending for the test to find.
  if (width > 0 && height > 0) glOrtho(0, width, 0, height, 0, -1);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
}

Image readPixels(int x, int y, int width, int height) {
  // Four bytes per pixel keep each row a multiple of four, so the default pack alignment adds no
  // padding. Changed pack state would shift the result.
  std::vector<GLubyte> bytes(4 * width * height);
  glReadPixels(x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, bytes.data());
  Image image(width, height);
  for (int i = 0; i < width * height; ++i) {
    image.at(i % width, i / width) = {bytes[4 * i], bytes[4 * i + 1], bytes[4 * i + 2], bytes[4 * i + 3]};
  }
  return image;
}

Image readScreen(const RECT& rect) {
  const std::vector<COLORREF> colors = zelhost::readScreenColors(rect);
  Image image(rect.right - rect.left, rect.bottom - rect.top);
  auto next = colors.begin();
  // The colours arrive top row first, while row 0 of an Image is the bottom one.
  for (int y = image.height() - 1; y >= 0; --y) {
    for (int x = 0; x < image.width(); ++x) image.at(x, y) = toColor(*next++);
  }
  return image;
}

void TestTarget::makeCurrent() const { require(wglMakeCurrent(dc_, context_), "wglMakeCurrent"); }

void TestTarget::deleteContext() {
  // Lets a test delete the context early, since closing the target comes through here again.
  if (!context_) return;
  EXPECT_TRUE(wglDeleteContext(context_)) << "Is it current on another thread, or inside glBegin?";
  context_ = nullptr;
}

void TestTarget::createContext(const Format& format, int width, int height) {
  // WGL needs the pixel format before it can create a context, and the GL calls below need that
  // context current.
  setFormat(dc_, format);
  context_ = wglCreateContext(dc_);
  require(context_, "wglCreateContext");
  makeCurrent();
  usePixelCoordinates(width, height);
  glDisable(GL_DITHER);
  glClear(GL_COLOR_BUFFER_BIT | (format.depth ? GL_DEPTH_BUFFER_BIT : 0) |
          (format.stencil ? GL_STENCIL_BUFFER_BIT : 0) | (format.accum ? GL_ACCUM_BUFFER_BIT : 0));
}

TestWindow::TestWindow(const Format& format, const Placement& placement)
    : handle_(createPlainWindow(placement)), doubleBuffer_(format.doubleBuffer) {
  dc_ = GetDC(handle_);
  try {
    createContext(format, placement.width, placement.height);
  } catch (...) {
    // The destructor does not run when a constructor throws, so the window and its device context
    // are released here.
    close();
    throw;
  }
}

TestWindow::~TestWindow() { close(); }

void TestWindow::close() {
  deleteContext();
  // A test may have destroyed the window, and its handle may be another window's by now.
  if (dc_ && WindowFromDC(dc_) != handle_) return;
  if (dc_) ReleaseDC(handle_, dc_);
  DestroyWindow(handle_);
}

RECT TestWindow::screenRect() const {
  RECT rect = {};
  GetWindowRect(handle_, &rect);
  return rect;
}

void TestWindow::present() const {
  if (doubleBuffer_) {
    EXPECT_TRUE(SwapBuffers(dc_));
  } else {
    glFinish();
  }
}

Image TestWindow::onScreen() const { return readScreen(screenRect()); }

uint32_t TestWindow::valueOnScreen(int x, int y) const {
  const RECT rect = screenRect();
  return zelhost::readScreenValues(
      {rect.left + x, rect.bottom - y - 1, rect.left + x + 1, rect.bottom - y})[0];
}

TestBitmap::TestBitmap(const Format& format, int width, int height, int bitsPerPixel, bool topDown)
    : width_(width), height_(height) {
  dc_ = CreateCompatibleDC(nullptr);
  // A negative height makes the rows of a DIB run from the top down.
  handle_ = createBitmap(dc_, width, topDown ? -height : height, bitsPerPixel, &bits_);
  // The bitmap must be selected before createContext(), because the pixel format is chosen for
  // what the device context holds.
  require(SelectObject(dc_, handle_), "Selecting a new bitmap");
  createContext(format, width, height);
}

TestBitmap::~TestBitmap() {
  deleteContext();
  // The device context goes first, as a bitmap cannot be deleted while it is selected into one.
  DeleteDC(dc_);
  DeleteObject(handle_);
}

Image TestBitmap::image() const {
  Image image(width_, height_);
  for (int y = 0; y < height_; ++y) {
    // GetPixel counts rows from the top whichever way the bits are stored, so one flip serves both
    // kinds of bitmap.
    for (int x = 0; x < width_; ++x) image.at(x, y) = toColor(GetPixel(dc_, x, height_ - 1 - y));
  }
  return image;
}
