// Getting and giving back device contexts, selecting into them, and the little that is drawn through them.
#include "gdi/device_context.h"

#include <utility>

#include "chip/display_driver.h"
#include "gdi/screen.h"
#include "user/window.h"

using namespace zelhost;

namespace {

// The pixels that a device context reaches.
struct Target {
  Canvas canvas;
  POINT corner;  // Of the device context's coordinates, on the canvas.
  // In canvas coordinates, unlike the points that callers pass in.
  Region clip;
};

std::optional<Target> targetOf(HDC handle) {
  const DeviceContext* dc = findDc(handle);
  if (!dc) return std::nullopt;
  if (dc->window) {
    // Not tested for null, because a device context's window is always live; deleteWindowDcs is
    // there to keep that true.
    const Window& window = *findWindow(dc->window);
    const RECT& place = window.screenRect;
    // A child is limited to its visible region, a window without a parent to its whole rectangle.
    // For a window at (100, 50), point (3, 4) is screen pixel (103, 54).
    return Target{settledScreen(), {place.left, place.top}, window.parent ? window.visible : Region{place}};
  }
  const Bitmap* bitmap = findObject<Bitmap>(dc->bitmap);
  // The stock bitmap is not found here, so a memory device context that still holds it has no
  // target.
  if (!bitmap) return std::nullopt;
  return Target{bitmap->canvas(), {}, {bitmap->canvas().bounds}};
}

void markSelected(HBITMAP handle, bool selected) {
  // The stock bitmap has no such mark, so it may be selected into many device contexts at once.
  if (Bitmap* bitmap = findObject<Bitmap>(handle)) bitmap->selected = selected;
}

// The number of entries that went into the system palette.
UINT loadSystemPalette(HDC handle) {
  const MachineLock lock;
  const DeviceContext* dc = findDc(handle);
  if (!dc) return GDI_ERROR;
  const Palette* palette = findObject<Palette>(dc->palette);
  // The stock palette, memory device contexts and screens of other depths load nothing, which is
  // no error.
  if (!palette || !dc->window || machine().screen.depth != 8) return 0;
  const size_t count = std::min(palette->colors.size(), systemPalette().size());
  // System entries beyond `count` keep their colours.
  std::copy_n(palette->colors.begin(), count, systemPalette().begin());
  return count;
}

}  // namespace

namespace zelhost {

int& DeviceContext::pixelFormat() { return window ? findWindow(window)->pixelFormat : bitmapFormat; }

DeviceContext* findDc(HDC handle) {
  DeviceContext* dc = findObject<DeviceContext>(handle);
  return dc ? dc : failWith<DeviceContext*>(ERROR_INVALID_HANDLE);
}

HDC createWindowDc(HWND window) {
  return static_cast<HDC>(theOne<GdiTable>().add(std::make_unique<DeviceContext>(window)));
}

void deleteWindowDcs(HWND window) {
  for (void* handle : theOne<GdiTable>().handles()) {
    const DeviceContext* dc = findObject<DeviceContext>(handle);
    // Private and ordinary device contexts go alike, so no handle is left that leads to a dead
    // window.
    if (dc && dc->window == window) theOne<GdiTable>().remove(handle);
  }
}

}  // namespace zelhost

HDC WINAPI GetDC(HWND handle) {
  const MachineLock lock;
  // A null handle means the desktop.
  const Window* window = handle ? findWindow(handle) : &desktop();
  if (!window) return nullptr;
  if (plannedToFail(Call::kGetDC)) return failWith<HDC>(ERROR_NOT_ENOUGH_MEMORY);
  // A private device context is handed out again each time; otherwise each call makes a new one,
  // which ReleaseDC removes.
  return window->privateDc ? window->privateDc : createWindowDc(window->handle);
}

int WINAPI ReleaseDC(HWND, HDC handle) {
  const MachineLock lock;
  const DeviceContext* dc = findDc(handle);
  if (!dc || !dc->window) return FALSE;
  // Releasing a private device context succeeds but leaves it in the table, because the test stops
  // before the removal. The window argument is ignored.
  return findWindow(dc->window)->privateDc == handle || theOne<GdiTable>().remove(handle);
}

HWND WINAPI WindowFromDC(HDC handle) {
  const MachineLock lock;
  // Uses findObject rather than findDc, so this lookup does not set the last error through findDc.
  const DeviceContext* dc = findObject<DeviceContext>(handle);
  return dc ? dc->window : nullptr;
}

HDC WINAPI CreateCompatibleDC(HDC model) {
  const MachineLock lock;
  if (model && !findDc(model)) return nullptr;
  if (plannedToFail(Call::kCreateCompatibleDC)) return failWith<HDC>(ERROR_NOT_ENOUGH_MEMORY);
  return static_cast<HDC>(theOne<GdiTable>().add(std::make_unique<DeviceContext>(nullptr)));
}

