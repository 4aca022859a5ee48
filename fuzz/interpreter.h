// Runs a string of bytes as a short application: any GL, WGL and window calls, with any arguments.
#pragma once

#include <zelhost.h>

#include <cstdint>
#include <span>
#include <string>
#include <vector>

// The driver must be loaded, and is left loaded with nothing open. Answers with whatever went wrong short of
// a crash: a fault seen by the stand-in, a leak, a lock left held, the FPU left changed, a stray pixel.
// Guard pages make a stray store into a buffer's neighbourhood a crash, also from generated code.
std::vector<std::string> interpret(std::span<const uint8_t> bytes,
                                   zelhost::GuardPages guard = zelhost::GuardPages::kNone);
