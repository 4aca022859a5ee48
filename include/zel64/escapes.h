// The escapes of the zel64 display driver: their numbers and the records that they carry.
// Addresses travel as 32-bit words; "virtual" is the process's view, "bus" the chip's.
#pragma once

#include <cstdint>

namespace zel64 {

inline constexpr int kEscapeBase = 0x4B564E00;

enum class Escape : int {
  kGetPitch = kEscapeBase | 0x03,           // zero word -> the screen's pitch in pixels
  kOpenDevice = kEscapeBase | 0x20,         // nothing -> device handle
  kCloseDevice = kEscapeBase | 0x21,        // device handle -> one word without meaning
  kEndBusMaster = kEscapeBase | 0x23,       // nothing -> nothing
  kAllocateMicrocode = kEscapeBase | 0x24,  // MicrocodeRequest -> virtual address of the block, or 0
  kFreeMicrocode = kEscapeBase | 0x25,      // the block's handle -> nothing
  kGetDmaBuffer = kEscapeBase | 0x29,       // nothing -> DmaBufferGrant
  kFreeDmaBuffer = kEscapeBase | 0x2A,      // DmaBufferRelease -> nothing
  kSubmitPosts = kEscapeBase | 0x2E,        // posts and the zero post -> nothing
  kWaitIdle = kEscapeBase | 0x30,           // nothing -> nothing
  kLoadPipe = kEscapeBase | 0x31,           // PipeRange -> nothing
  kGetModeInfo = kEscapeBase | 0xED,        // zero word -> ModeInfo
  kGetDriverInfo = kEscapeBase | 0xF0,      // zero word -> DriverInfo
};

inline constexpr uint32_t kNoDevice = 0xFFFFFFFF;

// Set in the handle of a device whose setup engine is no bus master: pipes are loaded with kLoadPipe, and
// strips name their vertices by virtual address.
inline constexpr uint32_t kHandleVirtualSetup = 0x80000000;

struct DriverInfo {
  uint32_t reserved0;
  uint32_t videoMemoryBytes;
  uint32_t reserved1[38];
};
static_assert(sizeof(DriverInfo) == 160);

struct ModeInfo {
  uint32_t width;
  uint32_t height;
  uint32_t reserved0[2];
  uint32_t bitsPerPixel;
  uint32_t reserved1[5];
};
static_assert(sizeof(ModeInfo) == 40);

// A new microcode block starts with the bus address of each of its pages, followed by its handle.
inline constexpr uint32_t kMicrocodePageBytes = 128 * 1024;

struct MicrocodeRequest {
  uint32_t pages;
  uint32_t mustBeOne[2];
};
static_assert(sizeof(MicrocodeRequest) == 12);

struct PipeRange {
  uint32_t virtualStart;
  uint32_t virtualEnd;
};
static_assert(sizeof(PipeRange) == 8);

struct DmaBufferGrant {
  uint32_t handle;  // 0 when the request is refused
  uint32_t virtualStart;
  uint32_t words;
};
static_assert(sizeof(DmaBufferGrant) == 12);

// Follows the last usable word of every DMA buffer. Both words are bus addresses of the buffer's start.
struct DmaBufferTrailer {
  uint32_t vertexBusStart;  // as the setup engine sees it, for the addresses in strips
  uint32_t postBusStart;    // as the command fetcher sees it, for the starts of posts
};

struct DmaBufferRelease {
  uint32_t handle;
  uint32_t virtualStart;
  uint32_t reserved[2];
};
static_assert(sizeof(DmaBufferRelease) == 16);

}  // namespace zel64
