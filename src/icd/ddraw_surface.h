// What the front buffer and the offscreen buffers of a window do alike: lock, fill and restore a
// DirectDraw surface. The caller holds the drawable's lock.
#pragma once

#include <ddraw.h>

#include "icd/drawable.h"
#include "icd/shared_ddraw.h"

// The bufferPrivate of a buffer that is a surface.
struct WglSurface {
  int alignOffset;  // Bytes from the surface's address to the depth buffer's.
  void* lockedAddress;
  int lockDepth;  // The core's locks nest, DirectDraw's do not.
  bool lockFailing;

  // Of the front buffer only.
  IDirectDrawClipper* clipper;
  unsigned primaryGeneration;  // Of the primary surface that the buffer describes.
};

inline WglSurface* stateOf(const GlDrawableBuffer* buffer) {
  return static_cast<WglSurface*>(buffer->bufferPrivate);
}

// Null when it has none yet, or has fallen back to plain memory.
inline IDirectDrawSurface* surfaceOf(const GlDrawableBuffer* buffer) {
  return stateOf(buffer) ? static_cast<IDirectDrawSurface*>(buffer->handle) : nullptr;
}

// Gives call(surface). A surface that is gone counts as lost, as does a primary that another window's
// thread has replaced.
template <class Call>
HRESULT onSurface(GlDrawableBuffer* buffer, GlDrawablePrivate* view, Call call) {
  if (!surfaceOf(buffer)) return DDERR_SURFACELOST;
  if (buffer != &view->front) return call(surfaceOf(buffer));

  const DDrawLock lock;
  const bool current =
      sharedDDraw.lpPrimarySurface && stateOf(buffer)->primaryGeneration == sharedDDraw.primaryGeneration;
  return current ? call(sharedDDraw.lpPrimarySurface) : DDERR_SURFACELOST;
}

// Waits a while for a surface that somebody else has locked.
template <class Call>
HRESULT onSurfaceWhenFree(GlDrawableBuffer* buffer, GlDrawablePrivate* view, Call call) {
  constexpr int kMaxWaitMilliseconds = 200;
  HRESULT result = onSurface(buffer, view, call);
  for (int waited = 0; result == DDERR_SURFACEBUSY && waited < kMaxWaitMilliseconds; ++waited) {
    if (stateOf(buffer)->lockFailing) break;
    Sleep(1);
    result = onSurface(buffer, view, call);
  }
  return result;
}

// Locks the rectangle that `areaOf` names, or without one the whole surface, and restores it if need be.
// False when there is no new address: the surface was locked already, or has become plain memory, or
// cannot be locked, in which case drawing to it is discarded.
using WglLockArea = GlRect (*)(const GlDrawablePrivate* view);
bool lockSurface(GlDrawableBuffer* buffer, GlDrawablePrivate* view, WglLockArea areaOf, const char* message,
                 DDSURFACEDESC* description);

// The buffer's address stays valid.
void Unlock(GlDrawableBuffer* buffer, GlDrawablePrivate* view);

// Undoes every lock, before the surface is given up.
void unlockFully(GlDrawableBuffer* buffer, GlDrawablePrivate* view);

struct WglFillMessages {
  const char* noSurface;
  const char* failed;  // May be null.
};

inline constexpr WglFillMessages kColorFillMessages = {"DDraw: Fill: Tried to blt to a null surface",
                                                       "DDraw: Fill: Blt(2)"};

// The rectangle is in the surface's own pixels.
void fillSurface(GlDrawableBuffer* buffer, GlDrawablePrivate* view, DWORD value, const GlRect& area,
                 const WglFillMessages& messages);

// Does nothing to a surface that is not lost. The contents of one that was are gone.
void __wglDDrawRestoreSurface(GlDrawableBuffer* buffer, GlDrawablePrivate* view);

// A surface that stays lost must not be drawn into: its memory may already belong to another.
enum class WglRestoration { kNothingDone, kRestored, kWrongMode, kStillLost };
WglRestoration restoreIfLost(IDirectDrawSurface* surface);
