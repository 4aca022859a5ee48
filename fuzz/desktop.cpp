// Opens, moves, covers and destroys tiny windows under the contexts that draw into them, and binds, shares,
// copies and deletes those contexts in any order.
#include "desktop.h"

#include <ddraw.h>
#include <zelhost.h>

#include <algorithm>
#include <utility>

#include "scenes.h"
#include "support/test_window.h"
#include "trace.h"

namespace {

// Drives windows, memory bitmaps and GL contexts through random changes, one act() at a time. The
// constructor opens the first target and makes a context current on it, and the other slots fill
// as actions pick them. Contexts and targets are chosen independently, so a context may be moved
// to, shared with or copied from one that fits it badly, and refusals are traced and left at that.
// Switching contexts refreshes the client's copy of GL state, and at the end of act() a lost
// context is usually replaced.
constexpr int kLargestSide = 40;

// A context inside glBegin or in another render mode may refuse to let go.
void release() {
  trace("release the current context");
  // glEndList is refused between glBegin and glEnd, so a glEnd goes first. While a list is being
  // compiled that glEnd may merely be recorded, hence the second one after the list is closed.
  // glRenderMode is refused inside glBegin too and follows both. Calls that do not apply just set
  // an error.
  glEnd();
  glEndList();
  glEnd();
  glRenderMode(GL_RENDER);
  wglMakeCurrent(nullptr, nullptr);
}

// The runtime has no road to the layer-plane entries, so they are called as the system's runtime would
// call them, with the application's arguments unchanged.
template <class Procedure>
Procedure layerEntry(const char* name) {
  return reinterpret_cast<Procedure>(zelhost::driverExport(name));
}

using DescribeLayerPlane = BOOL(WINAPI*)(HDC, int, int, UINT, LAYERPLANEDESCRIPTOR*);
using SetLayerPaletteEntries = int(WINAPI*)(HDC, int, int, int, const COLORREF*);
using GetLayerPaletteEntries = int(WINAPI*)(HDC, int, int, int, COLORREF*);
using RealizeLayerPalette = BOOL(WINAPI*)(HDC, int, BOOL);
using SwapLayerBuffers = BOOL(WINAPI*)(HDC, UINT);

}  // namespace

Desktop::Desktop(Client& client) : client_(client), input_(client.input) {
  open(targets_[0]);
  startDrawing(targets_[0], contexts_[0]);
}

Desktop::~Desktop() {
  // Planned failures are called off first, so that none strikes during the teardown. Contexts then
  // go before the windows and bitmaps that they drew into.
  for (int call = 0; call < static_cast<int>(zelhost::Call::kCount); ++call)
    zelhost::stopFailing(static_cast<zelhost::Call>(call));
  release();
  for (HGLRC& context : contexts_) deleteContext(context);
  for (Target& target : targets_) close(target);
  DestroyWindow(cover_);
}

HGLRC Desktop::anyHandle() {
  // One handle in sixteen is just a number, which the entry points have to turn down.
  return input_.oneIn(16) ? reinterpret_cast<HGLRC>(input_.integer()) : anyContext();
}

int Desktop::position() {
  // Mostly 5 to 28, so that windows of up to 40 pixels overlap. The others hang over an edge or
  // lie far outside the screen.
  return input_.oneIn(8) ? input_.oneOf({-20, -3, 60, 90, -32000, 32000}) : 5 + input_.below(24);
}

// A byte of 0 gives 16, 24 gives 40 and 25 wraps to 0, so empty windows occur as well.
int Desktop::extent() { return (16 + input_.byte()) % (kLargestSide + 1); }

// Now and then a sliver, as long as the largest viewport or longer.
POINT Desktop::size() {
  if (!input_.oneIn(32)) return {extent(), extent()};
  const int length = input_.oneOf({70, 300, 2048, 2049, 3000}), breadth = 1 + input_.below(2);
  return input_.oneIn(4) ? POINT{breadth, length} : POINT{length, breadth};
}

