// The stand-in's record of a thread. The C library makes the threads, so each gets its record, and its
// thread block behind FS, the first time that it needs one.
#pragma once

#include <windows.h>

#include <array>

namespace zelhost {

struct Thread {
  static constexpr DWORD kExpansionSlots = 64;

  std::array<void*, 1024> block = {};  // The page that FS addresses.
  std::array<void*, kExpansionSlots> expansionSlots = {};
  bool hasExpansionSlots = false;  // NT allocates them at the thread's first store to one.
  DWORD id = 0;
  DWORD lastError = 0;
  int locksHeld = 0;
  bool announcedToDriver = false;
};

Thread& currentThread();

// Identifiers only grow: every thread that is not known yet will get this one or a later one.
DWORD nextThreadId();

}  // namespace zelhost
