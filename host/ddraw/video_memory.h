// The board's memory: one block, shared with the chip, that starts with the screen and from which
// DirectDraw carves its surfaces. Everything here needs the machine lock.
#pragma once

#include <cstddef>
#include <span>

namespace zelhost {

// The whole block. Its address and size never change.
std::span<std::byte> videoMemory();

// Pixels from one scan line to the next; always more than the screen's width.
int screenPitch();

// Whether the bytes lie wholly inside the screen or inside one live surface.
bool isAllocatedVideoMemory(const std::byte* start, size_t size);

// Makes the screen's part black, after a change of mode.
void clearScreenMemory();

// A 32-byte aligned piece of what the screen leaves free, or null.
std::byte* allocateVideoMemory(size_t size);
void freeVideoMemory(std::byte* start);
size_t availableVideoMemory();

}  // namespace zelhost
