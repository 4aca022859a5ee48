// What a process can learn of its surroundings, and its line to the debugger.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <utility>

#include "kernel/machine.h"

using namespace zelhost;

namespace {

// Answers questions about the version and environment, lets a thread sleep, and collects debugger
// text until takeDebugOutput() empties it. Text and version are handled under the machine lock.
struct Debugger {
  std::string output;
  // Read once, when the object is first used; later changes to the variable have no effect.
  const bool echoes = std::getenv("ZELHOST_DEBUG") != nullptr;
};

}  // namespace

std::string zelhost::takeDebugOutput() {
  const MachineLock lock;
  return std::exchange(theOne<Debugger>().output, {});
}

void WINAPI OutputDebugStringA(LPCSTR text) {
  constexpr size_t kMostBytesKept = 1 << 20;  // An ordinary program never takes the output.
  const MachineLock lock;
  Debugger& debugger = theOne<Debugger>();
  // The size is tested before appending, so the last text kept may run past the limit. Echoing
  // goes on regardless.
  if (debugger.output.size() < kMostBytesKept) debugger.output += text;
  if (debugger.echoes) std::fputs(text, stderr);
}

HANDLE WINAPI GetCurrentProcess() { return INVALID_HANDLE_VALUE; }

void WINAPI Sleep(DWORD milliseconds) {
  // Sleep(0) has no time to wait, but still offers the processor to other threads.
  std::this_thread::yield();
  std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

BOOL WINAPI GetVersionExA(LPOSVERSIONINFOA version) {
  const MachineLock lock;
  if (plannedToFail(Call::kGetVersionEx) || version->dwOSVersionInfoSize != sizeof *version) {
    return failWith(ERROR_INSUFFICIENT_BUFFER);
  }
  constexpr OSVERSIONINFOA k95 = {sizeof k95, 4, 0, 950, VER_PLATFORM_WIN32_WINDOWS, ""};
  constexpr OSVERSIONINFOA kNt = {sizeof kNt, 4, 0, 1381, VER_PLATFORM_WIN32_NT, ""};
  *version = machine().family == WindowsFamily::k95 ? k95 : kNt;
  return TRUE;
}

DWORD WINAPI GetEnvironmentVariableA(LPCSTR name, LPSTR value, DWORD size) {
  const char* text = std::getenv(name);
  if (!text) return failWith<DWORD>(ERROR_ENVVAR_NOT_FOUND);
  const DWORD length = strlen(text);
  // The terminator needs room too: five characters with a size of 5 give 6 and leave the buffer
  // untouched, while a size of 6 gives 5.
  if (length >= size) return length + 1;
  memcpy(value, text, length + 1);
  return length;
}
