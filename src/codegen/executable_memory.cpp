// Executable memory from the system's page allocator.
#include "codegen/executable_memory.h"

#include <windows.h>

uint8_t* allocateExecutable(size_t bytes) {
  return static_cast<uint8_t*>(
      VirtualAlloc(nullptr, bytes, MEM_COMMIT | MEM_RESERVE, PAGE_EXECUTE_READWRITE));
}

void releaseExecutable(uint8_t*& block) {
  if (block) VirtualFree(block, 0, MEM_RELEASE);
  block = nullptr;
}

void publishCode(const void* code, size_t bytes) { FlushInstructionCache(GetCurrentProcess(), code, bytes); }
