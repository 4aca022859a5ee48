// A window's front buffer: the primary surface, addressed from the window's corner.

#include "device/device_info.h"
#include "icd/buffer_set.h"
#include "icd/context_list.h"
#include "icd/ddraw_buffers.h"
#include "icd/ddraw_object.h"
#include "icd/ddraw_surface.h"
#include "icd/log.h"
#include "icd/memory.h"

namespace {

// The chip counts addresses from the start of the primary surface.
void notePrimaryBase(uintptr_t lpPrimaryBase) {
  // __glZelDeviceInfo is one record for all windows, so both ends of the range change together
  // under the lock. videoEnd is derived from the base and must move with it.
  const DDrawLock lock;
  if (__glZelDeviceInfo.videoBase == lpPrimaryBase) return;
  __glZelDeviceInfo.videoBase = lpPrimaryBase;
  __glZelDeviceInfo.videoEnd = lpPrimaryBase + __glZelDeviceInfo.videoSize;
}

// Expects the front buffer's size and element format to be filled in already, since it copies them
// and divides by elementSize. The pitch arrives in bytes and is also kept in pixels: 2560 bytes at
// 2 bytes per pixel become 1280.
void noteDisplayMode(const GlDrawableBuffer* front, int pitch) {
  GlZelDeviceInfo& device = __glZelDeviceInfo;
  device.screenWidth = front->width;
  device.screenHeight = front->height;
  device.bitsPerPixel = front->elementBits;
  device.bytesPerPixel = front->elementSize;
  device.bytesPerLine = pitch;
  device.pitch = pitch / front->elementSize;
}

// The buffer has no address until its next lock.
bool followPrimary(GlDrawableBuffer* buffer, GlDrawablePrivate* view) {
  DDSURFACEDESC description = blankDescription();
  description.dwFlags = DDSD_ALL;
  const HRESULT result = sharedDDraw.lpPrimarySurface->GetSurfaceDesc(&description);
  if (!ddrawSucceeded("__wglDDrawRestoreSurface: GetDisplayMode", result)) return false;

  buffer->handle = sharedDDraw.lpPrimarySurface;
  buffer->width = description.dwWidth;
  buffer->height = description.dwHeight;
  setElementFormat(buffer, view, description.ddpfPixelFormat.dwRGBBitCount);
  noteDisplayMode(buffer, description.lPitch);
  // From here on onSurface accepts the buffer again. If GetSurfaceDesc fails, the old number
  // stays, so the next restorePrimary tries once more.
  stateOf(buffer)->primaryGeneration = sharedDDraw.primaryGeneration;
  return true;
}

// The front buffer's width and height are the screen's, not the window's. On a 1024x768 screen, a
// client area from (-50, 100) to (590, 580) is cut to (0, 100)-(590, 580).
GlRect onScreenArea(const GlDrawablePrivate* view) {
  return view->owner->clientRect().intersection({0, 0, view->front.width, view->front.height});
}

void LockPrimary(GlDrawableBuffer* buffer, GlDrawablePrivate* view) {
  // Comes first so that the size and format tested below belong to the current display mode.
  restorePrimary(view);
  DDSURFACEDESC description;
  if (onScreenArea(view).empty() || !screenHasFormat(view)) {
    discardDrawing(buffer);
  } else if (lockSurface(buffer, view, onScreenArea, "DDraw: LockPrimary: Lock", &description)) {
    // Byte offset of a pixel from the surface's start: with a pitch of 2048 and 2-byte pixels,
    // (10, 5) gives 5 * 2048 + 10 * 2 = 10260. A negative coordinate wraps in the unsigned
    // arithmetic, and adding the result to an address steps backwards.
    const auto offsetOf = [&](uintptr_t x, uintptr_t y) {
      return y * description.lPitch + x * buffer->elementSize;
    };
    // DirectDraw returns the address of the locked rectangle's corner, not of the surface, so that
    // corner's offset is taken off again to find the start of the screen.
    const GlRect locked = onScreenArea(view);
    const uintptr_t screen =
        reinterpret_cast<uintptr_t>(description.lpSurface) - offsetOf(locked.x0, locked.y0);
    notePrimaryBase(screen);

    // For a window that hangs over the top or left edge this lies before the surface.
    setRows(buffer, screen + offsetOf(view->bufferX, view->bufferY), description.lPitch);
    if (!screenHasFormat(view)) discardDrawing(buffer);  // The lock itself may have met a new mode.
  }
  // Runs on every path, also when nothing was locked and drawing is discarded.
  view->updateClipList(view);
}

bool createClipper(WglSurface* state, HWND window) {
  IDirectDrawClipper* clipper;
  const HRESULT result = sharedDDraw.lpDirectDraw->CreateClipper(0, &clipper, nullptr);
  if (!ddrawSucceeded("Update: CreateClipper", result)) return false;
  // The state receives the clipper only once it is tied to the window. After a failure it stays
  // null, and the next update creates a new one.
  if (!ddrawSucceeded("Update: SetHWND", clipper->SetHWnd(0, window))) {
    clipper->Release();
    return false;
  }
  state->clipper = clipper;
  return true;
}

// The screen keeps its size; only the window's corner on it moves.
GlBufferUpdate UpdatePrimary(GlDrawableBuffer* buffer, GLint, GLint, GLint, GLint, GlDrawablePrivate* view,
                             GLuint) {
  WglSurface* state = stateOf(buffer);
  if (!state->clipper && !createClipper(state, view->owner->hwnd)) return kBufferUpdateFailed;

  // A lock that is still held would make lockSurface merely count one more and give no new
  // address, so the rows would stay at the window's old corner. The lock and unlock that follow
  // serve only to compute the rows, which outlast the unlock.
  unlockFully(buffer, view);
  LockPrimary(buffer, view);
  Unlock(buffer, view);
  return kBufferUpdated;
}

// Unlike the other fills, this takes client coordinates.
void FillPrimary(GlDrawableBuffer* buffer, GlDrawablePrivate* view, GLuint value, GLint x, GLint y,
                 GLint width, GLint height) {
  const DrawableGuard guard(view->mutex);
  const WglDrawablePrivate* drawable = view->owner;
  if (!screenHasFormat(view)) return;

  // Clipped in client coordinates first, then moved to the screen: with the origin at (200, 150),
  // a fill at x = 10 that is 100 wide covers screen columns 210 to 309.
  const GlRect area = drawable->area().intersection({x, y, x + width, y + height});
  fillSurface(buffer, view, value, area.movedBy(drawable->originX, drawable->originY), kColorFillMessages);
}

void FreePrimary(GlDrawableBuffer* buffer, GlDrawablePrivate* view) {
  // Must precede the rest, since unlocking needs the handle, the state and the DirectDraw object
  // that are given up below.
  unlockFully(buffer, view);
  if (WglSurface* state = stateOf(buffer); state && state->clipper) {
    // The surface may hold a reference to it. Every blit attaches its own first.
    onSurface(buffer, view, [](IDirectDrawSurface* surface) { return surface->SetClipper(nullptr); });
    state->clipper->Release();
  }
  ddrawSucceeded("DDraw: FreePrimary: SetCooperativeLevel",
                 sharedDDraw.lpDirectDraw->SetCooperativeLevel(nullptr, DDSCL_NORMAL));

  __wglFree(buffer->bufferPrivate);
  buffer->bufferPrivate = buffer->handle = nullptr;
  // Pairs with the __wglAllocateDDrawObject in __wglInitDDrawPrimary, and comes last because
  // SetCooperativeLevel above still uses the object.
  __wglFreeDDrawObject(sharedDDraw.lpDirectDraw);
}

// Finds video memory, which the chip needs even for a window that is not on the screen.
bool locatePrimary(GlDrawableBuffer* buffer, GlDrawablePrivate* view) {
  DDSURFACEDESC description;
  // Without an area function the whole surface is locked, so the address returned is the base
  // itself and needs no correction.
  if (!lockSurface(buffer, view, nullptr, "__wglInitDDrawPrimary: Lock", &description)) return false;
  notePrimaryBase(reinterpret_cast<uintptr_t>(description.lpSurface));

  // The surface is unlocked directly below rather than through Unlock, so the count that
  // lockSurface set is taken back by hand.
  stateOf(buffer)->lockDepth = 0;
  const auto unlock = [&](IDirectDrawSurface* surface) { return surface->Unlock(description.lpSurface); };
  return ddrawSucceeded("__wglInitDDrawPrimary: Unlock", onSurface(buffer, view, unlock));
}

}  // namespace