void Desktop::open(Target& target) {
  // A slot is emptied before it is used again, or its old window or bitmap would leak.
  close(target);
  const POINT area = size();
  if (input_.oneIn(6)) {
    target.dc = CreateCompatibleDC(nullptr);
    target.bitmap = createBitmap();
    // The bitmap that a new memory DC starts with is kept, because selecting it again is the way
    // to get the application's own out.
    target.original = SelectObject(target.dc, target.bitmap);
    usedBitmap_ = true;
    trace("select %p into DC %p", static_cast<void*>(target.bitmap), static_cast<void*>(target.dc));
  } else {
    const HWND parent = input_.oneIn(8) ? anyWindow() : nullptr;
    const int x = position(), y = position();
    target.window = createPlainWindow({area.x, area.y, x, y, parent});
    target.dc = GetDC(target.window);
    trace("window %p, %dx%d at (%d, %d) in %p, DC %p", static_cast<void*>(target.window), int(area.x),
          int(area.y), x, y, static_cast<void*>(parent), static_cast<void*>(target.dc));
  }
  choosePixelFormat(target);
}

void Desktop::close(Target& target) {
  if (target.isMemory()) {
    // Like any memory of the application's, a bitmap must outlive the drawing into it.
    if (wglGetCurrentDC() == target.dc) release();
    trace("delete DC %p and its bitmaps", static_cast<void*>(target.dc));
    // The DC goes first, since a bitmap cannot be deleted while it is selected into one. The
    // original bitmap belongs to the system and is left alone.
    DeleteDC(target.dc);
    DeleteObject(target.bitmap);
    DeleteObject(target.spare);
  } else if (target.window) {
    trace("DestroyWindow %p", static_cast<void*>(target.window));
    // Unlike a bitmap, a window may vanish while a context is still current on it.
    ReleaseDC(target.window, target.dc);
    DestroyWindow(target.window);
  }
  target = {};

  // Children go with their parent, and their handles will be given out again.
  for (Target& other : targets_) {
    if (other.window && !IsWindow(other.window)) other = {};
  }
}

// Half of the windows take the first one's format, so that contexts can move between them.
void Desktop::choosePixelFormat(const Target& target) {
  PIXELFORMATDESCRIPTOR wanted = {};
  wanted.nSize = sizeof wanted;
  wanted.nVersion = 1;
  wanted.dwFlags = PFD_SUPPORT_OPENGL | (target.bitmap ? PFD_DRAW_TO_BITMAP : PFD_DRAW_TO_WINDOW);
  // Bitmaps are never asked to be double-buffered, as PFD_DRAW_TO_BITMAP does not go together with
  // PFD_DOUBLEBUFFER.
  if (!target.bitmap && input_.oneIn(2)) wanted.dwFlags |= PFD_DOUBLEBUFFER;
  wanted.iPixelType = input_.oneIn(2) ? PFD_TYPE_COLORINDEX : PFD_TYPE_RGBA;
  wanted.cDepthBits = input_.oneOf({16, 24, 32, 0});
  wanted.cStencilBits = input_.oneOf({0, 8});
  wanted.cAlphaBits = input_.oneOf({0, 8});
  wanted.cAccumBits = input_.oneOf({0, 64});

  // This is 0 while the first target has no format, as during its own opening; the format is then
  // chosen from the description.
  const int first = GetPixelFormat(targets_[0].dc);
  const int format = first && input_.oneIn(2) ? first : ChoosePixelFormat(target.dc, &wanted);
  const BOOL set = SetPixelFormat(target.dc, format, &wanted);
  trace("SetPixelFormat %p %d -> %d", static_cast<void*>(target.dc), format, set);
}

