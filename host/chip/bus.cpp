// Turns origins into video memory, and malformed input into faults.

#include "chip/bus.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <ranges>

#include "ddraw/video_memory.h"
#include "kernel/machine.h"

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
  const std::span<std::byte> memory = videoMemory();
  if (origin >= memory.size() || !isAllocatedVideoMemory(&memory[origin], 1)) {
    reject("the %s origin 0x%X lies in no live surface", role, origin);
  }
  const auto sizes = std::views::iota(size_t{1}, memory.size() - origin + 1);
  const auto tooLarge = std::ranges::partition_point(
      sizes, [&](size_t size) { return isAllocatedVideoMemory(&memory[origin], size); });
  return memory.subspan(origin, *tooLarge - 1);
}

}  // namespace zelhost::chip