bool __wglInitDDrawPrimary(GlDrawableBuffer* buffer, GlDrawablePrivate* view) {
  if (!__wglAllocateDDrawObject()) return false;
  resetBuffer(buffer, view, view->modes->rgbBits);
  buffer->update = UpdatePrimary;
  buffer->lock = LockPrimary;
  buffer->unlock = Unlock;
  buffer->fill = FillPrimary;
  buffer->free = FreePrimary;

  // Has to exist before restorePrimary, which reaches it through view->front and writes to it.
  buffer->bufferPrivate = allocateRecord<WglSurface>();
  if (!buffer->bufferPrivate) return false;
  restorePrimary(view);
  return locatePrimary(buffer, view);
}

void restorePrimary(GlDrawablePrivate* view) {
  const DDrawLock lock;
  IDirectDrawSurface*& primary = sharedDDraw.lpPrimarySurface;
  // A primary that does not exist yet is handled like one from another mode: both are created
  // afresh.
  const WglRestoration outcome = primary ? restoreIfLost(primary) : WglRestoration::kWrongMode;
  if (outcome == WglRestoration::kWrongMode) {
    releasePrimarySurface();
    ddrawSucceeded("DDraw: RestoreSurface: CreateSurface (primary)", createPrimarySurface());
  }

  GlDrawableBuffer* front = &view->front;
  WglSurface* state = stateOf(front);
  // A restored surface keeps its generation, so the comparison below would not notice that its
  // contents are gone.
  bool changed = outcome == WglRestoration::kRestored;
  // The rows still follow the old mode's layout, and the next lock tries again.
  if (outcome == WglRestoration::kStillLost) discardDrawing(front);
  // Another window may have replaced the shared primary in the meantime; the differing generation
  // is how this window finds out.
  if (!primary || state->primaryGeneration != sharedDDraw.primaryGeneration) {
    // The counted locks were on the surface that is gone. Left standing, they would keep
    // lockSurface from locking the new one.
    state->lockDepth = 0;
    discardDrawing(front);
    changed = primary && followPrimary(front, view);
  }
  if (changed) {
    view->owner->visibleStale = true;
    markContexts(view->owner, kMarkSizeChanged);
  }
}

// Compares bytes per pixel only: a 4-byte screen does not suit a 2-byte visual, and LockPrimary
// and FillPrimary then draw nothing.
bool screenHasFormat(const GlDrawablePrivate* view) {
  return view->front.elementSize == bytesFor(view->modes->rgbBits);
}
