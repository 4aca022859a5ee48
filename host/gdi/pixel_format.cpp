// The pixel formats on offer, and choosing among them. Windows draw in the screen's colours; bitmaps have
// formats of every depth, whatever the screen's.
#include <bit>
#include <tuple>

#include "gdi/device_context.h"

using namespace zelhost;

namespace {

using Format = PIXELFORMATDESCRIPTOR;
// These structures cross the API by byte size, so unexpected padding must stop the build. Eight
// leading bytes, 20 single-byte fields and three DWORDs make 40; the layer descriptor ends in one
// COLORREF instead, which makes 32.
static_assert(sizeof(Format) == 40 && sizeof(LAYERPLANEDESCRIPTOR) == 32);

// Isolates the target bits for mismatch; formatsOnOffer gives each entry exactly one of the two.
constexpr DWORD kTargetFlags = PFD_DRAW_TO_WINDOW | PFD_DRAW_TO_BITMAP;
constexpr BYTE kAccumChannelBits = 16;

// The popcount is the channel's width and the trailing zeros are its shift: mask 0x7E0 gives 6
// bits at shift 5.
void describeChannel(uint32_t mask, BYTE& bits, BYTE& shift) {
  bits = std::popcount(mask);
  // countr_zero of 0 would be 32, so an absent channel is given shift 0.
  shift = mask ? std::countr_zero(mask) : 0;
}

// Fields not set here stay zero, which means RGBA pixels, no alpha and no accumulation, depth or
// stencil buffer until the callers below add them.
Format plainFormat(DWORD flags, int colorBits, const PixelLayout& layout) {
  Format format = {};
  format.nSize = sizeof format;
  format.nVersion = 1;
  format.dwFlags = PFD_SUPPORT_OPENGL | flags;
  format.cColorBits = colorBits;
  describeChannel(layout.redMask, format.cRedBits, format.cRedShift);
  describeChannel(layout.greenMask, format.cGreenBits, format.cGreenShift);
  describeChannel(layout.blueMask, format.cBlueBits, format.cBlueShift);
  return format;
}

// Takes the format by value, so the caller's copy keeps its empty buffers for the next call. An
// RGBA format yields 2 * 2 * 4 = 16 entries, a colour-index one 8.
void addWithEveryBuffer(std::vector<Format>& formats, Format format) {
  for (const BYTE accum : {BYTE{0}, kAccumChannelBits}) {
    // Colour-index formats get no accumulation buffer, so they stop after the zero pass.
    if (accum && format.iPixelType == PFD_TYPE_COLORINDEX) break;
    format.cAccumRedBits = format.cAccumGreenBits = format.cAccumBlueBits = format.cAccumAlphaBits = accum;
    format.cAccumBits = 4 * accum;
    for (const BYTE stencil : {0, 8}) {
      for (const BYTE depth : {0, 16, 24, 32}) {
        format.cStencilBits = stencil;
        format.cDepthBits = depth;
        formats.push_back(format);
      }
    }
  }
}

// A one-byte layout adds 16 RGBA and 8 colour-index entries; a four-byte layout with spare bits
// adds 16 without alpha, then 16 with it.
void addWithEveryPixelType(std::vector<Format>& formats, DWORD flags, int colorBits,
                           const PixelLayout& layout) {
  Format format = plainFormat(flags, colorBits, layout);
  // Set before any entry is added, so the colour-index entries made from the same descriptor carry
  // the flag too.
  if (layout.bytes == 1 && (flags & PFD_DRAW_TO_WINDOW)) format.dwFlags |= PFD_NEED_PALETTE;
  addWithEveryBuffer(formats, format);
  // A spare byte is offered as alpha, but not the one spare bit of a 5-5-5 pixel, which drawing never keeps.
  if (layout.bytes == 4 && layout.spareMask()) {
    describeChannel(layout.spareMask(), format.cAlphaBits, format.cAlphaShift);
    addWithEveryBuffer(formats, format);
  }
  if (layout.bytes == 1) {
    format.iPixelType = PFD_TYPE_COLORINDEX;
    addWithEveryBuffer(formats, format);
  }
}

// Format n is element n - 1.
const std::vector<Format>& formatsOnOffer() {
  const int screenDepth = machine().screen.depth;
  // One list is built per screen depth and then kept. Map elements do not move when another depth
  // is added, so references to a list, and findFormat's pointers into it, stay valid.
  std::vector<Format>& formats = theOne<std::map<int, std::vector<Format>>>()[screenDepth];
  if (!formats.empty()) return formats;

  // The order of these loops fixes the format numbers that programs hold. Window formats come
  // first, and offer either GDI drawing or double buffering, not both.
  for (const DWORD buffering : {PFD_SUPPORT_GDI, PFD_DOUBLEBUFFER | PFD_SWAP_COPY}) {
    addWithEveryPixelType(formats, PFD_DRAW_TO_WINDOW | buffering, screenDepth, layoutOfDepth(screenDepth));
  }
  for (const int depth : {32, 24, 15, 16, 8}) {
    const PixelLayout layout = layoutOfDepth(depth);
    // Bitmap formats count whole bytes, so a two-byte pixel has 16 colour bits even at depth 15;
    // window formats give the screen depth itself.
    addWithEveryPixelType(formats, PFD_DRAW_TO_BITMAP | PFD_SUPPORT_GDI, 8 * layout.bytes, layout);
  }
  return formats;
}

const Format* findFormat(int index) {
  const std::vector<Format>& formats = formatsOnOffer();
  if (index < 1 || index > std::ssize(formats)) return failWith<const Format*>(ERROR_INVALID_PARAMETER);
  return &formats[index - 1];
}

DWORD targetFlagOf(const DeviceContext& dc) { return dc.window ? PFD_DRAW_TO_WINDOW : PFD_DRAW_TO_BITMAP; }

bool fitsBitmap(const Format& format, const Bitmap* bitmap) {
  // Green width separates 5-5-5 from 5-6-5 pixels, which both fill 16 bits.
  return bitmap && format.cColorBits == 8 * bitmap->layout.bytes &&
         format.cGreenBits == std::popcount(bitmap->layout.greenMask);
}

// Lower is better, and earlier members weigh more.
auto mismatch(const Format& format, const Format& wanted, const DeviceContext& dc) {
  int missing = 0, tooSmall = 0, distance = 0;
  const auto compare = [&](BYTE Format::*bits) {
    // With 24 depth bits wanted, a 16-bit format scores missing 0, tooSmall 1, distance 8, and a
    // 32-bit one 0, 0, 8, so the larger wins. An unwanted buffer adds to distance alone.
    missing += wanted.*bits > 0 && format.*bits == 0;
    tooSmall += wanted.*bits > format.*bits;
    distance += std::abs(wanted.*bits - format.*bits);
  };
  for (const auto bits : {&Format::cAlphaBits, &Format::cAccumBits, &Format::cStencilBits}) compare(bits);
  if (!(wanted.dwFlags & PFD_DEPTH_DONTCARE)) compare(&Format::cDepthBits);

  const DWORD differing = format.dwFlags ^ wanted.dwFlags;
  // Tuples compare member by member and false sorts before true, so a format for the wrong target
  // loses whatever its buffers. Without a bitmap, the fitsBitmap member is equal for all formats
  // and decides nothing.
  return std::tuple((format.dwFlags & kTargetFlags) != targetFlagOf(dc),
                    format.iPixelType != wanted.iPixelType,
                    (differing & PFD_DOUBLEBUFFER) && !(wanted.dwFlags & PFD_DOUBLEBUFFER_DONTCARE),
                    format.cColorBits != wanted.cColorBits,
                    !fitsBitmap(format, findObject<Bitmap>(dc.bitmap)), missing, tooSmall, distance);
}

}  // namespace

