// The surface formats that the DirectDraw texture manager uses unless a device brings its own.
#include "texture/surface_formats.h"

#include "texture/texture_formats.h"

namespace {

template <class... Layouts>
constexpr std::array<GlDDrawTexFormat, sizeof...(Layouts)> kExpanded = {
    {{kExpandToArgb8<Layouts>, argb8PixelFormat(DDPF_RGB)}...}};

// Indexed by GlTexFormatId.
constexpr const auto& __glDDrawTexFormats =
    kExpanded<LayoutL8, LayoutLA8, LayoutRGB8, LayoutRGB332, LayoutXRGB1555, LayoutRGB565, LayoutRGBA8,
              LayoutRGBA4, LayoutARGB4, LayoutRGBA5551, LayoutARGB1555, LayoutA8, LayoutI8, LayoutCI8,
              LayoutCI16>;

static_assert(__glDDrawTexFormats.size() == kGenericTexFormatCount);

}  // namespace

const GlDDrawTexFormat* __glLookupDDrawTextureFormat(GLint id) {
  return id >= 0 && id < kGenericTexFormatCount ? &__glDDrawTexFormats[id] : nullptr;
}