void Desktop::startDrawing(Target& target, HGLRC& context) {
  deleteContext(context);
  // If the deletion was refused, the old handle stays in its slot. Overwriting it would leak the
  // context.
  if (context) return;
  if (input_.oneIn(16)) {
    const int layer = input_.integer();
    context = wglCreateLayerContext(target.dc, layer);
    trace("wglCreateLayerContext %p %d -> %p", static_cast<void*>(target.dc), layer,
          static_cast<void*>(context));
  } else {
    context = wglCreateContext(target.dc);
    trace("wglCreateContext %p -> %p", static_cast<void*>(target.dc), static_cast<void*>(context));
  }
  // Sharing comes before the first use, since wglShareLists wants a target that has no display
  // lists of its own yet.
  if (input_.oneIn(2)) shareLists(anyContext(), context);
  makeCurrent(target.dc, context);
}

void Desktop::makeCurrent(HDC dc, HGLRC context) {
  const BOOL made = wglMakeCurrent(dc, context);
  trace("wglMakeCurrent %p %p -> %d", static_cast<void*>(dc), static_cast<void*>(context), made);
  // Pixel-store modes and the open list belong to a context, so sizes worked out from the previous
  // one's would be wrong.
  client_.refresh();
}

void Desktop::deleteContext(HGLRC& context) {
  if (!context) return;
  const BOOL deleted = wglDeleteContext(context);
  trace("wglDeleteContext %p -> %d", static_cast<void*>(context), deleted);
  // The slot is cleared on success alone, so a context that could not be deleted can be tried
  // again later.
  if (deleted) context = nullptr;
}

void Desktop::shareLists(HGLRC from, HGLRC to) {
  const BOOL shared = wglShareLists(from, to);
  trace("wglShareLists %p %p -> %d", static_cast<void*>(from), static_cast<void*>(to), shared);
}

void Desktop::copyContext(HGLRC from, HGLRC to, UINT mask) {
  const BOOL copied = wglCopyContext(from, to, mask);
  trace("wglCopyContext %p %p %#x -> %d", static_cast<void*>(from), static_cast<void*>(to), mask, copied);
}

void Desktop::swapBuffers(HDC dc) {
  const BOOL swapped = SwapBuffers(dc);
  trace("SwapBuffers %p -> %d", static_cast<void*>(dc), swapped);
}

void Desktop::moveToCopy(HGLRC& copy) {
  const HDC dc = wglGetCurrentDC();
  // wglCopyContext does not accept the current context as its destination. This also returns when
  // neither exists.
  if (copy == wglGetCurrentContext()) return;
  if (!copy) {
    copy = wglCreateContext(dc);
    trace("wglCreateContext %p -> %p", static_cast<void*>(dc), static_cast<void*>(copy));
  }
  if (input_.oneIn(2)) shareLists(wglGetCurrentContext(), copy);
  // Half of the copies take the whole state, the others a random set of valid attribute groups.
  // Drawing then goes on in the copy, where a piece of state that was copied badly can show.
  copyContext(wglGetCurrentContext(), copy,
              input_.oneIn(2) ? GL_ALL_ATTRIB_BITS : input_.word() & GL_ALL_ATTRIB_BITS);
  makeCurrent(dc, copy);
}