int WINAPI ChoosePixelFormat(HDC handle, const PIXELFORMATDESCRIPTOR* wanted) {
  const MachineLock lock;
  const DeviceContext* dc = findDc(handle);
  if (!dc) return 0;
  if (!wanted) return failWith(ERROR_INVALID_PARAMETER);
  const std::vector<Format>& formats = formatsOnOffer();
  std::vector<decltype(mismatch(*wanted, *wanted, *dc))> scores;
  for (const Format& format : formats) scores.push_back(mismatch(format, *wanted, *dc));
  // min_element returns the first of equal scores, so ties go to the lowest number. The + 1 turns
  // the position into a format number, leaving 0 for failure.
  return std::ranges::min_element(scores) - scores.begin() + 1;
}

// Success returns the number of formats, not the index. With a null description the index is not
// checked, so a program can ask for the count alone.
int WINAPI DescribePixelFormat(HDC handle, int index, UINT size, LPPIXELFORMATDESCRIPTOR description) {
  const MachineLock lock;
  if (!findDc(handle)) return 0;
  if (plannedToFail(Call::kDescribePixelFormat)) return failWith(ERROR_GEN_FAILURE);
  if (description) {
    const Format* format = findFormat(index);
    if (!format) return 0;
    // A smaller buffer receives just the leading bytes, and a larger size copies no more than the
    // 40 that exist.
    memcpy(description, format, std::min<size_t>(size, sizeof *format));
  }
  return formatsOnOffer().size();
}

BOOL WINAPI SetPixelFormat(HDC handle, int index, const PIXELFORMATDESCRIPTOR*) {
  const MachineLock lock;
  DeviceContext* dc = findDc(handle);
  const Format* format = dc ? findFormat(index) : nullptr;
  if (!format) return FALSE;

  // A format, once set, stays.
  int& current = dc->pixelFormat();
  // Zero means no format is set yet, as numbers start at 1. Setting the same number again
  // succeeds; a different one fails, as does a format for the other kind of target.
  if (!(format->dwFlags & targetFlagOf(*dc)) || (current != 0 && current != index)) {
    return failWith(ERROR_INVALID_PIXEL_FORMAT);
  }
  current = index;
  return TRUE;
}

int WINAPI GetPixelFormat(HDC handle) {
  const MachineLock lock;
  DeviceContext* dc = findDc(handle);
  if (!dc) return 0;
  return dc->pixelFormat() ? dc->pixelFormat() : failWith(ERROR_INVALID_PIXEL_FORMAT);
}
