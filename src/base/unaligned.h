// Loads and stores that assume nothing of an address's alignment or of the type last stored there:
// client memory, pixel rows and recorded commands.
#pragma once

#include <cstring>

template <class T>
inline T loadUnaligned(const void* address) {
  T value;
  std::memcpy(&value, address, sizeof value);
  return value;
}

template <class T>
inline void storeUnaligned(void* address, const T& value) {
  std::memcpy(address, &value, sizeof value);
}
