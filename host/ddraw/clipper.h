// A clipper follows the visible region of one window.
#pragma once

#include <optional>

#include "ddraw/com_object.h"
#include "user/region.h"

namespace zelhost {

class Clipper final : public ComObject<IDirectDrawClipper> {
 public:
  explicit Clipper(const LiveObject* creator) : ComObject("clipper", creator) {}

  STDMETHOD(GetClipList)(LPRECT bounds, LPRGNDATA list, LPDWORD size) override;
  STDMETHOD(IsClipListChanged)(BOOL* changed) override;
  STDMETHOD(SetHWnd)(DWORD flags, HWND window) override;

  // In screen coordinates; null without a live window. Needs the machine lock.
  const Region* region() const;

 private:
  HWND window_ = nullptr;
  std::optional<Region> lastFetched_;
};

}  // namespace zelhost
