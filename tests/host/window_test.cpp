// Windows, device contexts, bitmaps and pixel formats.
#include <climits>

#include "host/machine_test.h"

namespace {

using WindowTest = MachineTest;

// Takes the window's device context just for the fill. Brush and context are both given back, so
// repeated calls leave nothing allocated.
void paint(HWND window, COLORREF color) {
  // Reaches far past every edge of the small windows here, so clipping alone decides which pixels
  // change.
  const RECT everything = {-100, -100, 300, 300};
  HDC dc = GetDC(window);
  HBRUSH brush = CreateSolidBrush(color);
  FillRect(dc, &everything, brush);
  DeleteObject(brush);
  ReleaseDC(window, dc);
}

TEST_F(WindowTest, PaintingReachesOnlyTheVisiblePart) {
  for (const int depth : {8, 15, 16, 24, 32}) {
    restart({.screenDepth = depth});
    // Sampled at each depth before this test creates a window; it is the background of both
    // expected images.
    const Color desktop = readScreen({0, 0, 1, 1}).at(0, 0);
    // On the screen `back` shows in columns 0 to 9 and rows 2 to 11, its first two columns being
    // off the left edge. The child starts at column 3, row 3, and its parent cuts it to 7 columns.
    // `front` covers columns 7 to 12, rows 8 to 13.
    HWND back = createPlainWindow({.width = 12, .height = 10, .x = -2, .y = 2});
    HWND child = createPlainWindow({.width = 20, .height = 2, .x = 5, .y = 1, .parent = back});
    HWND front = createPlainWindow({.width = 6, .height = 6, .x = 7, .y = 8});
    // Painted from front to back: if clipping failed, the later fills would overwrite the earlier
    // ones.
    paint(front, RGB(0, 0, 255));
    paint(child, RGB(0, 255, 0));
    paint(back, RGB(255, 0, 0));

    Image expected(16, 16, desktop);
    // Image rows count from the bottom, so `back`, ending at row 11 of 16, starts at 16 - 12 = 4.
    expected.fill(0, 4, 10, 10, kRed).fill(3, 11, 7, 2, kGreen).fill(7, 2, 6, 6, kBlue);
    EXPECT_IMAGE(readScreen({0, 0, 16, 16}), expected) << depth;

    HDC dc = GetDC(back);
    // Pixel (2, 0) is screen column 0, the first visible one. Pixel (11, 9) falls on screen column
    // 9, row 11, which `front` hides, so it has no colour to read.
    EXPECT_EQ(GetPixel(dc, 2, 0), RGB(255, 0, 0));
    EXPECT_EQ(GetPixel(dc, 11, 9), CLR_INVALID);

    DestroyWindow(back);
    DestroyWindow(front);
    // Destroying the parent took the child with it, and the window's device context is dead
    // without a ReleaseDC.
    EXPECT_FALSE(IsWindow(child));
    EXPECT_EQ(GetObjectType(dc), 0u);
    EXPECT_IMAGE(readScreen({0, 0, 16, 16}), Image(16, 16, desktop));
  }
}

// Global because a window procedure is a plain function with no access to a test's locals. A test
// must clear it before the part it checks.
std::vector<UINT> received;

LRESULT CALLBACK record(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  received.push_back(message);
  return DefWindowProcA(window, message, wParam, lParam);
}

TEST_F(WindowTest, ASubclassHearsOfItsOwnWindowOnly) {
  HWND window = createPlainWindow({});
  SetWindowLongA(window, GWL_WNDPROC, reinterpret_cast<LONG>(record));
  received.clear();

  // Another plain window comes and goes; none of its messages may show up in `received`.
  DestroyWindow(createPlainWindow({}));
  // Posted first but recorded after WM_SIZE: it waits in the queue for the loop below, while
  // MoveWindow sends its messages directly.
  PostMessageA(window, WM_USER, 0, 0);
  // A plain window already stands at (37, 23), so only its size changes and no WM_MOVE is
  // expected.
  MoveWindow(window, 37, 23, 5, 5, TRUE);
  for (MSG message; PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE);) DispatchMessageA(&message);
  zelhost::changeDisplayMode({64, 48, 16});
  DestroyWindow(window);
  EXPECT_EQ(received, (std::vector<UINT>{WM_WINDOWPOSCHANGING, WM_WINDOWPOSCHANGED, WM_SIZE, WM_USER,
                                         WM_DISPLAYCHANGE, WM_DESTROY, WM_NCDESTROY}));
}

