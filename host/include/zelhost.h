// What tests and benchmarks can do to the stand-in that no Windows program could: rebuild the
// machine, make calls fail, and look behind the API. The chip's controls are in zelhost_chip.h.
#pragma once

#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <limits>
#include <map>
#include <string>
#include <vector>

#pragma GCC visibility push(default)
namespace zelhost {

// The machine

enum class WindowsFamily { kNt, k95 };

struct DisplayMode {
  int width = 1024;
  int height = 768;
  int depth = 32;  // 8 (3-3-2), 15 (5-5-5), 16 (5-6-5), 24 or 32; red is always on top.

  int bytesPerPixel() const { return (depth + 7) / 8; }
  bool operator==(const DisplayMode&) const = default;
};

struct Machine {
  DisplayMode screen;
  WindowsFamily family = WindowsFamily::kNt;
  size_t agpMemory = 0;  // Bytes that DirectDraw reports as non-local.

  bool operator==(const Machine&) const = default;
};

// Unloads the driver, and discards every window, block, handle and registry value. The controls
// stay as they are, and faults until they are taken. No other thread may be using the stand-in.
void restart(const Machine& machine);

// Puts the controls back: planned failures, call counts, the video-memory limit, surface
// alignment, the debugger output, and the chip's settings and counters.
void resetControls();

DisplayMode displayMode();

// As the control panel would: surfaces are lost for good and windows get WM_DISPLAYCHANGE.
void changeDisplayMode(const DisplayMode& mode);

// `key` is a path under HKEY_LOCAL_MACHINE.
void setRegistryValue(const std::string& key, const std::string& name, DWORD value);

// The driver

// The runtime loads the driver at the first wglCreateContext; this does so now. A refused process
// attach is followed by a process detach, as on Windows, and gives false.
bool loadDriver();

// Process detach; then the library is unmapped, so the next load starts with fresh statics.
void unloadDriver();

// An export of the driver, which is loaded if need be; null if that fails. A thread that calls
// exports itself must come through here or through a wgl function first, to get its thread block.
// It is sent DLL_THREAD_ATTACH then, unless it had used the stand-in before the driver was loaded.
void* driverExport(const char* name);

// The table through which the calling thread's gl* functions jump.
void* const* dispatchTable();

// Failures on demand

enum class Call {
  kGlobalAlloc,
  kVirtualAlloc,
  kVirtualProtect,
  kTlsAlloc,
  kGetVersionEx,
  kGetProcAddress,
  kCreateFile,
  kRegOpenKey,
  kGetDC,
  kSetProp,
  kCreateCompatibleDC,
  kCreateDIBSection,
  kGetObject,
  kDescribePixelFormat,
  kGdiSwapBuffers,
  kExtEscape,
  kDirectDrawCreate,
  kSetCooperativeLevel,
  kGetCaps,
  kQueryInterface,
  kGetAvailableVidMem,
  kCreateSurface,
  kCreateClipper,
  kLock,
  kUnlock,
  kBlt,
  kRestore,
  kSetClipper,
  kGetAttachedSurface,
  kGetSurfaceDesc,
  kSetHWnd,
  kGetClipList,
  kIsClipListChanged,
  kSetWindowLong,
  kGetClientRect,
  kClientToScreen,
  kLoadLibrary,
  kTlsSetValue,    // Only where Windows allocates: a thread's first store to a slot past the first 64, on NT.
  kRegQueryValue,  // As if the value had grown too long for its buffer, which is then left undefined.
  kCount
};

constexpr int kForever = std::numeric_limits<int>::max();

struct Failure {
  int after = 0;            // Calls that succeed first.
  int times = 1;            // Calls that then fail; may be kForever.
  HRESULT result = E_FAIL;  // What a DirectDraw call answers.
};

// Replaces any earlier plan for that call.
void failCall(Call call, const Failure& failure = {});

// Cancels the plan, and tells whether it made any call fail.
bool stopFailing(Call call);

// Calls made since the controls were reset, failed ones included.
int callCount(Call call);

// The Win32 or DirectDraw name of the call, without its A or Ex.
const char* callName(Call call);

// Every surface in video memory, the primary included, is lost until it is restored.
void loseSurfaces();

// Offscreen surfaces may take this many bytes of video memory in all; those that exist stay.
void limitVideoMemory(size_t bytes);

// New offscreen surfaces start this many bytes past a 16-byte boundary.
void misalignSurfaces(size_t bytes);

// Where new heap blocks, system-memory surfaces and DIB sections lie against an inaccessible page, so that
// a store just outside one faults, even from generated code, which no sanitizer sees. Each then takes whole
// pages of its own. With kAfter a block ends at the page, less what its alignment needs (up to 15 bytes
// for a heap block).
enum class GuardPages { kNone, kBefore, kAfter };
void guardBlocks(GuardPages where);

// Zeroed bytes of a program's own between two such pages, the first or the last byte against the one that
// `where` names, whatever guardBlocks() says; null if no memory is left. freeBlock() gives them back.
void* allocateGuardedBlock(size_t bytes, GuardPages where);
void freeBlock(void* block);

// Looking behind the API

// The pixels of a screen rectangle, top row first, after the chip has run what was submitted.
// Anything off the screen reads as 0.
std::vector<uint32_t> readScreenValues(const RECT& rect);  // As stored.
std::vector<COLORREF> readScreenColors(const RECT& rect);  // As GetPixel gives them.

// Writes `colors`, top row first, as a PNG file.
bool writePng(const std::string& path, int width, int height, const std::vector<COLORREF>& colors);

// All that OutputDebugString was given since the last take. With ZELHOST_DEBUG set it also goes to
// the standard error stream.
std::string takeDebugOutput();

// What would have crashed or hung a real machine since the last take: a block freed twice, a lock
// left by the wrong thread, a malformed DMA stream. Each also goes to the standard error stream.
std::vector<std::string> takeFaults();

// How many of each kind of thing are alive, by names such as "heap block", "heap byte",
// "device context" and "surface". Kinds with none are left out.
using Ledger = std::map<std::string, long>;
Ledger ledger();

// Critical sections that the calling thread has entered and not left, counting repeats.
int locksHeld();

}  // namespace zelhost
#pragma GCC visibility pop
