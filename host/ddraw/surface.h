// DirectDraw surfaces: the primary, offscreen ones, and textures with their mipmap chains.
#pragma once

#include "ddraw/clipper.h"
#include "gdi/canvas.h"

namespace zelhost {

class Surface final : public ComObject<IDirectDrawSurface> {
 public:
  // `description` is complete but for the address. The surface owns `memory`, unless it is the screen's.
  Surface(const LiveObject* creator, const DDSURFACEDESC& description, std::byte* memory,
          size_t misalignment);
  ~Surface() override;

  STDMETHOD(Blt)(LPRECT to, LPDIRECTDRAWSURFACE source, LPRECT from, DWORD flags, LPDDBLTFX effects) override;
  STDMETHOD(GetAttachedSurface)(LPDDSCAPS caps, LPDIRECTDRAWSURFACE* surface) override;
  STDMETHOD(GetSurfaceDesc)(LPDDSURFACEDESC description) override;
  STDMETHOD(IsLost)() override;
  STDMETHOD(Lock)(LPRECT rect, LPDDSURFACEDESC description, DWORD flags, HANDLE event) override;
  STDMETHOD(Restore)() override;
  STDMETHOD(SetClipper)(LPDIRECTDRAWCLIPPER clipper) override;
  STDMETHOD(Unlock)(LPVOID address) override;

  // The rest needs the machine lock.
  bool has(DWORD caps) const { return (description_.ddsCaps.dwCaps & caps) == caps; }
  bool isOfCurrentMode() const { return !ofOldMode_; }
  void attachMipmap(Surface* next) { nextMipmap_ = next; }
  void lose(bool toModeChange);

 private:
  struct HeldLock {
    RECT rect;
    DWORD thread;
  };

  void releaseHoldings() override;
  void fillWithGarbage();
  bool holds(const RECT& rect) const;
  bool isLockedByThisThread(const RECT& rect) const;
  HRESULT readyForBlit() const;
  HRESULT clipBlit(const RECT& to, Region& parts) const;
  HRESULT fill(const RECT& to, const DDBLTFX* effects);
  HRESULT copy(const RECT& to, const Surface& source, const RECT& from);

  DDSURFACEDESC description_;
  std::byte* memory_;
  Canvas canvas_;
  std::vector<HeldLock> locks_;
  Clipper* clipper_ = nullptr;
  Surface* nextMipmap_ = nullptr;
  bool lost_ = false;
  bool ofOldMode_ = false;
};

void loseSurfacesToModeChange();

}  // namespace zelhost
