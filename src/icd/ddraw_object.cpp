// Creates the DirectDraw object and the primary surface for their first user, and releases them after
// the last.

#include "icd/ddraw_object.h"

#include "icd/log.h"
#include "icd/mutex.h"
#include "icd/shared_ddraw.h"

// DirectDraw tells structures apart by the size in their dwSize field. A build whose packing or
// pointer width changes these layouts stops here.
static_assert(sizeof(DDSURFACEDESC) == 108 && sizeof(DDBLTFX) == 100 && sizeof(DDCAPS) == 380);

WglSharedDDraw sharedDDraw;

namespace {

bool openDirectDraw() {
  IDirectDraw* directDraw;
  if (!ddrawSucceeded("DDraw: Allocate: Create", DirectDrawCreate(nullptr, &directDraw, nullptr)))
    return false;
  // Stored before the remaining steps, so that closeDirectDraw can release it if one of them
  // fails.
  sharedDDraw.lpDirectDraw = directDraw;
  sharedDDraw.driverCaps.dwSize = sizeof(DDCAPS);

  // The order matters: DirectDraw makes no surface before a cooperative level is set.
  return ddrawSucceeded("DDraw: Allocate: SetCooperativeLevel",
                        directDraw->SetCooperativeLevel(nullptr, DDSCL_NORMAL)) &&
         ddrawSucceeded("DDraw: Allocate: GetCaps", directDraw->GetCaps(&sharedDDraw.driverCaps, nullptr)) &&
         ddrawSucceeded("DDraw: Allocate: CreateSurface", createPrimarySurface());
}

// Serves a half-opened state as well, as each pointer may be null. The surface goes before the
// object that made it.
void closeDirectDraw() {
  releasePrimarySurface();
  if (sharedDDraw.lpDirectDraw) sharedDDraw.lpDirectDraw->Release();
  sharedDDraw.lpDirectDraw = nullptr;
}

}  // namespace

IDirectDraw* __wglAllocateDDrawObject() {
  const DDrawLock lock;
  // The count rises only after success, so a failed opening leaves it at 0 and the next caller
  // starts afresh.
  if (sharedDDraw.lpDirectDrawCount == 0 && !openDirectDraw()) {
    closeDirectDraw();
    return nullptr;
  }
  ++sharedDDraw.lpDirectDrawCount;
  return sharedDDraw.lpDirectDraw;
}

// Ignores its argument, as there is only one object. Each successful allocation needs exactly one
// call: two users take the count to 2, and the second release closes everything.
void __wglFreeDDrawObject(IDirectDraw*) {
  const DDrawLock lock;
  if (--sharedDDraw.lpDirectDrawCount == 0) closeDirectDraw();
}

// Overwrites the stored pointer without releasing it, so an earlier surface must go through
// releasePrimarySurface first. The generation rises only on success, so a number noted earlier
// stops matching once the surface is replaced.
HRESULT createPrimarySurface() {
  DDSURFACEDESC description = blankDescription();
  description.dwFlags = DDSD_CAPS;
  description.ddsCaps.dwCaps = DDSCAPS_PRIMARYSURFACE;

  IDirectDrawSurface* surface;
  const HRESULT result = sharedDDraw.lpDirectDraw->CreateSurface(&description, &surface, nullptr);
  if (SUCCEEDED(result)) {
    sharedDDraw.lpPrimarySurface = surface;
    ++sharedDDraw.primaryGeneration;
  }
  return result;
}

// Clearing the pointer makes a second call harmless. The generation stays as it is.
void releasePrimarySurface() {
  if (sharedDDraw.lpPrimarySurface) sharedDDraw.lpPrimarySurface->Release();
  sharedDDraw.lpPrimarySurface = nullptr;
}
