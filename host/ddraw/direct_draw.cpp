// The DirectDraw object, which makes surfaces and clippers, and its second interface.
#include "ddraw/surface.h"
#include "ddraw/video_memory.h"
#include "kernel/restart.h"

namespace zelhost {
namespace {

// Makes DirectDraw objects and, through them, clippers and surfaces. CreateSurface works only
// after SetCooperativeLevel; it sends a primary request to createPrimary, which lays the surface
// over the start of video memory, and any other through checkOffscreenRequest to allocateChain and
// allocateSurface. What an object makes names it as creator, and the list of live objects is
// searched by that name to find a second primary or an early release. The second interface
// forwards to the first object and holds a reference on it.
constexpr IID kDirectDraw2Id = {0xB3A6F3E0, 0x2B43, 0x11CF, {0xA2, 0xDE, 0x00, 0xAA, 0x00, 0xB9, 0x33, 0x56}};
constexpr DWORD kShapeFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT;
constexpr DWORD kLargestSide = 8192;
constexpr DWORD kPitchStep = 32;  // The chip draws into rows of a whole number of these pixels.

// Bytes put before the pixels of offscreen surfaces that are not textures. Guarded by the machine
// lock.
size_t surfaceMisalignment = 0;

DDSURFACEDESC describeScreen() {
  const DisplayMode& mode = machine().screen;
  const PixelLayout layout = layoutOfDepth(mode.depth);
  DDSURFACEDESC screen = {};
  screen.dwSize = sizeof screen;
  screen.dwFlags = kShapeFlags | DDSD_PITCH | DDSD_PIXELFORMAT;
  screen.dwWidth = mode.width;
  screen.dwHeight = mode.height;
  // screenPitch() counts pixels, while lPitch is in bytes.
  screen.lPitch = screenPitch() * layout.bytes;
  screen.ddpfPixelFormat = {sizeof(DDPIXELFORMAT), DDPF_RGB,        0, 8ul * layout.bytes, layout.redMask,
                            layout.greenMask,      layout.blueMask, 0};
  // At 8 bits a pixel is a palette index, so the colour masks are zero.
  if (mode.depth == 8)
    screen.ddpfPixelFormat = {sizeof(DDPIXELFORMAT), DDPF_RGB | DDPF_PALETTEINDEXED8, 0, 8, 0, 0, 0, 0};
  screen.ddsCaps.dwCaps = DDSCAPS_PRIMARYSURFACE | DDSCAPS_VIDEOMEMORY;
  return screen;
}

HRESULT checkOffscreenRequest(const DDSURFACEDESC& request) {
  const DWORD caps = request.ddsCaps.dwCaps;
  if ((request.dwFlags & kShapeFlags) != kShapeFlags || !request.dwWidth || !request.dwHeight)
    return DDERR_INVALIDPARAMS;
  // With both sides at most 8192 and at most 4 bytes per pixel, a surface takes no more than 2^28
  // bytes, which keeps the 32-bit size arithmetic in allocateSurface from overflowing.
  if (request.dwWidth > kLargestSide) return DDERR_TOOBIGWIDTH;
  if (request.dwHeight > kLargestSide) return DDERR_TOOBIGHEIGHT;
  if ((caps & DDSCAPS_SYSTEMMEMORY) && (caps & DDSCAPS_VIDEOMEMORY)) return DDERR_INVALIDCAPS;
  if ((caps & DDSCAPS_MIPMAP) && !(caps & DDSCAPS_TEXTURE)) return DDERR_INVALIDCAPS;
  // Without a format of its own the surface takes the screen's, so there is nothing more to check.
  if (!(request.dwFlags & DDSD_PIXELFORMAT)) return DD_OK;

  const DDPIXELFORMAT& format = request.ddpfPixelFormat;
  const DWORD bits = format.dwRGBBitCount;
  // Leaves 8, 16, 24 and 32 bits, which allocateSurface can divide into whole bytes.
  const bool known = format.dwSize == sizeof format && bits % 8 == 0 && bits >= 8 && bits <= 32;
  return known ? DD_OK : DDERR_INVALIDPIXELFORMAT;
}

// Null when memory runs out. Texture rows are packed, because the chip is told only their width.
Surface* allocateSurface(const LiveObject* creator, const DDSURFACEDESC& request) {
  const DWORD caps = request.ddsCaps.dwCaps;
  // The screen's description supplies the defaults, above all the pixel format; size, capabilities
  // and pitch are then replaced.
  DDSURFACEDESC shape = describeScreen();
  shape.dwWidth = request.dwWidth;
  shape.dwHeight = request.dwHeight;
  // A request that names neither kind of memory gets video memory, and the surface's capabilities
  // say so.
  shape.ddsCaps.dwCaps = caps & DDSCAPS_SYSTEMMEMORY ? caps : caps | DDSCAPS_VIDEOMEMORY;
  if (request.dwFlags & DDSD_PIXELFORMAT) shape.ddpfPixelFormat = request.ddpfPixelFormat;
  const DWORD step = caps & DDSCAPS_TEXTURE ? 1 : kPitchStep;
  // Rounds the width up to a whole number of steps, then converts to bytes. At 16 bits, a width of
  // 100 gives 128 pixels or 256 bytes, but 200 bytes for a texture, whose step is 1.
  shape.lPitch = (shape.dwWidth + step - 1) / step * step * (shape.ddpfPixelFormat.dwRGBBitCount / 8);

  const size_t misalignment = caps & DDSCAPS_TEXTURE ? 0 : surfaceMisalignment;
  const size_t size = misalignment + shape.lPitch * shape.dwHeight;
  auto* memory =
      caps & DDSCAPS_SYSTEMMEMORY ? static_cast<std::byte*>(allocateBlock(size)) : allocateVideoMemory(size);
  return memory ? new Surface(creator, shape, memory, misalignment) : nullptr;
}

// A mipmap chain goes on until a side is one texel long.
Surface* allocateChain(const LiveObject* creator, DDSURFACEDESC request) {
  Surface* surface = allocateSurface(creator, request);
  if (!surface || !surface->has(DDSCAPS_MIPMAP | DDSCAPS_COMPLEX)) return surface;
  request.dwWidth /= 2;
  request.dwHeight /= 2;
  // A 64 x 16 request yields 64 x 16, 32 x 8, 16 x 4, 8 x 2 and 4 x 1; the next height would be 0.
  // The request is passed by value, so halving it leaves the caller's copy alone.
  if (request.dwWidth == 0 || request.dwHeight == 0) return surface;

  Surface* next = allocateChain(creator, request);
  if (!next) {
    // Each level releases its own surface as the failure travels back up, so the caller gets
    // either the whole chain or null.
    surface->Release();
    return nullptr;
  }
  surface->attachMipmap(next);
  return surface;
}

class DirectDraw final : public ComObject<IDirectDraw> {
 public:
  DirectDraw() : ComObject("DirectDraw object", nullptr) {}

