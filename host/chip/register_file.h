// The chip's registers and its palette, as the DMA stream leaves them.
// Drawing from a register that was never written is rejected.
#pragma once

#include <array>
#include <bitset>
#include <cstdint>

#include "zel64/registers.h"

namespace zelhost::chip {

class RegisterFile {
 public:
  void writeGroup(const zel64::RegisterGroup& group);

  uint32_t operator[](zel64::Register reg) const;

  // Rejects the stream unless the bits of `mask` in the register are `expected`.
  void require(zel64::Register reg, uint32_t expected, uint32_t mask = ~0u) const;

  // Rejects the stream if it has left a palette load unfinished.
  void requirePaletteComplete();

  uint16_t paletteEntry(uint8_t index) const;

 private:
  void write(zel64::Register reg, uint32_t value);
  void startPaletteLoad();
  void loadPaletteEntries(uint32_t pair);

  std::array<uint32_t, 256> values_{};
  std::bitset<256> written_;
  std::array<uint16_t, zel64::kPaletteEntries> palette_{};
  uint32_t paletteFilled_ = 0;
  bool paletteLoading_ = false;
};

}  // namespace zelhost::chip
