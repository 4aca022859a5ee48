// What the process knows about the chip, its memory and the screen.
// Filled when the library is loaded and when the primary surface is set up; read without a lock.
#pragma once

#include <cstdint>
#include <optional>

#include "zel64/escapes.h"

struct GlZelDeviceInfo {
  uint32_t deviceHandle;

  // Video memory starts with the primary surface. All of these are virtual addresses but agpBusBase.
  uintptr_t videoBase, videoEnd;
  uint32_t videoSize;
  uint32_t agpSize;
  uintptr_t agpBase, agpEnd;  // no escape tells where the aperture is, so the base stays 0
  uint32_t agpBusBase;

  bool busMasterOk;
  bool fullScreen;         // the newest context's first drawable was as large as the screen
  bool forcePrimaryPitch;  // all surfaces have the screen's pitch, so the chip can draw to the front too

  int pitch;  // of the screen, in pixels
  int screenWidth, screenHeight;
  int bitsPerPixel, bytesPerPixel, bytesPerLine;

  bool virtualSetup() const { return deviceHandle & zel64::kHandleVirtualSetup; }
};

extern GlZelDeviceInfo __glZelDeviceInfo;

enum class GlZelMemoryType { kVideo, kAgp, kUnreachable };

GlZelMemoryType __glZelBufferMemoryType(uintptr_t address);

// What the chip's origin registers call that address, if the chip can reach it.
std::optional<uint32_t> chipOrigin(uintptr_t address);

// Reads a value of the display driver's registry key. Failure leaves `value` as it was.
bool __glZelGetRegistryDWord(const char* name, uint32_t* value);