// Registering a name a second time fails and the result is ignored, so a second window simply
// joins the existing class. `extraBytes` therefore counts only on the first call for a name.
HWND createWindowWithExtraBytes(const char* className, int extraBytes) {
  WNDCLASSA description = {};
  description.lpfnWndProc = DefWindowProcA;
  description.cbWndExtra = extraBytes;
  description.lpszClassName = className;
  RegisterClassA(&description);
  return CreateWindowExA(0, className, "", WS_POPUP, 0, 0, 4, 4, nullptr, nullptr, nullptr, nullptr);
}

TEST_F(WindowTest, ExtraBytesHoldLongsAtAnyOffsetWithinWhatTheClassAskedFor) {
  HWND window = createWindowWithExtraBytes("Eight", 8);
  HWND sibling = createWindowWithExtraBytes("Eight", 8);
  ASSERT_TRUE(window && sibling);

  EXPECT_EQ(GetWindowLongA(window, 0), 0);
  // A set returns the value it replaces: 0 at first, and 0x11223344 when the same offset is
  // written again below.
  EXPECT_EQ(SetWindowLongA(window, 0, 0x11223344), 0);
  EXPECT_EQ(SetWindowLongPtrA(window, 4, 0x55667788), 0);
  EXPECT_EQ(SetWindowLongA(window, 0, 7), 0x11223344);
  EXPECT_EQ(GetWindowLongPtrA(window, 4), 0x55667788);
  // Bytes 2 to 5, little-endian: the top of the first LONG and the bottom of the second.
  EXPECT_EQ(GetWindowLongA(window, 2), 0x77880000);
  EXPECT_EQ(GetWindowLongA(sibling, 4), 0);

  HWND without = createWindowWithExtraBytes("None", 0);
  // A LONG needs four bytes, so with eight the last valid index is 4. Index 5 would end one byte
  // too far, and INT_MAX catches a check that overflows when adding 4.
  for (const auto& [target, index] : {std::pair(window, 5), {window, 8}, {window, INT_MAX}, {without, 0}}) {
    // Zero is also a legitimate value, so only the last error tells a refusal apart. It is reset
    // before each call.
    SetLastError(0);
    EXPECT_EQ(GetWindowLongA(target, index), 0) << index;
    EXPECT_EQ(GetLastError(), DWORD{ERROR_INVALID_INDEX}) << index;
    SetLastError(0);
    EXPECT_EQ(SetWindowLongA(target, index, -1), 0) << index;
    EXPECT_EQ(GetLastError(), DWORD{ERROR_INVALID_INDEX}) << index;
  }
  // The refused write at index 5 would have overlapped these bytes.
  EXPECT_EQ(GetWindowLongA(window, 4), 0x55667788);

  for (HWND each : {window, sibling, without}) DestroyWindow(each);
}

TEST_F(WindowTest, AClassCannotAskForANegativeNumberOfExtraBytes) {
  WNDCLASSA description = {};
  description.lpfnWndProc = DefWindowProcA;
  description.cbWndExtra = -4;
  description.lpszClassName = "Negative";
  EXPECT_EQ(RegisterClassA(&description), 0);
  EXPECT_EQ(GetLastError(), DWORD{ERROR_INVALID_PARAMETER});
}

