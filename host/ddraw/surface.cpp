// Locks, blits and loss. A surface keeps its address for life, locked or not, lost or not.
#include "ddraw/surface.h"

#include <utility>

#include "chip/display_driver.h"
#include "ddraw/video_memory.h"

namespace zelhost {
namespace {

// Answers lock, blit, clipper and restore calls on surfaces whose pixels are reached through a
// Canvas. Lock and Unlock keep locks_ in step, and a blit is refused while its own thread holds a
// lock on either surface. Losing a surface marks it and may overwrite its pixels, but its memory
// stays where it is, so an address from Lock still points into the same block. Restore only takes
// the mark away, and refuses surfaces that a mode change has outdated. Work that is pending on the
// chip is run before pixels are locked, blitted or lost.
constexpr int kGarbage = 0xA5;

void loseAll(bool toModeChange) {
  chip::runPendingPosts();
  for (LiveObject* object : LiveObject::all()) {
    if (auto* surface = dynamic_cast<Surface*>(object)) surface->lose(toModeChange);
  }
}

}  // namespace

Surface::Surface(const LiveObject* creator, const DDSURFACEDESC& description, std::byte* memory,
                 size_t misalignment)
    : ComObject("surface", creator), description_(description), memory_(memory) {
  const DDPIXELFORMAT& format = description.ddpfPixelFormat;
  // memory_ keeps the address to free, while the pixels start `misalignment` bytes later. A format
  // of 16 bits gives 2 bytes per pixel.
  canvas_ = {
      memory + misalignment,
      description.lPitch,
      {0, 0, static_cast<LONG>(description.dwWidth), static_cast<LONG>(description.dwHeight)},
      {static_cast<int>(format.dwRGBBitCount / 8), format.dwRBitMask, format.dwGBitMask, format.dwBBitMask}};
  // Needs canvas_, so it comes after the view is set up.
  fillWithGarbage();
}

Surface::~Surface() {
  // System memory and video memory come from different allocators. The primary surface frees
  // nothing, since its pixels are the screen's.
  if (has(DDSCAPS_SYSTEMMEMORY)) {
    freeBlock(memory_);
  } else if (!has(DDSCAPS_PRIMARYSURFACE)) {
    freeVideoMemory(memory_);
  }
}

void Surface::releaseHoldings() {
  chip::runPendingPosts();
  if (clipper_) clipper_->Release();
  // attachMipmap stores the next level without AddRef, so it takes over a reference, which is
  // given back here.
  if (nextMipmap_) nextMipmap_->Release();
}

// The screen is spared: the desktop would repaint it.
void Surface::fillWithGarbage() {
  if (!has(DDSCAPS_PRIMARYSURFACE)) memset(canvas_.topRow, kGarbage, canvas_.pitch * canvas_.bounds.bottom);
}

bool Surface::holds(const RECT& rect) const {
  // Clipping must change nothing. On a surface 64 pixels wide, a rectangle from 32 to 65 is cut to
  // 64 and so is not held.
  return !isEmpty(rect) && intersection(rect, canvas_.bounds) == rect;
}

bool Surface::isLockedByThisThread(const RECT& rect) const {
  return std::ranges::any_of(locks_, [&](const HeldLock& held) {
    // Right and bottom edges are exclusive, so locks that merely touch do not overlap. Locks of
    // other threads do not count.
    return held.thread == GetCurrentThreadId() && !isEmpty(intersection(held.rect, rect));
  });
}

HRESULT WINAPI Surface::Lock(LPRECT wanted, LPDDSURFACEDESC description, DWORD, HANDLE event) {
  const MachineLock lock;
  if (const HRESULT planned = plannedResult(Call::kLock); FAILED(planned)) return planned;
  // The size is checked first because the whole structure is overwritten below. Waiting on an
  // event is not supported, and the flags are ignored.
  if (!description || description->dwSize != sizeof *description || event) return DDERR_INVALIDPARAMS;
  if (lost_) return DDERR_SURFACELOST;
  const RECT rect = wanted ? *wanted : canvas_.bounds;
  if (!holds(rect)) return DDERR_INVALIDPARAMS;

  // The true answer is "busy", for ever. Granting the lock turns that hang into a failed test.
  if (isLockedByThisThread(rect)) reportFault("a thread locks pixels that it has locked already");
  chip::runPendingPosts();
  locks_.push_back({rect, GetCurrentThreadId()});
  recordInLedger("surface lock", 1);
  *description = description_;
  description->dwFlags |= DDSD_LPSURFACE;
  // The address is that of the locked corner, not of the surface. With a pitch of 256 and 2 bytes
  // per pixel, corner (8, 2) lies 2 * 256 + 8 * 2 = 528 bytes in.
  description->lpSurface = canvas_.address(rect.left, rect.top);
  return DD_OK;
}

HRESULT WINAPI Surface::Unlock(LPVOID address) {
  const MachineLock lock;
  const auto matches = [&](const HeldLock& held) {
    // A null address stands only for a lock on the whole surface; any other must be the corner
    // that Lock returned.
    return address ? canvas_.address(held.rect.left, held.rect.top) == address : held.rect == canvas_.bounds;
  };
  // Two threads may hold locks with the same corner.
  auto held = std::ranges::find_if(
      locks_, [&](const HeldLock& other) { return matches(other) && other.thread == GetCurrentThreadId(); });
  // A thread's own lock goes first; failing that, a matching lock of another thread is given up.
  // Loss is not checked, so locks taken before it can still be returned.
  if (held == locks_.end()) held = std::ranges::find_if(locks_, matches);
  if (held == locks_.end()) return DDERR_NOTLOCKED;

  // A caller can do nothing about a failure here, so even a planned one gives the lock up.
  locks_.erase(held);
  recordInLedger("surface lock", -1);
  return plannedResult(Call::kUnlock);
}

HRESULT Surface::readyForBlit() const {
  if (lost_) return DDERR_SURFACELOST;
  // Testing the full bounds makes any lock of this thread count, however small.
  return isLockedByThisThread(canvas_.bounds) ? DDERR_SURFACEBUSY : DD_OK;
}

// With a clipper, the destination may reach beyond the surface.
HRESULT Surface::clipBlit(const RECT& to, Region& parts) const {
  if (clipper_ ? isEmpty(to) : !holds(to)) return DDERR_INVALIDRECT;
  if (clipper_ && !clipper_->region()) return DDERR_NOCLIPLIST;
  // On a surface 640 pixels wide, a destination from 600 to 700 keeps 600 to 640, less whatever
  // the clip list hides. The failures above leave `parts` empty, so the callers' loops then draw
  // nothing.
  parts = clipper_ ? intersection(*clipper_->region(), intersection(to, canvas_.bounds)) : Region{to};
  return DD_OK;
}

HRESULT Surface::fill(const RECT& to, const DDBLTFX* effects) {
  if (!effects || effects->dwSize != sizeof *effects) return DDERR_INVALIDPARAMS;
  Region parts;
  const HRESULT result = clipBlit(to, parts);
  for (const RECT& part : parts) canvas_.fill(part, effects->dwFillColor);
  return result;
}

HRESULT Surface::copy(const RECT& to, const Surface& source, const RECT& from) {
  // Blt has checked the destination already; this covers the source.
  if (const HRESULT state = source.readyForBlit(); FAILED(state)) return state;
  if (!source.holds(from) || isEmpty(to)) return DDERR_INVALIDRECT;
  if (widthOf(from) != widthOf(to) || heightOf(from) != heightOf(to)) return DDERR_NOSTRETCHHW;
  // Rows are copied as raw bytes, so both layouts must agree. Refusing the surface itself also
  // keeps memcpy from overlapping ranges.
  if (source.canvas_.layout != canvas_.layout || &source == this) return DDERR_UNSUPPORTED;

  Region parts;
  const HRESULT result = clipBlit(to, parts);
  for (const RECT& part : parts) {
    for (LONG y = part.top; y < part.bottom; ++y) {
      memcpy(canvas_.address(part.left, y),
             source.canvas_.address(from.left + part.left - to.left, from.top + y - to.top),
             widthOf(part) * canvas_.layout.bytes);
    }
  }
  return result;
}

HRESULT WINAPI Surface::Blt(LPRECT to, LPDIRECTDRAWSURFACE source, LPRECT from, DWORD flags,
                            LPDDBLTFX effects) {
  const MachineLock lock;
  if (const HRESULT planned = plannedResult(Call::kBlt); FAILED(planned)) return planned;
  // DDBLT_WAIT is accepted but changes nothing.
  if (flags & ~(DDBLT_COLORFILL | DDBLT_WAIT)) return DDERR_UNSUPPORTED;
  if (const HRESULT state = readyForBlit(); FAILED(state)) return state;

  chip::runPendingPosts();
  const RECT destination = to ? *to : canvas_.bounds;
  if (flags & DDBLT_COLORFILL) return fill(destination, effects);
  if (!source) return DDERR_INVALIDPARAMS;
  const auto& other = static_cast<const Surface&>(*source);
  return copy(destination, other, from ? *from : other.canvas_.bounds);
}

HRESULT WINAPI Surface::SetClipper(LPDIRECTDRAWCLIPPER clipper) {
  const MachineLock lock;
  if (const HRESULT planned = plannedResult(Call::kSetClipper); FAILED(planned)) return planned;
  if (!clipper && !clipper_) return DDERR_NOCLIPPERATTACHED;
  // The new reference is taken before the old one is dropped, so setting the same clipper again
  // cannot destroy it.
  if (clipper) clipper->AddRef();
  if (Clipper* old = std::exchange(clipper_, static_cast<Clipper*>(clipper))) old->Release();
  return DD_OK;
}

HRESULT WINAPI Surface::GetAttachedSurface(LPDDSCAPS caps, LPDIRECTDRAWSURFACE* surface) {
  const MachineLock lock;
  *surface = nullptr;
  if (const HRESULT planned = plannedResult(Call::kGetAttachedSurface); FAILED(planned)) return planned;
  if (lost_) return DDERR_SURFACELOST;
  // The next mipmap level is the sole attachment, and it must have all the capabilities asked for.
  // The caller gets a reference of its own.
  if (!nextMipmap_ || !nextMipmap_->has(caps->dwCaps)) return DDERR_NOTFOUND;
  nextMipmap_->AddRef();
  *surface = nextMipmap_;
  return DD_OK;
}

HRESULT WINAPI Surface::GetSurfaceDesc(LPDDSURFACEDESC description) {
  if (const HRESULT planned = plannedResult(Call::kGetSurfaceDesc); FAILED(planned)) return planned;
  if (!description || description->dwSize != sizeof *description) return DDERR_INVALIDPARAMS;
  *description = description_;
  return DD_OK;
}

HRESULT WINAPI Surface::IsLost() {
  const MachineLock lock;
  return lost_ ? DDERR_SURFACELOST : DD_OK;
}

HRESULT WINAPI Surface::Restore() {
  const MachineLock lock;
  if (const HRESULT planned = plannedResult(Call::kRestore); FAILED(planned)) return planned;
  // Nothing clears ofOldMode_, so such a surface can only be released.
  if (ofOldMode_) return DDERR_WRONGMODE;
  // Restoring a level restores the smaller ones linked after it, but does not bring back their
  // pixels.
  for (Surface* level = this; level; level = level->nextMipmap_) level->lost_ = false;
  return DD_OK;
}

// Textures have formats of their own and can be restored in any mode; the rest have the screen's.
void Surface::lose(bool toModeChange) {
  if (has(DDSCAPS_SYSTEMMEMORY) && !toModeChange) return;
  // After a mode change, the memory of an outdated surface may belong to the screen, so it must
  // not be written again.
  if (!ofOldMode_) fillWithGarbage();
  lost_ = true;
  if (toModeChange && !has(DDSCAPS_TEXTURE)) ofOldMode_ = true;
}

void loseSurfaces() {
  const MachineLock lock;
  loseAll(false);
}

// Takes no machine lock, although lose needs it: the caller must hold it.
void loseSurfacesToModeChange() { loseAll(true); }

}  // namespace zelhost