  STDMETHOD(QueryInterface)(REFIID id, LPVOID* object) override;

  STDMETHOD(CreateClipper)(DWORD flags, LPDIRECTDRAWCLIPPER* clipper, IUnknown* outer) override {
    const MachineLock lock;
    *clipper = nullptr;
    if (const HRESULT planned = plannedResult(Call::kCreateClipper); FAILED(planned)) return planned;
    if (flags != 0 || outer) return DDERR_INVALIDPARAMS;
    *clipper = new Clipper(this);
    return DD_OK;
  }

  STDMETHOD(CreateSurface)(LPDDSURFACEDESC request, LPDIRECTDRAWSURFACE* surface, IUnknown* outer) override {
    const MachineLock lock;
    *surface = nullptr;
    if (const HRESULT planned = plannedResult(Call::kCreateSurface); FAILED(planned)) return planned;
    if (request->dwSize != sizeof *request || !(request->dwFlags & DDSD_CAPS) || outer)
      return DDERR_INVALIDPARAMS;
    if (!cooperates_) return DDERR_NOCOOPERATIVELEVELSET;
    // The primary branches off before the offscreen check, which would refuse it for having no
    // width and height.
    if (request->ddsCaps.dwCaps & DDSCAPS_PRIMARYSURFACE) return createPrimary(*request, *surface);
    if (const HRESULT checked = checkOffscreenRequest(*request); FAILED(checked)) return checked;
    *surface = allocateChain(this, *request);
    return *surface ? DD_OK : DDERR_OUTOFVIDEOMEMORY;
  }

