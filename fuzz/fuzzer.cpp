// The libFuzzer target. ZELHOST_SCREEN gives the display mode for the whole process.
#include <zelhost.h>

#include <cstdio>
#include <cstdlib>

#include "interpreter.h"

// The driver's coverage counters must be known before the first input.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  if (!zelhost::loadDriver()) std::abort();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
  const std::vector<std::string> faults = interpret({bytes, size});
  for (const std::string& fault : faults) std::fprintf(stderr, "fuzzer: %s\n", fault.c_str());
  if (!faults.empty()) std::abort();
  return 0;
}