TEST_F(WindowTest, PeekMessageTakesTheMessagesItsWindowFilterNames) {
  HWND window = createPlainWindow({});
  HWND other = createPlainWindow({});
  const auto threadOnly = reinterpret_cast<HWND>(-1);
  const struct {
    HWND filter;
    std::vector<UINT> taken;
  } cases[] = {
      {nullptr, {WM_USER, WM_USER + 1, WM_USER + 2}},
      {threadOnly, {WM_USER + 1}},
      {window, {WM_USER}},
  };
  for (const auto& [filter, taken] : cases) {
    // Empties the queue first, since a filtered case leaves behind the messages it did not take,
    // and the next case would count them.
    for (MSG message; PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE);) {
    }
    PostMessageA(window, WM_USER, 0, 0);
    // With no window, the message goes to the calling thread's queue; the filter -1 takes this
    // kind alone.
    PostMessageA(nullptr, WM_USER + 1, 0, 0);
    PostMessageA(other, WM_USER + 2, 0, 0);
    std::vector<UINT> got;
    for (MSG message; PeekMessageA(&message, filter, 0, 0, PM_REMOVE);) got.push_back(message.message);
    EXPECT_EQ(got, taken) << filter;
  }
  DestroyWindow(window);
  DestroyWindow(other);
}

TEST_F(WindowTest, ABitmapKeepsItsRowOrderAndCannotBeDeletedWhileSelected) {
  for (const LONG height : {2, -2}) {
    BITMAPINFO info = {{sizeof info.bmiHeader, 1, height, 1, 24, BI_RGB, 0, 0, 0, 0, 0}, {}};
    void* bits;
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ stock = SelectObject(dc, bitmap);
    // Two rows of one BGR pixel, each padded to four bytes; the literal's terminating zero is the
    // eighth byte. A negative height puts the first row on top, so (0, 0) reads 3, 2, 1; a
    // positive one puts it at the bottom, and the top reads 6, 5, 4.
    memcpy(bits, "\1\2\3\0\4\5\6", 8);
    EXPECT_EQ(GetPixel(dc, 0, 0), height < 0 ? RGB(3, 2, 1) : RGB(6, 5, 4));

    EXPECT_FALSE(DeleteObject(bitmap));
    SelectObject(dc, stock);
    EXPECT_TRUE(DeleteObject(bitmap));
    DeleteDC(dc);
  }
}

TEST_F(WindowTest, EveryWindowFormatIsTheChoiceForItsOwnDescription) {
  for (const auto& [depth, windowFormats] : {std::pair(8, 48), {15, 32}, {16, 32}, {24, 32}, {32, 64}}) {
    restart({.screenDepth = depth});
    HDC dc = GetDC(nullptr);
    int found = 0;
    PIXELFORMATDESCRIPTOR format;
    for (int index = 1; DescribePixelFormat(dc, index, sizeof format, &format); ++index) {
      if (!(format.dwFlags & PFD_DRAW_TO_WINDOW)) continue;
      // A format that an earlier one could stand in for would fail here, because the chooser would
      // return the other index.
      EXPECT_EQ(ChoosePixelFormat(dc, &format), index);
      ++found;
    }
    EXPECT_EQ(found, windowFormats) << depth;
    ReleaseDC(nullptr, dc);
  }
}

TEST_F(WindowTest, AFormatBelongsToTheWindowAndIsSetOnce) {
  HWND window = createPlainWindow({});
  HDC first = GetDC(window), second = GetDC(window);
  EXPECT_TRUE(SetPixelFormat(first, 2, nullptr));
  EXPECT_EQ(GetPixelFormat(second), 2);
  // The format was set through the other device context, yet it blocks this one too.
  EXPECT_FALSE(SetPixelFormat(second, 3, nullptr));
  EXPECT_EQ(GetLastError(), DWORD{ERROR_INVALID_PIXEL_FORMAT});
  DestroyWindow(window);
}

}  // namespace
