// The only memory in the driver that can be executed. Data is kept off these pages, since a store near
// running code makes the processor throw away what it has decoded.
#pragma once

#include <cstddef>
#include <cstdint>

// Null when the system refuses.
uint8_t* allocateExecutable(size_t bytes);

// Accepts null.
void releaseExecutable(uint8_t*& block);

// Must come between writing code and running it.
void publishCode(const void* code, size_t bytes);
