// Tells the glFinish that the runtime makes on its way to a swap from an application's own.

#include <windows.h>

#include <atomic>
#include <cstdint>

#include "icd/runtime.h"

namespace {

// The runtime's wglSwapBuffers calls glFinish within this many bytes of its start.
constexpr uintptr_t kSwapProcedureBytes = 256;

// Zero while the runtime cannot be found; the next call then looks again.
uintptr_t runtimeSwapAddress() {
  static constinit std::atomic<uintptr_t> known{0};
  uintptr_t address = known.load(std::memory_order_relaxed);
  if (address) return address;

  HMODULE runtime = GetModuleHandleA("opengl32");
  if (runtime) address = reinterpret_cast<uintptr_t>(GetProcAddress(runtime, "wglSwapBuffers"));
  known.store(address, std::memory_order_relaxed);
  return address;
}

}  // namespace

bool __wglIsInRuntimeSwap(const void* returnAddress) {
  const uintptr_t swap = runtimeSwapAddress();
  const uintptr_t caller = reinterpret_cast<uintptr_t>(returnAddress);
  return swap && (caller > swap ? caller - swap : swap - caller) < kSwapProcedureBytes;
}
