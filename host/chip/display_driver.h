// What the rest of the stand-in asks of the display driver and its chip.
// All of it is called with the machine lock held, so it needs no lock of its own.
#pragma once

#include <cstddef>
#include <span>

namespace zelhost::chip {

// ExtEscape on a valid display device context; returns what ExtEscape returns.
int escape(int code, std::span<const std::byte> input, std::span<std::byte> output);

// Draws everything that was submitted. Called before each DirectDraw lock, blit and surface
// release, and before the screen is read or painted, so it must be cheap when idle.
void runPendingPosts();

// Puts the settings and counters of zelhost_chip.h back; an open device stays open.
void resetControls();

// The machine restarts: forgets the device, its buffers, its registers and any pending posts.
void powerOff();

}  // namespace zelhost::chip
