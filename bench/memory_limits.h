// What the driver holds and allocates, beside the most that it may.
#pragma once

#include <string_view>

// The rows whose names hold the filter.
void printMemoryLimits(std::string_view filter);