// Any plane, start and count, with the application's buffers of exactly the size that they call for.
void Desktop::useLayerPlane(HDC dc) {
  // Layer calls bypass issue(), which otherwise takes back the loans.
  client_.reclaim();
  const int layer = input_.oneIn(4) ? input_.integer() : input_.below(3);
  const auto colorsFor = [&](int count) -> COLORREF* {
    // A negative count asks for zero bytes, but reaches the entry point unchanged. 16384 colours
    // fill the largest buffer exactly; one more gives null, and the palette call is left out.
    const uint64_t bytes = uint64_t(std::max(count, 0)) * sizeof(COLORREF);
    return bytes > kLargestBuffer ? nullptr : static_cast<COLORREF*>(client_.lend(bytes));
  };
  // Start and count mostly lie within a palette of 256 entries, though their sum may run past its
  // end.
  const int first = input_.oneIn(4) ? input_.integer() : input_.below(256);
  const int count = input_.oneIn(4) ? input_.integer() : input_.below(257);

  switch (input_.below(4)) {
    case 0: {
      const int format = input_.oneIn(4) ? input_.integer() : GetPixelFormat(dc);
      const UINT bytes = input_.oneIn(2)   ? sizeof(LAYERPLANEDESCRIPTOR)
                         : input_.oneIn(8) ? input_.word()
                                           : input_.below(64);
      // The size is passed on even where the pointer is null, so the two need not agree.
      auto* descriptor = bytes > kLargestBuffer || input_.oneIn(16)
                             ? nullptr
                             : static_cast<LAYERPLANEDESCRIPTOR*>(client_.lend(bytes));
      const BOOL described =
          layerEntry<DescribeLayerPlane>("DrvDescribeLayerPlane")(dc, format, layer, bytes, descriptor);
      trace("wglDescribeLayerPlane %p %d %d %u %p -> %d", static_cast<void*>(dc), format, layer, bytes,
            static_cast<void*>(descriptor), described);
      break;
    }
    case 1: {
      COLORREF* colors = colorsFor(count);
      if (!colors) break;
      const bool setting = input_.oneIn(2);
      // The entry point reads the colours when setting, so they must be filled before. When
      // getting, it is the one that writes.
      if (setting) client_.fill(colors, std::max(count, 0) * sizeof(COLORREF), GL_UNSIGNED_INT);
      const int entries = setting ? layerEntry<SetLayerPaletteEntries>("DrvSetLayerPaletteEntries")(
                                        dc, layer, first, count, colors)
                                  : layerEntry<GetLayerPaletteEntries>("DrvGetLayerPaletteEntries")(
                                        dc, layer, first, count, colors);
      trace("wgl%sLayerPaletteEntries %p %d %d %d %p -> %d", setting ? "Set" : "Get", static_cast<void*>(dc),
            layer, first, count, static_cast<void*>(colors), entries);
      break;
    }
    case 2: {
      const BOOL realize = input_.oneIn(2);
      const BOOL realized = layerEntry<RealizeLayerPalette>("DrvRealizeLayerPalette")(dc, layer, realize);
      trace("wglRealizeLayerPalette %p %d %d -> %d", static_cast<void*>(dc), layer, realize, realized);
      break;
    }
    default: {
      // Everything but the main plane, the main plane alone, one random plane, any mix, or none.
      const UINT planes = input_.oneOf(
          {~UINT{WGL_SWAP_MAIN_PLANE}, UINT{WGL_SWAP_MAIN_PLANE}, 1u << input_.below(32), input_.word(), 0u});
      const BOOL swapped = layerEntry<SwapLayerBuffers>("DrvSwapLayerBuffers")(dc, planes);
      trace("wglSwapLayerBuffers %p %#x -> %d", static_cast<void*>(dc), planes, swapped);
    }
  }
}

void Desktop::planFailure() {
  using enum zelhost::Call;
  // Only DirectDraw's calls answer with a code of their own.
  constexpr zelhost::Call kDirectDrawCalls[] = {kCreateSurface, kLock, kUnlock, kBlt, kRestore, kGetClipList};
  constexpr zelhost::Call kSystemCalls[] = {kGlobalAlloc,   kGlobalAlloc,    kGlobalAlloc,  kVirtualAlloc,
                                            kGetClientRect, kClientToScreen, kSetWindowLong};
  constexpr int kDirectDraw = std::size(kDirectDrawCalls);
  // Of the 13 numbers, 0 to 5 are DirectDraw calls and 6 to 12 system calls: 7 picks
  // kSystemCalls[1], which is kGlobalAlloc. Its three entries make that allocation the likeliest
  // to fail.
  const int chosen = input_.below(kDirectDraw + std::size(kSystemCalls));
  const zelhost::Call call =
      chosen < kDirectDraw ? kDirectDrawCalls[chosen] : kSystemCalls[chosen - kDirectDraw];
  // Up to five calls go through before the failure, which lets it hit the middle of a longer
  // operation. A plan outlives this action, and the destructor drops what is left of it.
  zelhost::Failure failure = {.after = input_.below(6), .times = input_.oneOf({1, 1, 3, 20})};
  if (chosen < kDirectDraw) {
    failure.result = input_.oneOf<HRESULT>(
        {E_FAIL, DDERR_SURFACELOST, DDERR_SURFACEBUSY, DDERR_WASSTILLDRAWING, DDERR_OUTOFVIDEOMEMORY});
  }
  trace("fail %s after %d, %d times, with %#lx", zelhost::callName(call), failure.after, failure.times,
        static_cast<unsigned long>(failure.result));
  zelhost::failCall(call, failure);
}