  STDMETHOD(GetCaps)(LPDDCAPS driver, LPDDCAPS emulation) override {
    const MachineLock lock;
    if (const HRESULT planned = plannedResult(Call::kGetCaps); FAILED(planned)) return planned;
    // Either pointer may be null, but not both. The emulation structure keeps its zeros apart from
    // the size, and so reports no capabilities.
    for (DDCAPS* caps : {driver, emulation}) {
      if (!caps) continue;
      if (caps->dwSize != sizeof *caps) return DDERR_INVALIDPARAMS;
      *caps = {};
      caps->dwSize = sizeof *caps;
    }
    if (!driver) return emulation ? DD_OK : DDERR_INVALIDPARAMS;
    driver->dwCaps = DDCAPS_3D | DDCAPS_BLT | DDCAPS_BLTCOLORFILL;
    driver->dwCaps2 = machine().agpMemory ? DDCAPS2_NONLOCALVIDMEM : 0;
    driver->dwVidMemTotal = videoMemory().size();
    driver->dwVidMemFree = availableVideoMemory();
    return DD_OK;
  }

  STDMETHOD(GetDisplayMode)(LPDDSURFACEDESC description) override {
    const MachineLock lock;
    if (description->dwSize != sizeof *description) return DDERR_INVALIDPARAMS;
    *description = describeScreen();
    return DD_OK;
  }

  STDMETHOD(SetCooperativeLevel)(HWND, DWORD flags) override {
    const MachineLock lock;
    if (const HRESULT planned = plannedResult(Call::kSetCooperativeLevel); FAILED(planned)) return planned;
    // A refused level leaves cooperates_ as it was, so an earlier success still counts.
    if (flags != DDSCL_NORMAL) return DDERR_UNSUPPORTED;
    cooperates_ = true;
    return DD_OK;
  }

 private:
  HRESULT createPrimary(const DDSURFACEDESC& request, LPDIRECTDRAWSURFACE& primary) {
    // Size, format and pitch come from the screen, so a request that sets any other field is
    // refused.
    if (request.dwFlags != DDSD_CAPS) return DDERR_INVALIDPARAMS;
    // The list holds the objects of every creator and kind, so the cast skips clippers and
    // DirectDraw objects. A primary for which isOfCurrentMode() is false does not block a new one.
    for (LiveObject* object : all()) {
      const auto* other = dynamic_cast<Surface*>(object);
      if (other && other->creator() == this && other->has(DDSCAPS_PRIMARYSURFACE) &&
          other->isOfCurrentMode()) {
        return DDERR_PRIMARYSURFACEALREADYEXISTS;
      }
    }
    primary = new Surface(this, describeScreen(), videoMemory().data(), 0);
    return DD_OK;
  }

  // The real one would take them with it, and leave their holders with dangling pointers.
  void releaseHoldings() override {
    // A DirectDraw2 has no creator and is not found here. It needs no check, since its reference
    // keeps the count above zero.
    if (std::ranges::any_of(all(), [this](const LiveObject* object) { return object->creator() == this; })) {
      reportFault("a DirectDraw object is released before its surfaces and clippers");
    }
  }

