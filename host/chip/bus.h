// The chip's view of the machine around it: the memory that an origin names, and the way out when it is
// handed something that would hang real hardware.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace zelhost::chip {

// Thrown by reject(), and caught where an escape or a post list began.
struct Rejected {};

// Reports a fault, which fails the running test, and abandons the work in hand.
[[noreturn, gnu::format(printf, 1, 2)]] void reject(const char* format, ...);

// The bytes from an origin to the end of the live surface that holds it.
std::span<std::byte> surfaceAt(uint32_t origin, const char* role);

}  // namespace zelhost::chip
