// Surfaces, blits and clippers: above all, that they refuse what real ones would.
#include <ddraw.h>

#include "host/machine_test.h"

namespace {

constexpr DWORD kOffscreen = DDSCAPS_OFFSCREENPLAIN | DDSCAPS_VIDEOMEMORY;

struct Releaser {
  void operator()(IUnknown* object) const { object->Release(); }
};

template <class Interface>
using Owned = std::unique_ptr<Interface, Releaser>;

template <class Record>
Record sized() {
  Record record = {};
  record.dwSize = sizeof record;
  return record;
}

class DirectDrawTest : public MachineTest {
 protected:
  DirectDrawTest() {
    IDirectDraw* object;
    DirectDrawCreate(nullptr, &object, nullptr);
    object->SetCooperativeLevel(nullptr, DDSCL_NORMAL);
    directDraw.reset(object);
  }

  Owned<IDirectDrawSurface> create(DWORD caps, DWORD width = 0, DWORD height = 0) {
    auto request = sized<DDSURFACEDESC>();
    request.dwFlags = width ? DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT : DDSD_CAPS;
    request.dwWidth = width;
    request.dwHeight = height;
    request.ddsCaps.dwCaps = caps;
    IDirectDrawSurface* surface;
    directDraw->CreateSurface(&request, &surface, nullptr);
    return Owned<IDirectDrawSurface>(surface);
  }

  Owned<IDirectDraw> directDraw;
};

TEST_F(DirectDrawTest, BlitsAndClipListsFollowTheWindow) {
  HWND window = createPlainWindow({.width = 8, .height = 8, .x = -2, .y = 0});
  const auto primary = create(DDSCAPS_PRIMARYSURFACE), back = create(kOffscreen, 8, 8);
  auto effects = sized<DDBLTFX>();
  effects.dwFillColor = 0xFF0000;
  back->Blt(nullptr, nullptr, nullptr, DDBLT_COLORFILL, &effects);
  effects.dwFillColor = 0x0000FF;
  RECT stripe = {3, 0, 4, 8}, place = {-2, 0, 6, 8};
  back->Blt(&stripe, nullptr, nullptr, DDBLT_COLORFILL, &effects);
  EXPECT_EQ(primary->Blt(&place, back.get(), nullptr, DDBLT_WAIT, nullptr), DDERR_INVALIDRECT);

  IDirectDrawClipper* clipper;
  directDraw->CreateClipper(0, &clipper, nullptr);
  clipper->SetHWnd(0, window);
  primary->SetClipper(clipper);
  EXPECT_EQ(clipper->Release(), 1u);

  struct {
    RGNDATAHEADER header;
    RECT rects[1];
  } list;
  DWORD size = sizeof list;
  BOOL changed;
  EXPECT_EQ(clipper->GetClipList(nullptr, reinterpret_cast<RGNDATA*>(&list), &size), DD_OK);
  clipper->IsClipListChanged(&changed);
  EXPECT_FALSE(changed);
  HWND cover = createPlainWindow({.width = 8, .height = 4, .x = 4, .y = 4});
  clipper->IsClipListChanged(&changed);
  EXPECT_TRUE(changed);
  EXPECT_EQ(clipper->GetClipList(nullptr, reinterpret_cast<RGNDATA*>(&list), &size), DDERR_REGIONTOOSMALL);

  Image expected = readScreen({0, 0, 8, 8});
  expected.fill(0, 4, 6, 4, kRed).fill(0, 0, 4, 4, kRed).fill(1, 0, 1, 8, kBlue);
  EXPECT_EQ(primary->Blt(&place, back.get(), nullptr, DDBLT_WAIT, nullptr), DD_OK);
  EXPECT_IMAGE(readScreen({0, 0, 8, 8}), expected);
  DestroyWindow(cover);
  DestroyWindow(window);
}

TEST_F(DirectDrawTest, ALockGivesItsCornerAndBarsBlits) {
  const auto primary = create(DDSCAPS_PRIMARYSURFACE);
  auto locked = sized<DDSURFACEDESC>();
  for (RECT bad : {RECT{5, 5, 5, 9}, RECT{-1, 0, 4, 4}, RECT{250, 0, 257, 4}}) {
    EXPECT_EQ(primary->Lock(&bad, &locked, DDLOCK_WAIT, nullptr), DDERR_INVALIDPARAMS);
  }
  RECT rect = {3, 5, 4, 6};
  ASSERT_EQ(primary->Lock(&rect, &locked, DDLOCK_WAIT, nullptr), DD_OK);
  EXPECT_GT(locked.lPitch, 256 * 4);
  *static_cast<uint32_t*>(locked.lpSurface) = 0x123456;
  EXPECT_EQ(zelhost::readScreenValues(rect)[0], 0x123456u);

  auto effects = sized<DDBLTFX>();
  EXPECT_EQ(primary->Blt(nullptr, nullptr, nullptr, DDBLT_COLORFILL, &effects), DDERR_SURFACEBUSY);
  EXPECT_EQ(primary->Unlock(locked.lpSurface), DD_OK);
  EXPECT_EQ(primary->Unlock(locked.lpSurface), DDERR_NOTLOCKED);
}

TEST_F(DirectDrawTest, VideoMemoryRunsOutAndComesBack) {
  constexpr DWORD kMipmaps = DDSCAPS_TEXTURE | DDSCAPS_MIPMAP | DDSCAPS_COMPLEX | DDSCAPS_VIDEOMEMORY;
  zelhost::limitVideoMemory((8 * 4 + 4 * 2 + 2 * 1) * 4);
  auto first = create(kMipmaps, 8, 4);
  EXPECT_EQ(zelhost::ledger()["surface"], 3);
  EXPECT_FALSE(create(kMipmaps, 1, 1));
  EXPECT_TRUE(create(DDSCAPS_OFFSCREENPLAIN | DDSCAPS_SYSTEMMEMORY, 64, 64));

  first.reset();
  EXPECT_FALSE(create(kMipmaps, 4, 10));  // Its first level alone would fit.
  EXPECT_TRUE(create(kMipmaps, 8, 4));
}

TEST_F(DirectDrawTest, LostSurfacesAreRestoredOnlyInTheirOwnMode) {
  const auto primary = create(DDSCAPS_PRIMARYSURFACE), back = create(kOffscreen, 8, 8);
  auto locked = sized<DDSURFACEDESC>();
  zelhost::loseSurfaces();
  EXPECT_EQ(back->Lock(nullptr, &locked, DDLOCK_WAIT, nullptr), DDERR_SURFACELOST);
  EXPECT_EQ(back->Restore(), DD_OK);
  EXPECT_EQ(back->IsLost(), DD_OK);
  EXPECT_FALSE(create(DDSCAPS_PRIMARYSURFACE));

  zelhost::changeDisplayMode({320, 200, 16});
  EXPECT_EQ(back->Restore(), DDERR_WRONGMODE);
  EXPECT_EQ(primary->Restore(), DDERR_WRONGMODE);
  EXPECT_EQ(create(DDSCAPS_PRIMARYSURFACE)->GetSurfaceDesc(&locked), DD_OK);
  EXPECT_EQ(locked.ddpfPixelFormat.dwRBitMask, 0xF800u);
}

}  // namespace
