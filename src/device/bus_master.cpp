// The once-per-process conversation with the display driver: open the device, learn about its memory
// and the screen, and copy the microcode pipes into memory that the chip can fetch from.

#include "device/bus_master.h"

#include <ddraw.h>
#include <windows.h>

#include <cstring>

#include "device/device_info.h"
#include "device/escape.h"
#include "device/microcode/pipes.h"
#include "icd/ddraw_object.h"
#include "zel64/registers.h"

using namespace zel64;

// Filled by __glZelLoadVexaPipes and indexed by Pipe. loadPipeByEscape in dma.cpp takes a pipe's
// address range from here.
GlZelVexaPipeInfo __glZelVexaPipeInfo[kPipeCount];

namespace {

constexpr GUID kDirectDraw2Id = {
    0xB3A6F3E0, 0x2B43, 0x11CF, {0xA2, 0xDE, 0x00, 0xAA, 0x00, 0xB9, 0x33, 0x56}};

// Indexed by Pipe.
constexpr const uint8_t* kMicrocode[kPipeCount] = {vexaTriTextureGouraudZ16, vexaTriTextureGouraudZ16Alpha,
                                                   vexaLineAntialiasGouraudZ16Alpha};

// Rounds up to whole pages, so one byte beyond a page would already ask for two. The loader
// derives each pipe's bus address from the first page's alone, which holds only while there is a
// single page.
constexpr uint32_t kMicrocodePages = [] {
  uint32_t bytes = 0;
  for (const PipeLayout& layout : kPipeLayouts) bytes += layout.slotBytes;
  return (bytes + kMicrocodePageBytes - 1) / kMicrocodePageBytes;
}();
static_assert(kMicrocodePages == 1, "pages need not be neighbours on the bus");

int openCount;
uint32_t pVexaKernel;  // the display driver's handle of the microcode block

// `whenAbsent` doubles as the output, because a failed read leaves it untouched.
uint32_t registryValue(const char* name, uint32_t whenAbsent) {
  __glZelGetRegistryDWord(name, &whenAbsent);
  return whenAbsent;
}

// A device without non-local video memory is a success with size 0; false means that a query
// failed.
bool readAgpSize(IDirectDraw* directDraw) {
  DDCAPS caps{};
  caps.dwSize = sizeof caps;
  IDirectDraw2* directDraw2 = nullptr;
  if (FAILED(directDraw->GetCaps(&caps, nullptr)) ||
      FAILED(directDraw->QueryInterface(kDirectDraw2Id, reinterpret_cast<void**>(&directDraw2)))) {
    return false;
  }
  DDSCAPS nonLocal = {DDSCAPS_NONLOCALVIDMEM};
  DWORD total = 0;
  DWORD available = 0;
  const bool known = !(caps.dwCaps2 & DDCAPS2_NONLOCALVIDMEM) ||
                     SUCCEEDED(directDraw2->GetAvailableVidMem(&nonLocal, &total, &available));
  directDraw2->Release();
  __glZelDeviceInfo.agpSize = total;
  __glZelDeviceInfo.agpEnd = __glZelDeviceInfo.agpBase + total;
  return known;
}

bool __glZelGetDDrawInfo() {
  IDirectDraw* directDraw = __wglAllocateDDrawObject();
  if (!directDraw) return false;
  const bool known = readAgpSize(directDraw);
  __wglFreeDDrawObject(directDraw);
  return known;
}

bool __glZelGetDriverInfo() {
  constexpr uint32_t kZeroWord = 0;
  DriverInfo driver{};
  ModeInfo mode{};
  uint32_t pitch = 0;
  if (!askDriver(Escape::kGetDriverInfo, kZeroWord, &driver) ||
      !askDriver(Escape::kGetModeInfo, kZeroWord, &mode) ||
      !askDriver(Escape::kGetPitch, kZeroWord, &pitch)) {
    return false;
  }
  // Nothing is recorded until all three escapes have answered, so a failure leaves the old values
  // whole.
  GlZelDeviceInfo& info = __glZelDeviceInfo;
  info.videoSize = driver.videoMemoryBytes;
  info.screenWidth = mode.width;
  info.screenHeight = mode.height;
  info.bitsPerPixel = mode.bitsPerPixel;
  info.pitch = pitch;
  info.fullScreen = false;
  // The added 1 makes 15 bits count as two bytes: 16 / 8 = 2. Depths of 16, 24 and 32 still give
  // 2, 3 and 4.
  info.bytesPerPixel = (mode.bitsPerPixel + 1) / 8;
  info.bytesPerLine = pitch * info.bytesPerPixel;
  return true;
}

bool __glZelLoadVexaPipes() {
  const bool useAGP = __glZelDeviceInfo.agpSize != 0 && registryValue("Use AGP", 1) != 0;
  uint32_t pVexaVirtual = 0;
  askDriver(Escape::kAllocateMicrocode, MicrocodeRequest{kMicrocodePages, {1, 1}}, &pVexaVirtual);
  if (pVexaVirtual == 0) return false;

  // The first pipe overwrites these two words.
  const auto* pageList = reinterpret_cast<const uint32_t*>(pVexaVirtual);
  const uint32_t busStart = pageList[0];
  // The block arrives with one bus address for each page and then the handle, so with one page
  // these are words 0 and 1.
  pVexaKernel = pageList[kMicrocodePages];

  const uint32_t fetchFlags = useAGP ? kPipeStart | kPipeInAgp : kPipeStart;
  uint32_t offset = 0;
  for (uint32_t i = 0; i < kPipeCount; ++i) {
    GlZelVexaPipeInfo& pipe = __glZelVexaPipeInfo[i];
    pipe = {.size = kPipeLayouts[i].codeBytes,
            .slot = kPipeLayouts[i].slotBytes,
            .source = kMicrocode[i],
            .virtualAddress = pVexaVirtual + offset,
            .busAddress = busStart + offset,
            .busWord = (busStart + offset) | fetchFlags,
            .config = kPipeLayouts[i].config};
    std::memcpy(reinterpret_cast<void*>(pipe.virtualAddress), pipe.source, pipe.size);
    // Steps by the slot, not by the code size, so the next pipe starts where its layout reserves
    // room.
    offset += pipe.slot;
  }
  return true;
}

}  // namespace

