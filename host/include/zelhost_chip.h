// What tests and benchmarks can do to the display driver and its chip: change what it offers, make it
// refuse, and see what it was sent. resetControls() puts all of this back.
#pragma once

#include <zelhost.h>

#include <cstdint>
#include <optional>
#include <vector>

#include "zel64/escapes.h"

#pragma GCC visibility push(default)
namespace zelhost {

struct ChipSettings {
  // These three matter when the driver is loaded.
  bool present = true;
  bool virtualSetup = false;  // sets zel64::kHandleVirtualSetup in the device handle
  bool refuseMicrocode = false;

  uint32_t dmaBufferWords = 16384;
  bool refuseDmaBuffers = false;

  // This escape reports success, but does nothing and answers nothing.
  std::optional<zel64::Escape> muteEscape;

  // Accept post lists and draw nothing. Also set by ZELHOST_CHIP=discard.
  bool discard = false;

  // Keep what takeChipTrace() returns.
  bool trace = false;
};

// Change these only while no other thread is drawing.
ChipSettings& chipSettings();

struct ChipCounters {
  int submissions = 0;
  int waits = 0;
  int pipeLoads = 0;  // by escape
  int dmaBuffers = 0;

  // These stay 0 while the chip discards.
  int registerPosts = 0;
  int dataPosts = 0;
  int dataWords = 0;
  int triangles = 0;       // culled ones and those of strips included
  int stripTriangles = 0;  // those named by addresses
  int lines = 0;
};

// The counts after the chip has run what was submitted.
ChipCounters chipCounters();

struct TracedPost {
  uint32_t flags;
  std::vector<uint32_t> words;
};

struct ChipTrace {
  std::vector<zel64::Escape> escapes;
  std::vector<TracedPost> posts;
};

// What was sent since the last take, after the chip has run it.
ChipTrace takeChipTrace();

}  // namespace zelhost
#pragma GCC visibility pop
