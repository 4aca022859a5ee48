// GDI's objects, which share one table of handles. Everything here needs the machine lock.
#pragma once

#include <array>
#include <cstdlib>

#include "gdi/canvas.h"
#include "kernel/handle_table.h"
#include "kernel/machine.h"

namespace zelhost {

using ColorTable = std::array<COLORREF, 256>;

struct GdiObject {
  GdiObject(DWORD objectType, std::string_view kind) : type(objectType), entry(kind) {}
  virtual ~GdiObject() = default;

  const DWORD type;
  LedgerEntry entry;
};

struct Brush : GdiObject {
  explicit Brush(COLORREF brushColor) : GdiObject(OBJ_BRUSH, "brush"), color(brushColor) {}

  const COLORREF color;
};

struct Palette : GdiObject {
  Palette() : GdiObject(OBJ_PAL, "palette") {}

  std::vector<COLORREF> colors;
};

struct Bitmap : GdiObject {
  Bitmap() : GdiObject(OBJ_BITMAP, "bitmap") {}
  ~Bitmap() override { freeBlock(section.dsBm.bmBits); }

  Canvas canvas() const;

  DIBSECTION section = {};
  PixelLayout layout = {};
  ColorTable colors = {};
  bool selected = false;
};

// What every new device context holds. The bitmap is one pixel, and gives no address for it.
inline const auto kStockBitmap = reinterpret_cast<HBITMAP>(0x30004);
inline const auto kStockPalette = reinterpret_cast<HPALETTE>(0x30008);

using GdiTable = HandleTable<GdiObject, 0x40000>;

// Null unless the handle names a live object of that type.
template <class Object>
Object* findObject(HGDIOBJ handle) {
  return dynamic_cast<Object*>(theOne<GdiTable>().find(handle));
}

}  // namespace zelhost