  bool cooperates_ = false;
};

// A second face of the same object, with a count of its own.
class DirectDraw2 final : public ComObject<IDirectDraw2> {
 public:
  explicit DirectDraw2(DirectDraw& first) : ComObject("DirectDraw object", nullptr), first_(first) {
    first_.AddRef();
  }

  // What is made through this interface has first_ as its creator, just as if the first interface
  // had been called.
  STDMETHOD(CreateClipper)(DWORD flags, LPDIRECTDRAWCLIPPER* clipper, IUnknown* outer) override {
    return first_.CreateClipper(flags, clipper, outer);
  }
  STDMETHOD(CreateSurface)(LPDDSURFACEDESC request, LPDIRECTDRAWSURFACE* surface, IUnknown* outer) override {
    return first_.CreateSurface(request, surface, outer);
  }
  STDMETHOD(GetCaps)(LPDDCAPS driver, LPDDCAPS emulation) override {
    return first_.GetCaps(driver, emulation);
  }
  STDMETHOD(GetDisplayMode)(LPDDSURFACEDESC description) override {
    return first_.GetDisplayMode(description);
  }
  STDMETHOD(SetCooperativeLevel)(HWND window, DWORD flags) override {
    return first_.SetCooperativeLevel(window, flags);
  }

  STDMETHOD(GetAvailableVidMem)(LPDDSCAPS caps, LPDWORD total, LPDWORD free) override {
    const MachineLock lock;
    if (const HRESULT planned = plannedResult(Call::kGetAvailableVidMem); FAILED(planned)) return planned;
    // The capabilities choose which memory to report on, and either result pointer may be null.
    const bool nonLocal = caps->dwCaps & DDSCAPS_NONLOCALVIDMEM;
    if (total) *total = nonLocal ? machine().agpMemory : videoMemory().size();
    if (free) *free = nonLocal ? machine().agpMemory : availableVideoMemory();
    return DD_OK;
  }

 private:
  // Gives back the reference taken in the constructor, which deletes the first object if it was
  // the last one.
  void releaseHoldings() override { first_.Release(); }

  DirectDraw& first_;
};

// Defined down here because it needs the complete DirectDraw2. Each successful query makes a new
// face whose single reference belongs to the caller. The cast to the interface comes before the
// pointer loses its type, since the object has several bases.
HRESULT WINAPI DirectDraw::QueryInterface(REFIID id, LPVOID* object) {
  const MachineLock lock;
  *object = nullptr;
  if (const HRESULT planned = plannedResult(Call::kQueryInterface); FAILED(planned)) return planned;
  if (memcmp(&id, &kDirectDraw2Id, sizeof id) != 0) return E_NOINTERFACE;
  *object = static_cast<IDirectDraw2*>(new DirectDraw2(*this));
  return DD_OK;
}

}  // namespace

// Affects only surfaces made afterwards; existing ones keep their place.
void misalignSurfaces(size_t bytes) {
  const MachineLock lock;
  surfaceMisalignment = bytes;
}

void resetSurfaceAlignment() { misalignSurfaces(0); }

// Deletes directly, whatever the reference counts, so releaseHoldings() does not run. Each
// destructor takes its object out of the set, which is why the loop fetches the first element
// afresh instead of holding an iterator.
void discardDirectDrawObjects() {
  while (!LiveObject::all().empty()) delete *LiveObject::all().begin();
}

}  // namespace zelhost

// Accepts only the default driver, given as null. The new object starts with one reference, owned
// by the caller, and cannot make surfaces until SetCooperativeLevel succeeds.
HRESULT WINAPI DirectDrawCreate(GUID* driver, LPDIRECTDRAW* object, IUnknown* outer) {
  using namespace zelhost;
  const MachineLock lock;
  *object = nullptr;
  if (const HRESULT planned = plannedResult(Call::kDirectDrawCreate); FAILED(planned)) return planned;
  if (driver) return DDERR_INVALIDDIRECTDRAWGUID;
  if (outer) return DDERR_INVALIDPARAMS;
  *object = new DirectDraw();
  return DD_OK;
}