void Desktop::moveWindow(HWND window) {
  // Position and size are drawn even if the flags make Windows ignore them, so the input is read
  // the same way for each set of flags.
  const int x = position(), y = position();
  const POINT area = size();
  const UINT flags = input_.oneOf<UINT>({0, SWP_NOSIZE, SWP_NOMOVE, SWP_NOSIZE | SWP_NOMOVE});
  const HWND after = input_.oneIn(4) ? HWND_BOTTOM : HWND_TOP;
  trace("SetWindowPos %p %s (%d, %d) %dx%d %#x", static_cast<void*>(window),
        after == HWND_TOP ? "top" : "bottom", x, y, int(area.x), int(area.y), flags);
  SetWindowPos(window, after, x, y, area.x, area.y, flags);
}

void Desktop::cover() {
  // One covering window serves the whole run. It is made on first need, then moved or sent to the
  // bottom, which hides and uncovers parts of the others.
  if (!cover_) cover_ = createPlainWindow({.width = 7, .height = 5, .x = 20, .y = 20});
  moveWindow(cover_);
}

HBITMAP Desktop::createBitmap() {
  const POINT area = size();
  // Windows may be empty, but a bitmap needs at least one pixel each way.
  const int width = std::max<int>(area.x, 1), height = std::max<int>(area.y, 1);
  const int depth = input_.oneOf({32, 24, 16, 15, 8});
  // A negative height makes the rows run from top to bottom.
  const int rows = input_.oneIn(2) ? -height : height;
  void* bits = nullptr;
  const HBITMAP bitmap = ::createBitmap(nullptr, width, rows, depth, &bits);
  trace("bitmap %p %dx%d, %d bits", static_cast<void*>(bitmap), width, rows, depth);
  return bitmap;
}

// Nothing tells the driver when a memory device context is given another bitmap, and the one before may be
// deleted at once, while a context is current on the device context.
void Desktop::changeBitmap(Target& target) {
  if (!target.isMemory()) return;
  const auto select = [&](HGDIOBJ object) {
    trace("select %p into DC %p", static_cast<void*>(object), static_cast<void*>(target.dc));
    SelectObject(target.dc, object);
  };
  const auto remove = [&](HBITMAP& bitmap) {
    trace("delete bitmap %p", static_cast<void*>(bitmap));
    DeleteObject(bitmap);
    bitmap = nullptr;
  };

  switch (input_.below(4)) {
    case 0: {
      const HBITMAP next = createBitmap();
      // Selecting the new bitmap takes the old one out of the DC, and not until then can that be
      // deleted. The old one becomes the spare in place of the previous spare, and half of the
      // time it is deleted right away.
      select(next);
      if (target.spare) remove(target.spare);
      target.spare = std::exchange(target.bitmap, next);
      if (input_.oneIn(2) && target.spare) remove(target.spare);
      break;
    }
    case 1:
      // Without a spare this leaves no bitmap of the application's, and the original is selected
      // instead. The next swap brings the first one back.
      std::swap(target.bitmap, target.spare);
      select(target.bitmap ? target.bitmap : target.original);
      break;
    case 2:
      // The DC falls back to its original bitmap, while the application's stays alive as the
      // spare.
      select(target.original);
      if (target.spare) remove(target.spare);
      target.spare = std::exchange(target.bitmap, nullptr);
      break;
    default:
      if (target.spare) remove(target.spare);
  }
  // Drawing at once makes the change matter before another action can undo it.
  drawPrimitive(client_);
}

