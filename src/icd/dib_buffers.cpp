// Bitmap drawables. None of their buffers needs a lock or offers a fill, and they are never swapped.

#include "icd/dib_buffers.h"

#include <array>
#include <cstdio>
#include <cstring>

#include "base/checked_size.h"
#include "icd/buffer_set.h"
#include "icd/drawable.h"
#include "icd/log.h"
#include "icd/memory.h"
#include "icd/memory_buffer.h"

static_assert(sizeof(DIBSECTION) == 84);

namespace {

constexpr int kRowAlignment = 16;
constexpr int kPaletteSize = 256;

// A managed DIB's bufferPrivate.
struct ManagedDib {
  HBITMAP section;
  HDC dc;
  HGDIOBJ displaced;  // What the device context held before the section.
};

struct DibInfo {
  BITMAPINFOHEADER header;
  union {
    WORD paletteIndices[kPaletteSize];
    DWORD masks[3];
  };
  UINT usage;
};

struct DeletionMessages {
  const char* section;
  const char* dc;
};

void deleteDib(ManagedDib* dib, const DeletionMessages& failed) {
  if (dib->dc) SelectObject(dib->dc, dib->displaced);
  if (dib->section && !DeleteObject(dib->section)) __wglError(failed.section);
  if (dib->dc && !DeleteDC(dib->dc)) __wglError(failed.dc);
  *dib = {};
}

// The contents are no colours, but the system wants to be told how to read them as such.
void describeColors(DibInfo* info, const GlContextModes* modes) {
  constexpr DWORD kMasks565[] = {0xF800, 0x07E0, 0x001F};
  info->usage = DIB_RGB_COLORS;
  info->header.biCompression = BI_RGB;

  if (info->header.biBitCount == 8) {
    info->usage = DIB_PAL_COLORS;
    for (int index = 0; index < kPaletteSize; ++index) info->paletteIndices[index] = index;
  } else if (info->header.biBitCount == 16) {
    const bool masksFit = modes->rgbMode && bytesFor(modes->rgbBits) == 2;
    info->header.biCompression = BI_BITFIELDS;
    info->header.biSizeImage = info->header.biWidth * sizeof(WORD) * -info->header.biHeight;
    info->masks[0] = masksFit ? modes->redMask : kMasks565[0];
    info->masks[1] = masksFit ? modes->greenMask : kMasks565[1];
    info->masks[2] = masksFit ? modes->blueMask : kMasks565[2];
  }
}

// Top-down, with a row to spare.
HBITMAP createSection(const GlDrawableBuffer* buffer, const GlDrawablePrivate* view, int stride, int height,
                      void** pixels) {
  if (!(CheckedSize(stride) * (height + 1)).valid()) return nullptr;

  DibInfo info = {};
  info.header.biSize = sizeof info.header;
  info.header.biWidth = stride != 0 ? stride / buffer->elementSize : 1;
  info.header.biHeight = -(height + 1);
  info.header.biPlanes = 1;
  info.header.biBitCount = 8 * buffer->elementSize;
  describeColors(&info, view->modes);
  return CreateDIBSection(view->owner->hdc, reinterpret_cast<const BITMAPINFO*>(&info), info.usage, pixels,
                          nullptr, 0);
}

void reportCreationFailure(const void* pixels) {
  char text[80];
  std::snprintf(text, sizeof text, "DIB: Update: CreateDIBSection failed: 0x%x 0x%x",
                static_cast<unsigned>(GetLastError()), reinterpret_cast<unsigned>(pixels));
  __wglError(text);
}

GlBufferUpdate Update(GlDrawableBuffer* buffer, GLint, GLint, GLint width, GLint height,
                      GlDrawablePrivate* view, GLuint) {
  if (!buffer->bufferPrivate) buffer->bufferPrivate = allocateRecord<ManagedDib>();
  auto* dib = static_cast<ManagedDib*>(buffer->bufferPrivate);
  if (!dib) return kBufferUpdateFailed;

  deleteDib(dib, {"DIB: Update: DeleteObject failed", "DIB: Update: DeleteDC failed"});
  discardDrawing(buffer);

  const int stride = roundUp(width * buffer->elementSize, kRowAlignment);
  void* pixels = nullptr;
  dib->section = createSection(buffer, view, stride, height, &pixels);
  if (!dib->section) {
    reportCreationFailure(pixels);
    return kBufferUpdateFailed;
  }
  dib->dc = CreateCompatibleDC(view->owner->hdc);
  if (dib->dc) dib->displaced = SelectObject(dib->dc, dib->section);

  buffer->width = width;
  buffer->height = height;
  setRows(buffer, reinterpret_cast<uintptr_t>(pixels), stride);
  return kBufferUpdated;
}

void Free(GlDrawableBuffer* buffer, GlDrawablePrivate*) {
  auto* dib = static_cast<ManagedDib*>(buffer->bufferPrivate);
  if (!dib) return;
  deleteDib(dib, {"DIB: Free: DeleteObject failed", "DIB: Free: DeleteDC failed"});
  __wglFree(dib);
  buffer->bufferPrivate = nullptr;
}

void __wglInitDIB(GlDrawableBuffer* buffer, GlDrawablePrivate* view, int elementBits) {
  resetBuffer(buffer, view, elementBits);
  buffer->update = Update;
  buffer->free = Free;
}

// The application's bitmap has the size that it has. Another one that is selected is followed at the next
// lock, and the other buffers are then updated to its size.
GlBufferUpdate UpdateUnmanaged(GlDrawableBuffer*, GLint, GLint, GLint, GLint, GlDrawablePrivate*, GLuint) {
  return kBufferUpdated;
}

// Makes the front buffer that bitmap, unless the visual does not match it.
bool bindBitmap(GlDrawableBuffer* buffer, GlDrawablePrivate* view, const DIBSECTION& bitmap) {
  if (!bitmapMatches(*view->modes, bitmap)) return false;
  WglDrawablePrivate* drawable = view->owner;
  resetBuffer(buffer, view, bitmap.dsBm.bmBitsPixel);
  buffer->update = UpdateUnmanaged;
  drawable->width = buffer->width = bitmap.dsBm.bmWidth;
  drawable->height = buffer->height = bitmap.dsBm.bmHeight;
  setRows(buffer, reinterpret_cast<uintptr_t>(bitmap.dsBm.bmBits),
          roundUp(bitmap.dsBm.bmWidthBytes, sizeof(DWORD)));
  view->topDown = bitmap.dsBmih.biHeight < 0;
  return true;
}

bool __wglInitUnmanagedDIB(GlDrawableBuffer* buffer, GlDrawablePrivate* view) {
  WglDrawablePrivate* drawable = view->owner;
  if (readSelectedBitmap(drawable->hdc, &drawable->bitmap)) return bindBitmap(buffer, view, drawable->bitmap);
  drawable->bitmap = {};
  return false;
}

// Nothing can cover a bitmap.
void __wglDIBUpdateClipList(GlDrawablePrivate* view) {
  const DrawableGuard guard(view->mutex);
  view->clipRects[0] = view->owner->coreClipRect;
}

}  // namespace

