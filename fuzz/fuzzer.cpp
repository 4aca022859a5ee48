// The libFuzzer target. ZELHOST_SCREEN gives the display mode for the whole process.
#include <dirent.h>
#include <zelhost.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "input.h"
#include "interpreter.h"

// An emulator passes on 64-bit directory offsets, for which the C library's 32-bit readdir fails. libFuzzer
// would take every corpus for empty.
extern "C" dirent* readdir(DIR* directory) {
  static dirent narrow;
  const dirent64* wide = readdir64(directory);
  if (!wide) return nullptr;
  narrow.d_type = wide->d_type;
  std::strcpy(narrow.d_name, wide->d_name);
  return &narrow;
}

// The driver's coverage counters must be known before the first input.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  if (!zelhost::loadDriver()) std::abort();
  interpret({});  // Settles what is read only once, so that a finding repeats as it was found.
  return 0;
}

extern "C" size_t LLVMFuzzerMutate(uint8_t* bytes, size_t size, size_t limit);

// A run is slow, and a changed byte seldom changes much of it. So half of the time an input keeps the state
// that its beginning builds up, and goes on with new steps.
extern "C" size_t LLVMFuzzerCustomMutator(uint8_t* bytes, size_t size, size_t limit, unsigned seed) {
  constexpr size_t kNewBytes = 300;
  Input random = Input::fromSeed(seed);
  if (random.oneIn(2)) return LLVMFuzzerMutate(bytes, size, limit);
  const size_t kept = random.below(size + 1), total = std::min(kept + kNewBytes, limit);
  std::generate(bytes + kept, bytes + total, [&] { return random.byte(); });
  return total;
}

// A third of the runs each put every buffer against guard pages before or after it, so that a store past a
// buffer crashes, also from generated code. The choice follows the input, so that a finding repeats.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
  const std::vector<std::string> faults =
      interpret({bytes, size}, static_cast<zelhost::GuardPages>(size % 3));
  for (const std::string& fault : faults) std::fprintf(stderr, "fuzzer: %s\n", fault.c_str());
  if (!faults.empty()) std::abort();
  return 0;
}