BOOL WINAPI DeleteDC(HDC handle) {
  const MachineLock lock;
  const DeviceContext* dc = findDc(handle);
  // Window device contexts are given back through ReleaseDC instead.
  if (!dc || dc->window) return FALSE;
  // Clears the mark, or the bitmap could never be selected or deleted afterwards.
  markSelected(dc->bitmap, false);
  return theOne<GdiTable>().remove(handle);
}

// Only bitmaps are selected, each into one memory device context at a time.
HGDIOBJ WINAPI SelectObject(HDC handle, HGDIOBJ object) {
  const MachineLock lock;
  DeviceContext* dc = findDc(handle);
  if (!dc || dc->window) return nullptr;
  // Must precede the test below, which would refuse the current bitmap as already selected.
  if (object == dc->bitmap) return object;
  const Bitmap* bitmap = findObject<Bitmap>(object);
  // A known bitmap must be free; an unknown handle passes only if it is the stock bitmap.
  if (bitmap ? bitmap->selected : object != kStockBitmap) return failWith<HGDIOBJ>(ERROR_INVALID_HANDLE);

  markSelected(dc->bitmap, false);
  markSelected(static_cast<HBITMAP>(object), true);
  // The caller gets the previous bitmap, to select it back later.
  return std::exchange(dc->bitmap, static_cast<HBITMAP>(object));
}

HGDIOBJ WINAPI GetCurrentObject(HDC handle, UINT type) {
  const MachineLock lock;
  const DeviceContext* dc = findDc(handle);
  if (!dc) return nullptr;
  if (type == OBJ_BITMAP) return dc->bitmap;
  return type == OBJ_PAL ? dc->palette : failWith<HGDIOBJ>(ERROR_INVALID_PARAMETER);
}

HPALETTE WINAPI SelectPalette(HDC handle, HPALETTE palette, BOOL) {
  const MachineLock lock;
  DeviceContext* dc = findDc(handle);
  // GetObjectType accepts the stock palette too, so the previous palette can be put back. It may
  // take the machine lock again, which therefore has to nest.
  return dc && GetObjectType(palette) == OBJ_PAL ? std::exchange(dc->palette, palette) : nullptr;
}

UINT WINAPI RealizePalette(HDC handle) {
  // The machine lock taken inside is given up on return, so this function does not hold it while
  // broadcasting.
  const UINT count = loadSystemPalette(handle);
  // Nothing is announced if no entry was loaded.
  if (count != 0 && count != GDI_ERROR)
    broadcast(WM_PALETTECHANGED, reinterpret_cast<WPARAM>(WindowFromDC(handle)), 0);
  return count;
}

COLORREF WINAPI GetPixel(HDC handle, int x, int y) {
  const MachineLock lock;
  const std::optional<Target> target = targetOf(handle);
  if (!target) return CLR_INVALID;
  const auto& [canvas, corner, clip] = *target;
  for (const RECT& rect : clip) {
    // The clip is shifted back into the device context's coordinates: with the corner at (100,
    // 50), a part starting at (100, 50) starts at (0, 0).
    if (contains(moved(rect, -corner.x, -corner.y), x, y))
      return canvas.colorOf(canvas.read(corner.x + x, corner.y + y));
  }
  return CLR_INVALID;
}

int WINAPI FillRect(HDC handle, const RECT* rect, HBRUSH brushHandle) {
  const MachineLock lock;
  const std::optional<Target> target = targetOf(handle);
  const Brush* brush = findObject<Brush>(brushHandle);
  if (!target || !brush) return failWith(ERROR_INVALID_HANDLE);
  const auto& [canvas, corner, clip] = *target;
  // Here the rectangle moves to the canvas instead, and clipping keeps the fill within bounds that
  // Canvas::fill does not check.
  for (const RECT& part : intersection(clip, moved(*rect, corner.x, corner.y))) {
    canvas.fill(part, canvas.valueOf(brush->color));
  }
  return TRUE;
}

int WINAPI ExtEscape(HDC handle, int escape, int inputSize, LPCSTR input, int outputSize, LPSTR output) {
  constexpr int kNotImplemented = 0, kError = -1;
  const MachineLock lock;
  const DeviceContext* dc = findDc(handle);
  if (!dc || inputSize < 0 || outputSize < 0 || plannedToFail(Call::kExtEscape)) return kError;
  if (!dc->window) return kNotImplemented;
  // A null pointer yields an empty span, whatever size came with it.
  return chip::escape(escape, std::as_bytes(std::span(input, input ? inputSize : 0)),
                      std::as_writable_bytes(std::span(output, output ? outputSize : 0)));
}