SelectionFault describeSelectedBitmap(HDC hdc, DIBSECTION* bitmap) {
  HGDIOBJ selected = GetCurrentObject(hdc, OBJ_BITMAP);
  if (!selected) return SelectionFault::kNoBitmap;
  if (GetObjectA(selected, sizeof *bitmap, bitmap) != sizeof *bitmap || !bitmap->dsBm.bmBits) {
    return SelectionFault::kNoPixels;
  }
  return SelectionFault::kNone;
}

bool readSelectedBitmap(HDC hdc, DIBSECTION* bitmap) {
  switch (describeSelectedBitmap(hdc, bitmap)) {
    case SelectionFault::kNone: return true;
    case SelectionFault::kNoBitmap: __wglError("__wglInitUnmanagedDIB: GetCurrentObject failed"); break;
    case SelectionFault::kNoPixels: __wglError("__wglInitUnmanagedDIB: GetObject failed"); break;
  }
  return false;
}

bool bitmapMatches(const GlContextModes& modes, const DIBSECTION& bitmap) {
  const int bits = bitmap.dsBm.bmBitsPixel;
  if (bits != 8 * bytesFor(modes.rgbBits)) return false;
  // An 8-bit bitmap's colours are in its colour table.
  if (!modes.rgbMode || bits == 8) return true;

  // Without bit fields, a 16-bit DIB is 5-5-5, and the others are 8-8-8 with red on top.
  using Masks = std::array<DWORD, 3>;
  constexpr Masks kMasks555 = {0x7C00, 0x03E0, 0x001F};
  constexpr Masks kMasks888 = {0xFF0000, 0x00FF00, 0x0000FF};
  const Masks fields = {bitmap.dsBitfields[0], bitmap.dsBitfields[1], bitmap.dsBitfields[2]};
  const Masks& masks = bitmap.dsBmih.biCompression == BI_BITFIELDS ? fields
                       : bits == 16                                ? kMasks555
                                                                   : kMasks888;
  return masks == Masks{modes.redMask, modes.greenMask, modes.blueMask};
}

bool followSelectedBitmap(WglDrawablePrivate* drawable) {
  // Whatever cannot be read is nothing, and stays nothing until something else is selected. Any two
  // bitmaps with the same description are the same pixels.
  // None of it is reported, since selecting the DC's own bitmap back is how a program lets go of its own.
  DIBSECTION selected = {};
  const bool readable = describeSelectedBitmap(drawable->hdc, &selected) == SelectionFault::kNone;
  if (!readable) selected = {};
  if (std::memcmp(&selected, &drawable->bitmap, sizeof selected) == 0) return false;

  GlDrawablePrivate* view = &drawable->view;
  const GlDrawableBuffer before = view->front;
  const bool wasTopDown = view->topDown;
  drawable->bitmap = selected;
  if (!readable || !bindBitmap(&view->front, view, selected)) {
    discardDrawing(&view->front);
    view->front.width = view->front.height = 0;
    drawable->width = drawable->height = 0;
  }

  const GlDrawableBuffer& now = view->front;
  const bool changed = now.base != before.base || now.width != before.width || now.height != before.height ||
                       view->topDown != wasTopDown;
  if (changed) drawable->buffersValid = false;
  return changed;
}

bool __wglDIBInitDrawable(WglDrawablePrivate* drawable, const GlContextModes* modes) {
  GlDrawablePrivate* view = &drawable->view;
  view->alignX = view->alignY = 1;
  view->updateClipList = __wglDIBUpdateClipList;

  if (modes->haveAccum) __wglInitMem(&view->accum, view, kAccumElementBits);
  if (modes->haveDepth) __wglInitDIB(&view->depth, view, modes->depthBits);
  if (modes->haveStencil) __wglInitDIB(&view->stencil, view, modes->stencilBits);
  return __wglInitUnmanagedDIB(&view->front, view);
}
