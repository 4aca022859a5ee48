// What all windows share of DirectDraw. It is valid while a reference to the object is held, and the
// primary surface is used only under the DirectDraw lock.
#pragma once

#include <ddraw.h>

struct WglSharedDDraw {
  IDirectDraw* lpDirectDraw;
  int lpDirectDrawCount;
  DDCAPS driverCaps;

  // Null after a mode change for which no new surface could be had.
  IDirectDrawSurface* lpPrimarySurface;

  // Counts primary surfaces, since a new one may well have the address of the last.
  unsigned primaryGeneration;
};

extern WglSharedDDraw sharedDDraw;

// Sets lpPrimarySurface, which must be null.
HRESULT createPrimarySurface();
void releasePrimarySurface();

// For DirectDraw to fill in.
inline DDSURFACEDESC blankDescription() {
  DDSURFACEDESC description = {};
  description.dwSize = sizeof description;
  return description;
}