bool __glZelBusMasterInit() {
  if (++openCount > 1) return true;

  GlZelDeviceInfo& info = __glZelDeviceInfo;
  info.forcePrimaryPitch = registryValue("User3D.ForcePrimaryPitch", 0) != 0;
  // Preset so that an open that brings no handle can be recognised below.
  info.deviceHandle = kNoDevice;
  askDriver(Escape::kOpenDevice, &info.deviceHandle);
  if (info.deviceHandle == kNoDevice) {
    // Undone by hand, since __glZelBusMasterExit would send escapes for a device that was never
    // opened. The next call tries afresh.
    --openCount;
    return false;
  }
  // The order matters: loading the pipes reads the agpSize that __glZelGetDDrawInfo stores.
  if (__glZelGetDDrawInfo() && __glZelGetDriverInfo() && __glZelLoadVexaPipes()) return true;
  // The count is 1 here, so this closes the device. If no pipes were loaded, pVexaKernel is 0 and
  // nothing is freed.
  __glZelBusMasterExit();
  return false;
}

bool __glZelBusMasterExit() {
  if (--openCount > 0) return true;

  if (pVexaKernel != 0) tellDriver(Escape::kFreeMicrocode, pVexaKernel);
  // Cleared so that a later set-up that fails before loading its pipes does not free this block
  // again.
  pVexaKernel = 0;
  sendEscape(Escape::kEndBusMaster);
  uint32_t unused = 0;
  askDriver(Escape::kCloseDevice, __glZelDeviceInfo.deviceHandle, &unused);
  return true;
}
