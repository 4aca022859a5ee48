// The process's record of the device, the memory that the chip can reach, and its registry settings.

#include "device/device_info.h"

#include <windows.h>

#include "zel64/registers.h"

namespace {

constexpr char kRegistryKey[] = "SYSTEM\\CurrentControlSet\\Services\\zel64\\Device0";

}  // namespace

GlZelDeviceInfo __glZelDeviceInfo;

GlZelMemoryType __glZelBufferMemoryType(uintptr_t address) {
  const GlZelDeviceInfo& info = __glZelDeviceInfo;
  if (address >= info.videoBase && address < info.videoEnd) return GlZelMemoryType::kVideo;
  // While the aperture's place is unknown, the low end of the heap must not pass for it.
  if (info.agpBase != 0 && address >= info.agpBase && address < info.agpEnd) return GlZelMemoryType::kAgp;
  return GlZelMemoryType::kUnreachable;
}

std::optional<uint32_t> chipOrigin(uintptr_t address) {
  const GlZelDeviceInfo& info = __glZelDeviceInfo;
  switch (__glZelBufferMemoryType(address)) {
    case GlZelMemoryType::kVideo: return address - info.videoBase;
    case GlZelMemoryType::kAgp: return (address - info.agpBase + info.agpBusBase) | zel64::kOriginInAgp;
    default: return std::nullopt;
  }
}

bool __glZelGetRegistryDWord(const char* name, uint32_t* value) {
  HKEY key;
  if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, kRegistryKey, 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS)
    return false;
  DWORD word = 0;  // the value may be of any type, and shorter
  DWORD size = sizeof word;
  const bool found =
      RegQueryValueExA(key, name, nullptr, nullptr, reinterpret_cast<BYTE*>(&word), &size) == ERROR_SUCCESS;
  RegCloseKey(key);
  if (found) *value = word;
  return found;
}
