// Opens and closes the device for the process, and keeps the setup engine's microcode pipes loaded.
#pragma once

#include <cstdint>

#include "zel64/dma.h"

struct GlZelVexaPipeInfo {
  uint32_t size;  // bytes of microcode
  uint32_t slot;  // bytes that it takes in the microcode block
  const uint8_t* source;
  uint32_t virtualAddress;
  uint32_t busAddress;
  uint32_t busWord;  // the bus address, with the flags that make the setup engine fetch from it
  uint32_t config;
};

extern GlZelVexaPipeInfo __glZelVexaPipeInfo[zel64::kPipeCount];

// These nest. A set-up that fails leaves nothing open and needs no shut-down.
bool __glZelBusMasterInit();
bool __glZelBusMasterExit();
