// A stretch of the chip's memory as an array of pixels, depth values or texels.
// Every access is checked against the surface that the origin lies in.
#pragma once

#include <cstdint>
#include <span>

#include "chip/bus.h"

namespace zelhost::chip {

class Surface {
 public:
  Surface() = default;
  Surface(uint32_t origin, uint32_t elementBytes, const char* role)
      : bytes_(surfaceAt(origin, role)), elementBytes_(elementBytes), role_(role) {}

  uint32_t load(uint32_t index) const {
    const std::byte* element = at(index);
    uint32_t value = 0;
    for (uint32_t i = 0; i < elementBytes_; ++i) value |= std::to_integer<uint32_t>(element[i]) << 8 * i;
    return value;
  }

  void store(uint32_t index, uint32_t value) const {
    std::byte* element = at(index);
    for (uint32_t i = 0; i < elementBytes_; ++i) element[i] = static_cast<std::byte>(value >> 8 * i & 0xFF);
  }

 private:
  std::byte* at(uint32_t index) const {
    if ((uint64_t{index} + 1) * elementBytes_ > bytes_.size()) {
      reject("element %u lies outside the %s surface", index, role_);
    }
    return bytes_.data() + index * elementBytes_;
  }

  std::span<std::byte> bytes_;
  uint32_t elementBytes_ = 0;
  const char* role_ = "";
};

}  // namespace zelhost::chip
