// The names of DirectDraw's results, for the log.
#pragma once

#include <cstdint>

// "Unknown" for anything else, success included.
const char* ddrawErrorName(int32_t result);