// The mode comes back at once, since the driver stays loaded for the next run.
void Desktop::changeDisplayMode() {
  const zelhost::DisplayMode mode = zelhost::displayMode();
  const zelhost::DisplayMode other = {mode.width / 2, mode.height / 2, input_.oneOf({8, 15, 16, 24, 32})};
  trace("display mode %dx%dx%d", other.width, other.height, other.depth);
  zelhost::changeDisplayMode(other);
  drawPrimitive(client_);
  // Both drawing and presenting happen while the mode differs from the one in which the surfaces
  // were made.
  swapBuffers(wglGetCurrentDC());
  trace("display mode %dx%dx%d", mode.width, mode.height, mode.depth);
  zelhost::changeDisplayMode(mode);
}

void Desktop::act() {
  // Taken beforehand, since compilers evaluate arguments in different orders.
  Target& target = anyTarget();
  HGLRC& context = anyContext();
  const HGLRC handle = anyHandle();
  // Null if a memory DC is current, since no window belongs to it. The window calls below then
  // simply fail.
  const HWND current = WindowFromDC(wglGetCurrentDC());

  // The numbers run from 0 to 27, of which 27 has no case and swaps the current buffers.
  switch (input_.below(28)) {
    case 0: swapBuffers(target.dc); break;
    case 1: moveWindow(target.window); break;
    case 2:
    case 3:
    case 4: moveWindow(current); break;
    case 5:
    case 6: cover(); break;
    case 7: {
      const int how = input_.oneOf({SW_SHOW, SW_HIDE, SW_MINIMIZE, SW_RESTORE});
      trace("ShowWindow %p %d", static_cast<void*>(target.window), how);
      ShowWindow(target.window, how);
      break;
    }
    case 8:
    case 9:
      trace("lose every surface");
      zelhost::loseSurfaces();
      break;
    // A newly opened target gets a context at once, as nothing would draw into it otherwise.
    case 10: open(target); [[fallthrough]];
    case 11: startDrawing(target, context); break;
    case 12:
    case 13: makeCurrent(target.dc, handle); break;
    case 14: shareLists(handle, context); break;
    case 15: copyContext(handle, context, input_.word()); break;
    case 16:
    case 21: moveToCopy(context); break;
    case 17: input_.oneIn(2) ? close(target) : deleteContext(context); break;
    case 18: {
      // From 0 to 16128 bytes in steps of 256, little enough for surfaces of these sizes to run
      // short.
      const int bytes = input_.below(64) << 8;
      trace("limit video memory to %d bytes", bytes);
      zelhost::limitVideoMemory(bytes);
      break;
    }
    case 19:
      trace("WM_PALETTECHANGED to %p", static_cast<void*>(current));
      SendMessageA(current, WM_PALETTECHANGED, 0, 0);
      break;
    case 20:
      if (input_.oneIn(4)) changeDisplayMode();
      break;
    case 22:
    case 23: planFailure(); break;
    case 24: useLayerPlane(input_.oneIn(2) ? target.dc : wglGetCurrentDC()); break;
    case 25:
    case 26: {
      // Three times out of four the bitmap under the current context is changed, if its DC belongs
      // to a target. Otherwise it is one that may not be in use.
      const auto drawn = std::ranges::find(targets_, wglGetCurrentDC(), &Target::dc);
      changeBitmap(drawn != targets_.end() && !input_.oneIn(4) ? *drawn : target);
      break;
    }
    default: swapBuffers(wglGetCurrentDC());
  }

  // Without a context the rest of the run would reach nothing.
  if (!wglGetCurrentContext() && !input_.oneIn(8)) {
    makeCurrent(targets_[0].dc, contexts_[0]);
    // The first target may have lost its window, or its context may no longer fit. Opening it
    // again gives both a fresh start.
    if (!wglGetCurrentContext()) {
      open(targets_[0]);
      startDrawing(targets_[0], contexts_[0]);
    }
  }
}
