// DIB sections of 8, 16, 24 and 32 bits, stored in either row order.
#include "gdi/device_context.h"
#include "gdi/screen.h"

using namespace zelhost;

namespace {

// Creates DIB sections and reports their shape. CreateDIBSection checks the header, reads masks or
// colours from the caller's BITMAPINFO, allocates the pixels and hands the finished Bitmap to the
// GDI table. The sign of biHeight is kept in the stored header, and Bitmap::canvas uses it to
// present either row order from the top down. GetObjectA copies the stored description out.
constexpr int64_t kLargestBitmap = 512 << 20;
constexpr size_t kBitsAlignment = 4096;

bool isSupported(const BITMAPINFOHEADER& header) {
  const int bits = header.biBitCount;
  const bool masked = header.biCompression == BI_BITFIELDS && (bits == 16 || bits == 32);
  const bool plain = header.biCompression == BI_RGB && (bits == 8 || bits == 16 || bits == 24 || bits == 32);
  // A longer header is accepted, and a negative height means rows stored top first.
  return header.biSize >= sizeof header && header.biWidth > 0 && header.biHeight != 0 &&
         header.biPlanes == 1 && (masked || plain);
}

// Masks lie right after the basic header; a colour table lies after the whole of it.
template <class Entry>
Entry entryAt(const BITMAPINFO* info, size_t offset, size_t index) {
  Entry entry;
  // Copied bytewise, since an entry need not be aligned for its type.
  memcpy(&entry, reinterpret_cast<const std::byte*>(info) + offset + index * sizeof entry, sizeof entry);
  return entry;
}

PixelLayout readLayout(const BITMAPINFO* info) {
  const int bits = info->bmiHeader.biBitCount;
  // Without masks, 16 bits per pixel means five bits per channel, which layoutOfDepth knows as
  // depth 15.
  if (info->bmiHeader.biCompression == BI_RGB) return layoutOfDepth(bits == 16 ? 15 : bits);
  const auto mask = [=](size_t index) { return entryAt<uint32_t>(info, sizeof info->bmiHeader, index); };
  return {bits / 8, mask(0), mask(1), mask(2)};
}

ColorTable readColorTable(const BITMAPINFO* info, UINT usage) {
  const BITMAPINFOHEADER& header = info->bmiHeader;
  ColorTable colors = {};
  // Zero means a full table, and a larger count is cut to it. Entries beyond the count stay black.
  const size_t count = header.biClrUsed ? std::min<size_t>(header.biClrUsed, colors.size()) : colors.size();
  for (size_t i = 0; i < count; ++i) {
    if (usage == DIB_PAL_COLORS) {
      // The index is wrapped into the table, and the colour is copied now, so later palette
      // changes do not reach this bitmap.
      colors[i] = systemPalette()[entryAt<WORD>(info, header.biSize, i) % colors.size()];
    } else {
      const auto quad = entryAt<RGBQUAD>(info, header.biSize, i);
      colors[i] = RGB(quad.rgbRed, quad.rgbGreen, quad.rgbBlue);
    }
  }
  return colors;
}

bool allocateBits(Bitmap& bitmap, const BITMAPINFOHEADER& header) {
  // Rows are padded to 4 bytes: 5 pixels of 24 bits make 120 bits, (120 + 31) / 32 = 4 words, 16
  // bytes.
  const int64_t pitch = (int64_t{header.biWidth} * header.biBitCount + 31) / 32 * 4;
  // Widened first, because the lowest 32-bit height has no positive counterpart in 32 bits.
  const int64_t rows = std::abs(int64_t{header.biHeight});
  // Dividing avoids an overflow in pitch * rows. isSupported has ruled out zero rows.
  if (pitch > kLargestBitmap / rows) return false;
  void* bits = allocateBlock(pitch * rows, kBitsAlignment);
  if (!bits) return false;

  DIBSECTION& section = bitmap.section;
  section.dsBm = {
      0, header.biWidth, static_cast<LONG>(rows), static_cast<LONG>(pitch), 1, header.biBitCount, bits};
  section.dsBmih = header;
  section.dsBmih.biSizeImage = pitch * rows;
  return true;
}

}  // namespace

Canvas Bitmap::canvas() const {
  const BITMAP& shape = section.dsBm;
  Canvas view = {static_cast<std::byte*>(shape.bmBits),
                 shape.bmWidthBytes,
                 {0, 0, shape.bmWidth, shape.bmHeight},
                 layout};
  if (section.dsBmih.biHeight > 0) {
    // The last stored row is found with the pitch still positive, so this must precede the
    // negation. With 10 rows of 16 bytes, the top row starts at byte 144.
    view.topRow = view.address(0, shape.bmHeight - 1);
    view.pitch = -view.pitch;
  }
  if (layout.bytes == 1) view.palette = colors;
  return view;
}

HBITMAP WINAPI CreateDIBSection(HDC dc, const BITMAPINFO* info, UINT usage, void** bits, HANDLE section,
                                DWORD) {
  if (bits) *bits = nullptr;
  if (!info || !isSupported(info->bmiHeader) || section) return failWith<HBITMAP>(ERROR_INVALID_PARAMETER);
  const PixelLayout layout = readLayout(info);
  // unpackChannel and packChannel divide or shift by what the mask gives, so an empty mask must
  // not get through.
  if (!layout.redMask || !layout.greenMask || !layout.blueMask)
    return failWith<HBITMAP>(ERROR_INVALID_PARAMETER);

  const MachineLock lock;
  if (usage == DIB_PAL_COLORS && !findDc(dc)) return nullptr;
  auto bitmap = std::make_unique<Bitmap>();
  if (plannedToFail(Call::kCreateDIBSection) || !allocateBits(*bitmap, info->bmiHeader)) {
    return failWith<HBITMAP>(ERROR_NOT_ENOUGH_MEMORY);
  }
  bitmap->layout = layout;
  if (layout.bytes == 1) {
    bitmap->colors = readColorTable(info, usage);
  } else if (layout.bytes != 3) {
    std::ranges::copy(std::array{layout.redMask, layout.greenMask, layout.blueMask},
                      bitmap->section.dsBitfields);
  }
  // Read before the move below, which leaves `bitmap` null.
  if (bits) *bits = bitmap->section.dsBm.bmBits;
  return static_cast<HBITMAP>(theOne<GdiTable>().add(std::move(bitmap)));
}

int WINAPI GetObjectA(HANDLE handle, int size, LPVOID description) {
  const MachineLock lock;
  const Bitmap* bitmap = findObject<Bitmap>(handle);
  // The stock bitmap is no Bitmap in the table, so it is let through here and described by
  // kStockShape.
  if (plannedToFail(Call::kGetObject) || (!bitmap && handle != kStockBitmap))
    return failWith(ERROR_INVALID_HANDLE);
  if (!description) return sizeof(BITMAP);
  if (size < static_cast<int>(sizeof(BITMAP))) return failWith(ERROR_INSUFFICIENT_BUFFER);

  constexpr BITMAP kStockShape = {0, 1, 1, 2, 1, 1, nullptr};
  // A buffer too small for a DIBSECTION still gets the plain BITMAP.
  if (bitmap && size >= static_cast<int>(sizeof(DIBSECTION))) {
    *static_cast<DIBSECTION*>(description) = bitmap->section;
    return sizeof(DIBSECTION);
  }
  *static_cast<BITMAP*>(description) = bitmap ? bitmap->section.dsBm : kStockShape;
  return sizeof(BITMAP);
}
