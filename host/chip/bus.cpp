// Turns origins into video memory, and malformed input into faults.

#include "chip/bus.h"

#include <cstdarg>
#include <cstdio>

#include "ddraw/video_memory.h"
#include "kernel/machine.h"
#include "zel64/registers.h"

namespace zelhost::chip {

void reject(const char* format, ...) {
  char reason[200];
  va_list arguments;
  va_start(arguments, format);
  std::vsnprintf(reason, sizeof reason, format, arguments);
  va_end(arguments);
  reportFault("zel64: %s", reason);
  throw Rejected{};
}

std::span<std::byte> surfaceAt(uint32_t origin, const char* role) {
  // The board models no AGP aperture, so a bus address can only be a video memory offset gone astray.
  if (origin & zel64::kOriginInAgp) reject("the %s origin 0x%X is a bus address in AGP memory", role, origin);
  const std::span<std::byte> memory = videoMemory();
  if (origin >= memory.size() || !isAllocatedVideoMemory(&memory[origin], 1)) {
    reject("the %s origin 0x%X lies in no live surface", role, origin);
  }
  size_t fits = 1, tooLarge = memory.size() - origin + 1;
  while (tooLarge - fits > 1) {
    const size_t middle = fits + (tooLarge - fits) / 2;
    (isAllocatedVideoMemory(&memory[origin], middle) ? fits : tooLarge) = middle;
  }
  return memory.subspan(origin, fits);
}

}  // namespace zelhost::chip
