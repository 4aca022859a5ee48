// Builds the table of a family of kernels from its one template.
#pragma once

#include <utility>

#include "fastraster/spanlets/kernel_tables.h"
#include "fastraster/spanlets/pixel_format.h"

// Family<Format>::member<kIndex>() gives the kernel for an index, or null.
template <template <class> class Family, class Format, size_t kCount>
inline constexpr std::array<GlSpanlet, kCount> kKernels = [
]<size_t... kIndex>(std::index_sequence<kIndex...>) {
  return std::array<GlSpanlet, kCount>{Family<Format>::template member<kIndex>()...};
}
(std::make_index_sequence<kCount>());

template <template <class> class Family, size_t kRgbCount, size_t kIndexCount>
constexpr GlFRTypeTable<const GlSpanlet*> kernelsByType() {
  GlFRTypeTable<const GlSpanlet*> tables{};
  tables[kFBColorIndex] = kKernels<Family, Index8, kIndexCount>.data();
  tables[kFBRGB332] = kKernels<Family, Rgb332, kRgbCount>.data();
  tables[kFBXRGB1555] = kKernels<Family, Xrgb1555, kRgbCount>.data();
  tables[kFBRGB565] = kKernels<Family, Rgb565, kRgbCount>.data();
  tables[kFBXRGB8888] = kKernels<Family, Xrgb8888, kRgbCount>.data();
  return tables;
}
