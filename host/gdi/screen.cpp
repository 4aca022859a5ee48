// The screen's pixels and palette, and reading them for tests.
#include "gdi/screen.h"

#include "chip/display_driver.h"
#include "ddraw/video_memory.h"
#include "kernel/restart.h"
#include "user/region.h"

namespace zelhost {
namespace {

// Copies a rectangle of the emulated screen into a vector, row by row from the top, either as raw
// pixel values or as colours. Both public readers pass a conversion to this template, which takes
// the machine lock and gets its canvas from settledScreen. Points outside the screen yield 0, so
// the result keeps the rectangle's full size.
template <class Pixel, class Convert>
std::vector<Pixel> readScreen(const RECT& rect, Convert convert) {
  const MachineLock lock;
  const Canvas screen = settledScreen();
  std::vector<Pixel> pixels;
  pixels.reserve(widthOf(rect) * heightOf(rect));
  for (LONG y = rect.top; y < rect.bottom; ++y) {
    for (LONG x = rect.left; x < rect.right; ++x) {
      pixels.push_back(contains(screen.bounds, x, y) ? convert(screen, screen.read(x, y)) : 0);
    }
  }
  return pixels;
}

}  // namespace

Canvas settledScreen() {
  // Must run before the pixels are read, or drawing still queued would be missing from them.
  chip::runPendingPosts();
  const DisplayMode& mode = machine().screen;
  Canvas screen = {videoMemory().data(),
                   screenPitch() * mode.bytesPerPixel(),
                   {0, 0, mode.width, mode.height},
                   layoutOfDepth(mode.depth)};
  // Other depths hold their colour in the pixel itself.
  if (mode.depth == 8) screen.palette = systemPalette();
  return screen;
}

ColorTable& systemPalette() { return theOne<ColorTable>(); }

void resetSystemPalette() {
  // The position in the table is the pixel value, so the counter must start at 0 and follow the
  // table's order.
  for (uint32_t value = 0; COLORREF & color : systemPalette()) color = unpackColor(layoutOfDepth(8), value++);
}

std::vector<uint32_t> readScreenValues(const RECT& rect) {
  return readScreen<uint32_t>(rect, [](const Canvas&, uint32_t value) { return value; });
}

std::vector<COLORREF> readScreenColors(const RECT& rect) {
  return readScreen<COLORREF>(rect,
                              [](const Canvas& screen, uint32_t value) { return screen.colorOf(value); });
}

}  // namespace zelhost
