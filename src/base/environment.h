// The environment variables that switch parts of the driver on and off.
#pragma once

#include <cstdlib>

// The variable's decimal value; text that is no number reads as 0.
inline long environmentNumber(const char* name, long whenUnset) {
  const char* text = std::getenv(name);
  return text ? std::strtol(text, nullptr, 10) : whenUnset;
}
