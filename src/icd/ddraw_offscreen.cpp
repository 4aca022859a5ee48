// A window's back, depth and stencil buffers: offscreen surfaces, which become plain memory when
// DirectDraw has no room for them and try again at every update.
//
// Every surface has the screen's pixel format, whatever is kept in it, so its width counts screen pixels
// and not the buffer's elements.

#include <algorithm>

#include "device/device_info.h"
#include "device/hooks.h"
#include "icd/buffer_set.h"
#include "icd/ddraw_buffers.h"
#include "icd/ddraw_object.h"
#include "icd/ddraw_surface.h"
#include "icd/log.h"
#include "icd/memory.h"

namespace {

// The chip has one row length for colour and depth. Rows of a multiple of this many elements come out
// equally long in both, even when the elements differ in size.
constexpr int kCommonRowGranule = 64;

// In bytes, for the start and the length of the depth buffer's rows.
constexpr int kDepthAlignment = 16;

// Sizing

// In elements. Forced to the screen's pitch, a buffer has no room for an offset beside a window that wide.
int rowLength(GlDrawablePrivate* view, int width) {
  if (!__glZelDeviceInfo.forcePrimaryPitch) return width;
  if (width < __glZelDeviceInfo.pitch) return __glZelDeviceInfo.pitch;

  view->alignX = 1;
  view->bufferX += view->offsetX;
  view->offsetX = 0;
  return std::max(__glZelDeviceInfo.pitch, view->owner->width);
}

int screenPixelsFor(const GlDrawablePrivate* view, int bytes) {
  return roundUp(bytes, view->front.elementSize) / view->front.elementSize;
}

int paddedForDepth(const GlDrawablePrivate* view, int pixels) {
  while (pixels * view->front.elementSize % kDepthAlignment != 0) ++pixels;
  return pixels;
}

bool depthMatchesScreen(const GlDrawablePrivate* view) {
  return view->front.elementSize == view->depth.elementSize;
}

// Surfaces

DWORD capabilitiesFor(GLuint bufferBit) {
  if (!(__glDevice->hwBufferMask & bufferBit)) return DDSCAPS_OFFSCREENPLAIN | DDSCAPS_SYSTEMMEMORY;
  const bool hasAgp = (sharedDDraw.driverCaps.dwCaps2 & DDCAPS2_NONLOCALVIDMEM) != 0;
  return DDSCAPS_OFFSCREENPLAIN | DDSCAPS_3DDEVICE | DDSCAPS_VIDEOMEMORY | (hasAgp ? DDSCAPS_LOCALVIDMEM : 0);
}

void releaseSurface(GlDrawableBuffer* buffer, GlDrawablePrivate* view) {
  if (!surfaceOf(buffer)) return;
  unlockFully(buffer, view);
  surfaceOf(buffer)->Release();
  buffer->handle = nullptr;
  *stateOf(buffer) = {};
  discardDrawing(buffer);
}

// Replaces the buffer's surface. The old one goes first, to make room.
HRESULT createSurface(GlDrawableBuffer* buffer, GlDrawablePrivate* view, int width, int height,
                      GLuint bufferBit) {
  releaseSurface(buffer, view);
  if (!buffer->bufferPrivate) buffer->bufferPrivate = allocateRecord<WglSurface>();
  if (!buffer->bufferPrivate) return DDERR_OUTOFMEMORY;

  DDSURFACEDESC description = blankDescription();
  description.dwFlags = DDSD_CAPS | DDSD_HEIGHT | DDSD_WIDTH;
  description.dwWidth = std::max(width, 1);
  description.dwHeight = std::max(height, 1);
  description.ddsCaps.dwCaps = capabilitiesFor(bufferBit);

  IDirectDrawSurface* surface;
  const HRESULT result = sharedDDraw.lpDirectDraw->CreateSurface(&description, &surface, nullptr);
  if (SUCCEEDED(result)) buffer->handle = surface;
  return result;
}

struct ProbeMessages {
  const char* lock;
  const char* unlock;
};

// Learns where a new surface lies, and starts the buffer at the first multiple of `alignment` in it.
HRESULT probeSurface(GlDrawableBuffer* buffer, GlDrawablePrivate* view, int alignment,
                     const ProbeMessages& messages) {
  DDSURFACEDESC description = blankDescription();
  HRESULT result = onSurfaceWhenFree(buffer, view, [&](IDirectDrawSurface* surface) {
    return surface->Lock(nullptr, &description, DDLOCK_WAIT, nullptr);
  });
  if (!ddrawSucceeded(messages.lock, result)) return result;
  result = surfaceOf(buffer)->Unlock(description.lpSurface);
  if (!ddrawSucceeded(messages.unlock, result)) return result;

  const auto address = reinterpret_cast<uintptr_t>(description.lpSurface);
  stateOf(buffer)->alignOffset = -address % alignment;
  setRows(buffer, address + stateOf(buffer)->alignOffset, description.lPitch);
  return DD_OK;
}

// Surfaces are sized in screen pixels, by the element size that the front buffer last met. After a change
// of display mode that the front buffer has not yet seen, that is the old mode's, and a surface of the new
// one may come out too narrow for the buffer's rows.
HRESULT checkRows(const GlDrawableBuffer* buffer, int elements) {
  const int64_t rowEnd = int64_t{stateOf(buffer)->alignOffset} + int64_t{elements} * buffer->elementSize;
  return rowEnd <= buffer->pitch ? DD_OK : DDERR_INVALIDPIXELFORMAT;
}

// A surface that turns out misaligned is made again, wide enough to be entered further in.
HRESULT AllocateDepthSurface(int width, int height, GlDrawableBuffer* buffer, GlDrawablePrivate* view,
                             GLuint bufferBit) {
  constexpr ProbeMessages kAttempts[] = {
      {"DDraw AllocateDepthSurface: Lock(1)", "DDraw AllocateDepthSurface: Unlock(1)"},
      {"DDraw AllocateDepthSurface: Lock(2)", "DDraw AllocateDepthSurface: Unlock(2)"},
  };
  const int elements = depthMatchesScreen(view) ? width : roundUp(width, kCommonRowGranule);
  int pixels = screenPixelsFor(view, elements * buffer->elementSize);

  for (const ProbeMessages& messages : kAttempts) {
    HRESULT result = createSurface(buffer, view, paddedForDepth(view, pixels), height, bufferBit);
    if (SUCCEEDED(result)) result = probeSurface(buffer, view, kDepthAlignment, messages);
    if (FAILED(result) || stateOf(buffer)->alignOffset == 0) return result;
    pixels += screenPixelsFor(view, kDepthAlignment);
  }
  return DD_OK;
}

// Falling back

GlBufferUpdate UpdateFallback(GlDrawableBuffer* buffer, GLint x, GLint y, GLint width, GLint height,
                              GlDrawablePrivate* view, GLuint bufferBit) {
  const DrawableGuard guard(view->mutex);
  buffer->free(buffer, view);
  buffer->init(buffer, view, buffer->elementBits, buffer->fallbackInit);
  return buffer->update(buffer, x, y, width, height, view, bufferBit);
}

void chooseSwap(GlDrawablePrivate* view) {
  const bool fallenBack = view->back.update == UpdateFallback || view->depth.update == UpdateFallback ||
                          view->stencil.update == UpdateFallback;
  WglDrawablePrivate* drawable = view->owner;
  drawable->swapBuffers = fallenBack ? drawable->fallbackSwap : drawable->primarySwap;
}

// Ends an update whose attempt at a surface gave `result`.
GlBufferUpdate finishUpdate(GlDrawableBuffer* buffer, GlDrawablePrivate* view, int width, int height,
                            GLuint bufferBit, HRESULT result, const char* message) {
  GlBufferUpdate outcome = kBufferUpdated;
  if (FAILED(result)) {
    buffer->free(buffer, view);
    buffer->fallbackInit(buffer, view, buffer->elementBits);
    outcome = buffer->update(buffer, view->bufferX, view->bufferY, width, height, view, bufferBit);
    buffer->update = UpdateFallback;
  }
  chooseSwap(view);

  if (outcome == kBufferUpdateFailed) {
    __wglDDrawError(message, result);
    return kBufferUpdateFailed;
  }
  buffer->width = width;
  buffer->height = height;
  return FAILED(result) ? kBufferFellBack : kBufferUpdated;
}

// The buffers' procedures

// Also the depth buffer's: for the others the offset is 0.
void Lock(GlDrawableBuffer* buffer, GlDrawablePrivate* view) {
  DDSURFACEDESC description;
  if (!lockSurface(buffer, view, nullptr, "DDraw: Lock", &description)) return;
  const auto address = reinterpret_cast<uintptr_t>(description.lpSurface);
  setRows(buffer, address + stateOf(buffer)->alignOffset, description.lPitch);
}

GlRect partOf(const GlDrawableBuffer* buffer, int x, int y, int width, int height) {
  return GlRect{0, 0, buffer->width, buffer->height}.intersection({x, y, x + width, y + height});
}

void Fill(GlDrawableBuffer* buffer, GlDrawablePrivate* view, GLuint value, GLint x, GLint y, GLint width,
          GLint height) {
  const DrawableGuard guard(view->mutex);
  fillSurface(buffer, view, value, partOf(buffer, x, y, width, height), kColorFillMessages);
}

void FillDepth(GlDrawableBuffer* buffer, GlDrawablePrivate* view, GLuint value, GLint x, GLint y, GLint width,
               GLint height) {
  const DrawableGuard guard(view->mutex);
  if (!surfaceOf(buffer)) return;

  const int skipped = stateOf(buffer)->alignOffset / buffer->elementSize;
  GlRect area = partOf(buffer, x, y, width, height).movedBy(skipped, 0);
  if (view->front.elementSize == 2 * buffer->elementSize) {
    // Each pixel of the surface holds two depths.
    area = {(area.x0 + 1) / 2, area.y0, area.x1 / 2, area.y1};
    value = MAKELONG(value, value);
  }
  fillSurface(buffer, view, value, area, {"DDraw: FillDepth: Tried to blt to a null surface", nullptr});
}

// A blit fills whole screen pixels, so it serves only elements of their size.
void chooseFill(GlDrawableBuffer* buffer, const GlDrawablePrivate* view) {
  const auto fill = buffer == &view->depth ? FillDepth : Fill;
  buffer->fill = buffer->elementSize == view->front.elementSize ? fill : nullptr;
}

GlBufferUpdate Update(GlDrawableBuffer* buffer, GLint, GLint, GLint width, GLint height,
                      GlDrawablePrivate* view, GLuint bufferBit) {
  int elements = rowLength(view, width);
  if (bufferBit == kBackBufferBit && !depthMatchesScreen(view))
    elements = roundUp(elements, kCommonRowGranule);

  const int pixels = std::max(elements, screenPixelsFor(view, elements * buffer->elementSize));
  HRESULT result = createSurface(buffer, view, pixels, height, bufferBit);
  if (SUCCEEDED(result)) result = probeSurface(buffer, view, 1, {"DDraw: Lock", "DDraw: Unlock"});
  if (SUCCEEDED(result)) result = checkRows(buffer, elements);
  chooseFill(buffer, view);
  return finishUpdate(buffer, view, elements, height, bufferBit, result, "DDraw: Update: UpdateFallback");
}

GlBufferUpdate UpdateDepth(GlDrawableBuffer* buffer, GLint, GLint, GLint width, GLint height,
                           GlDrawablePrivate* view, GLuint bufferBit) {
  const int elements = rowLength(view, width);
  HRESULT result = AllocateDepthSurface(elements, height, buffer, view, bufferBit);
  if (SUCCEEDED(result)) result = checkRows(buffer, elements);
  chooseFill(buffer, view);
  return finishUpdate(buffer, view, elements, height, bufferBit, result,
                      "DDraw: UpdateDepth: UpdateFallback");
}

void Free(GlDrawableBuffer* buffer, GlDrawablePrivate* view) {
  releaseSurface(buffer, view);
  __wglFree(buffer->bufferPrivate);
  buffer->bufferPrivate = nullptr;
  __wglFreeDDrawObject(sharedDDraw.lpDirectDraw);
}

}  // namespace

void __wglInitDDraw(GlDrawableBuffer* buffer, GlDrawablePrivate* view, GLint elementBits,
                    GlFallbackInitProc fallbackInit) {
  __wglAllocateDDrawObject();  // Cannot fail: the front buffer holds a reference.
  resetBuffer(buffer, view, elementBits);
  buffer->update = Update;
  buffer->lock = Lock;
  buffer->unlock = Unlock;
  buffer->free = Free;
  buffer->init = __wglInitDDraw;
  buffer->fallbackInit = fallbackInit;
}

void __wglInitDDrawDepth(GlDrawableBuffer* buffer, GlDrawablePrivate* view, GLint elementBits,
                         GlFallbackInitProc fallbackInit) {
  __wglInitDDraw(buffer, view, elementBits, fallbackInit);
  buffer->update = UpdateDepth;
  buffer->init = __wglInitDDrawDepth;
}
