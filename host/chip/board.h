// Everything that the display driver and the chip remember between escapes. It needs the machine lock.
#pragma once

#include <zelhost_chip.h>

#include <map>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "chip/register_file.h"
#include "zel64/dma.h"

namespace zelhost::chip {

inline uint32_t virtualAddress(const void* pointer) { return reinterpret_cast<uintptr_t>(pointer); }

struct DmaBuffer {
  std::unique_ptr<uint32_t[]> memory;  // the words, then the trailer
  uint32_t words;
  zel64::DmaBufferTrailer bus;
};

// The microcode block: one page, in which the pipes follow each other slot by slot.
inline constexpr uint32_t kMicrocodeBusAddress = 0x0F020000;
inline constexpr uint32_t kMicrocodeHandle = 0x7A01;
inline constexpr uint32_t kBlankMicrocode = 0xFFFFFFFF;

struct Board {
  uint32_t deviceHandle = zel64::kNoDevice;
  std::vector<uint32_t> microcode;        // empty while there is no block
  std::map<uint32_t, DmaBuffer> buffers;  // by handle
  uint32_t lastBufferHandle = 0;

  // Submitted, and run as late as a driver may expect, so that a missing wait shows as wrong pixels.
  std::vector<std::vector<zel64::Post>> pendingLists;

  RegisterFile registers;
  std::optional<zel64::Pipe> loadedPipe;  // by escape

  ChipSettings settings;
  ChipCounters counters;
  ChipTrace trace;

  bool virtualSetup() const { return deviceHandle & zel64::kHandleVirtualSetup; }
};

Board& board();

// The pipe whose code starts at that offset in the microcode block.
zel64::Pipe pipeAt(uint32_t offset);

// The words that a post names.
std::span<const uint32_t> postData(const zel64::Post& post);

}  // namespace zelhost::chip
