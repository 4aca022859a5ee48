// The x87 control word. It belongs to the application, so whoever changes it puts it back.
#pragma once

#include <cstdint>

enum FpuControlBits : uint16_t {
  kFpuExceptionsMasked = 0x003F,
  kFpuPrecisionBits = 0x0300,
  kFpuPrecision24 = 0x0000,
  kFpuPrecision53 = 0x0200,
  kFpuRoundingBits = 0x0C00,
  kFpuRoundToNearest = 0x0000,
  kFpuRoundTowardZero = 0x0C00,
};

inline uint16_t readFpuControl() {
  uint16_t control;
  asm volatile("fnstcw %0" : "=m"(control));
  return control;
}

inline void writeFpuControl(uint16_t control) { asm volatile("fldcw %0" : : "m"(control) : "memory"); }
