// The calls that all GDI objects share, and the two simple kinds: brushes and palettes.
#include "gdi/objects.h"

#include "gdi/device_context.h"
#include "kernel/restart.h"

using namespace zelhost;

// Keeps brushes, palettes, bitmaps and device contexts in one GdiTable, where handles are looked
// up, typed and removed. The stock bitmap and palette are answered for before any lookup, and
// deleting them succeeds without effect. Creating calls move a new object into the table, which
// gives back its handle.
void zelhost::discardGdiObjects() { theOne<GdiTable>().clear(); }

DWORD WINAPI GetObjectType(HGDIOBJ handle) {
  if (handle == kStockBitmap) return OBJ_BITMAP;
  if (handle == kStockPalette) return OBJ_PAL;
  const MachineLock lock;
  const GdiObject* object = theOne<GdiTable>().find(handle);
  return object ? object->type : failWith<DWORD>(ERROR_INVALID_HANDLE);
}

BOOL WINAPI DeleteObject(HGDIOBJ handle) {
  if (handle == kStockBitmap || handle == kStockPalette) return TRUE;
  const MachineLock lock;
  // DeleteDC frees the selected bitmap for other use and refuses window device contexts.
  if (findObject<DeviceContext>(handle)) return DeleteDC(static_cast<HDC>(handle));
  const Bitmap* bitmap = findObject<Bitmap>(handle);
  // A device context still refers to a selected bitmap by handle, so it must be deselected first.
  if (bitmap && bitmap->selected) return failWith(ERROR_BUSY);
  return theOne<GdiTable>().remove(handle) || failWith(ERROR_INVALID_HANDLE);
}

HBRUSH WINAPI CreateSolidBrush(COLORREF color) {
  const MachineLock lock;
  return static_cast<HBRUSH>(theOne<GdiTable>().add(std::make_unique<Brush>(color)));
}

HPALETTE WINAPI CreatePalette(const LOGPALETTE* description) {
  if (!description || description->palNumEntries == 0) return failWith<HPALETTE>(ERROR_INVALID_PARAMETER);
  const MachineLock lock;
  auto palette = std::make_unique<Palette>();
  // Entries keep their order, since RealizePalette copies them by position; their flags are
  // dropped.
  for (const PALETTEENTRY& entry : std::span(description->palPalEntry + 0, description->palNumEntries)) {
    palette->colors.push_back(RGB(entry.peRed, entry.peGreen, entry.peBlue));
  }
  return static_cast<HPALETTE>(theOne<GdiTable>().add(std::move(palette)));
}

// Nothing is ever batched.
BOOL WINAPI GdiFlush() { return TRUE; }
