// Register writes, and the palette load that a write to kRegLoadStart sets going.

#include "chip/register_file.h"

#include <utility>

#include "chip/bus.h"

namespace zelhost::chip {

using namespace zel64;

namespace {

// The registers that hold a value. Padding and palette data are missing because write() deals with
// them before it consults the table.
constexpr Register kRegisters[] = {
    kRegDrawControl,    kRegPixelFormat,    kRegDepthOrigin,    kRegPlaneMask,      kRegLoadLast,
    kRegLoadFirst,      kRegClipColumns,    kRegLoadTarget,     kRegLoadCount,      kRegPitch,
    kRegRowOrigin,      kRegClipTop,        kRegClipBottom,     kRegFogColor,       kRegLoadStart,
    kRegPipeAddress,    kRegCullControl,    kRegSetupControl,   kRegPipeConfig,     kRegTextureOrigin0,
    kRegTextureControl, kRegTextureKey,     kRegTextureKeyMask, kRegTextureCombine, kRegSync,
    kRegTextureFilter,  kRegTextureBorder,  kRegAlphaControl,   kRegTextureOrigin1, kRegTextureOrigin2,
    kRegTextureOrigin3, kRegTextureOrigin4, kRegColorOrigin,    kRegTextureWidth,   kRegSetupScale,
    kRegTextureHeight,  kRegSetupMask,      kRegSetupLimit,
};

constexpr auto kExists = [] {
  std::array<bool, 256> exists{};
  for (const Register reg : kRegisters) exists[reg] = true;
  return exists;
}();

}  // namespace

// The index names four registers, the first in its lowest byte: 0x44332211 starts with 0x11. The
// order counts, since a load start checks registers written before it.
void RegisterFile::writeGroup(const RegisterGroup& group) {
  for (int i = 0; i < 4; ++i) write(static_cast<Register>(group.index >> 8 * i), group.values[i]);
}

uint32_t RegisterFile::operator[](Register reg) const {
  // The values start as zeros, so only this bit tells a register set to 0 from one never set.
  if (!written_[reg]) reject("register 0x%02X is used but was never written", reg);
  return values_[reg];
}

// `expected` must lie within the mask, or no value can match.
void RegisterFile::require(Register reg, uint32_t expected, uint32_t mask) const {
  const uint32_t value = (*this)[reg];
  if ((value & mask) != expected) {
    reject("register 0x%02X holds 0x%08X, not 0x%08X under the mask 0x%08X", reg, value, expected, mask);
  }
}

void RegisterFile::requirePaletteComplete() {
  // The flag is cleared even when this rejects, so the next list can write registers again. The
  // short palette stays unusable through its count.
  if (std::exchange(paletteLoading_, false)) reject("a palette ends after %u entries", paletteFilled_);
}

uint16_t RegisterFile::paletteEntry(uint8_t index) const {
  // Also refuses a palette whose load was broken off partway.
  if (paletteFilled_ != kPaletteEntries) reject("an indexed texture is drawn without a palette");
  return palette_[index];
}

void RegisterFile::write(Register reg, uint32_t value) {
  // Unused slots of a group are skipped, even during a palette load.
  if (reg == kRegPadding) return;
  if (reg >= kRegPaletteData0 && reg <= kRegPaletteData3) return loadPaletteEntries(value);
  if (!kExists[reg]) reject("there is no register 0x%02X", reg);
  if (paletteLoading_) reject("register 0x%02X is written in the middle of a palette load", reg);

  // Stored before the load starts, because startPaletteLoad reads the command back from the
  // register file.
  values_[reg] = value;
  written_.set(reg);
  if (reg == kRegLoadStart) startPaletteLoad();
}

// The load's parameters must already be in their registers. The old palette is given up only after
// all of them pass, so a rejected start leaves it usable.
void RegisterFile::startPaletteLoad() {
  require(kRegLoadStart, kPaletteLoadCommand);
  require(kRegPixelFormat, kPixelPaletteLoad | kPixel16);
  require(kRegPitch, kPaletteLoadPitch);
  require(kRegLoadFirst, 0);
  require(kRegLoadLast, kPaletteEntries - 1);
  require(kRegLoadCount, kPaletteEntries);
  require(kRegLoadTarget, 0);
  paletteFilled_ = 0;
  paletteLoading_ = true;
}

void RegisterFile::loadPaletteEntries(uint32_t pair) {
  if (!paletteLoading_) reject("palette data arrives outside a palette load");
  // Each word carries two entries, the low half first: 0xBBBBAAAA stores 0xAAAA and then 0xBBBB.
  palette_[paletteFilled_++] = static_cast<uint16_t>(pair);
  palette_[paletteFilled_++] = static_cast<uint16_t>(pair >> 16);
  // The last entry ends the load by itself; data after that is rejected, and ordinary registers
  // can be written again.
  paletteLoading_ = paletteFilled_ < kPaletteEntries;
}

}  // namespace zelhost::chip
