// The environment variables that switch parts of the driver on and off.
#pragma once

#include <cstdlib>

// The variable's decimal value; text that is no number reads as 0.
inline long environmentNumber(const char* name, long whenUnset) {
  const char* text = std::getenv(name);
  return text ? std::strtol(text, nullptr, 10) : whenUnset;
}

// An on-off variable, of which only the number's low byte counts.
inline bool environmentSwitch(const char* name, bool whenUnset) {
  return static_cast<unsigned char>(environmentNumber(name, whenUnset)) != 0;
}
