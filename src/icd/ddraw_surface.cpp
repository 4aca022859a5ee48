// One lock loop, one fill and one restoration for all DirectDraw buffers. Every retry is bounded, so a
// surface that keeps failing costs its pixels and nothing else.

#include "icd/ddraw_surface.h"

#include "icd/buffer_set.h"
#include "icd/context_list.h"
#include "icd/ddraw_buffers.h"
#include "icd/log.h"

namespace {

// Allows at most four rounds of lockOnce in lockSurface: the first, and one after each
// restoration.
constexpr int kMaxRestorations = 3;

HRESULT lockOnce(GlDrawableBuffer* buffer, GlDrawablePrivate* view, WglLockArea areaOf,
                 DDSURFACEDESC* description) {
  return onSurfaceWhenFree(buffer, view, [=](IDirectDrawSurface* surface) {
    // The area is asked for inside the call, so each retry uses the window's position at that
    // moment. The description is blanked each time as well, because a failed attempt may have
    // written to it.
    RECT rect = areaOf ? toRect(areaOf(view)) : RECT{};
    *description = blankDescription();
    return surface->Lock(areaOf ? &rect : nullptr, description, DDLOCK_WAIT, nullptr);
  });
}

HRESULT fillOnce(GlDrawableBuffer* buffer, GlDrawablePrivate* view, DWORD value, const GlRect& area) {
  return onSurfaceWhenFree(buffer, view, [&](IDirectDrawSurface* surface) {
    // Unclipped, the fill would paint over other windows.
    IDirectDrawClipper* clipper = stateOf(buffer)->clipper;
    // The primary is shared, so another window's clipper may be attached to it. If attaching this
    // one fails, the fill is dropped, and DD_OK keeps fillSurface from restoring and retrying.
    if (clipper && !ddrawSucceeded("DDraw: Fill: SetClipper", surface->SetClipper(clipper))) return DD_OK;

    RECT rect = toRect(area);
    DDBLTFX effects = {};
    effects.dwSize = sizeof effects;
    effects.dwFillColor = value;
    return surface->Blt(&rect, nullptr, nullptr, DDBLT_COLORFILL | DDBLT_WAIT, &effects);
  });
}

}  // namespace

bool lockSurface(GlDrawableBuffer* buffer, GlDrawablePrivate* view, WglLockArea areaOf, const char* message,
                 DDSURFACEDESC* description) {
  if (!surfaceOf(buffer)) return false;
  if (stateOf(buffer)->lockDepth > 0) {
    // An inner lock returns false but still counts, so it needs its own Unlock. After two locks
    // the first Unlock brings the depth from 2 to 1, and the second releases the surface.
    ++stateOf(buffer)->lockDepth;
    return false;
  }

  HRESULT result = lockOnce(buffer, view, areaOf, description);
  for (int attempt = 0; result == DDERR_SURFACELOST && attempt < kMaxRestorations; ++attempt) {
    __wglDDrawRestoreSurface(buffer, view);
    // The restoration may have left the buffer in plain memory, with nothing to lock.
    if (!surfaceOf(buffer)) return false;
    result = lockOnce(buffer, view, areaOf, description);
  }

  WglSurface* state = stateOf(buffer);
  if (FAILED(result)) {
    // Only the first of a run of failures is reported. While the flag is set, onSurfaceWhenFree
    // also skips its waiting, so a surface that stays busy does not delay every lock. The next
    // success clears it.
    if (!state->lockFailing) __wglDDrawError(message, result);
    state->lockFailing = true;
    discardDrawing(buffer);
    return false;
  }
  state->lockFailing = false;
  state->lockDepth = 1;
  state->lockedAddress = description->lpSurface;
  return true;
}

void Unlock(GlDrawableBuffer* buffer, GlDrawablePrivate* view) {
  WglSurface* state = stateOf(buffer);
  // Does nothing at depth zero, so callers may pair it with a lock that failed.
  if (!state || state->lockDepth == 0 || --state->lockDepth > 0) return;

  const auto unlock = [=](IDirectDrawSurface* surface) { return surface->Unlock(state->lockedAddress); };
  // If the primary has been replaced since the lock, onSurface returns DDERR_SURFACELOST without
  // calling Unlock on the new surface.
  ddrawSucceeded("DDraw: Unlock", onSurface(buffer, view, unlock));
  state->lockedAddress = nullptr;
}

void unlockFully(GlDrawableBuffer* buffer, GlDrawablePrivate* view) {
  while (stateOf(buffer) && stateOf(buffer)->lockDepth > 0) Unlock(buffer, view);
}

void fillSurface(GlDrawableBuffer* buffer, GlDrawablePrivate* view, DWORD value, const GlRect& area,
                 const WglFillMessages& messages) {
  if (area.empty()) return;
  // Tries twice at most, and only a lost surface earns the second try. With a null
  // messages.failed, any other result of the first goes unreported.
  const HRESULT result = fillOnce(buffer, view, value, area);
  if (result != DDERR_SURFACELOST) {
    if (messages.failed) ddrawSucceeded(messages.failed, result);
    return;
  }

  __wglDDrawRestoreSurface(buffer, view);
  if (!surfaceOf(buffer)) {
    __wglDDrawError(messages.noSurface, result);
    return;
  }
  ddrawSucceeded("DDraw: Fill: Blt", fillOnce(buffer, view, value, area));
}

WglRestoration restoreIfLost(IDirectDrawSurface* surface) {
  const HRESULT state = surface->IsLost();
  if (state != DDERR_SURFACELOST) {
    ddrawSucceeded("DDraw: RestoreSurface: IsLost", state);
    return WglRestoration::kNothingDone;
  }

  const HRESULT result = surface->Restore();
  // Not logged here, because callers answer it by creating the surface anew.
  if (result == DDERR_WRONGMODE) return WglRestoration::kWrongMode;
  return ddrawSucceeded("DDraw: RestoreSurface: Restore: failed", result) ? WglRestoration::kRestored
                                                                          : WglRestoration::kStillLost;
}

void __wglDDrawRestoreSurface(GlDrawableBuffer* buffer, GlDrawablePrivate* view) {
  // FillPrimary already holds this mutex when a lost surface brings it here through fillSurface,
  // so the same thread must be able to take it again.
  const DrawableGuard guard(view->mutex);
  if (!surfaceOf(buffer)) return;

  // The other surfaces take their format from the primary, so it always comes first.
  restorePrimary(view);
  // restorePrimary has already done everything for the front buffer.
  if (buffer == &view->front) return;

  switch (restoreIfLost(surfaceOf(buffer))) {
    case WglRestoration::kNothingDone: break;
    case WglRestoration::kStillLost: discardDrawing(buffer); break;
    case WglRestoration::kRestored: markContexts(view->owner, kMarkSizeChanged); break;  // It may have moved.
    case WglRestoration::kWrongMode:
      recreateBuffer(buffer, view);
      if (!surfaceOf(buffer)) __wglDDrawError("DDraw: RestoreSurface: CreateSurface", DDERR_WRONGMODE);
      break;
  }
}
