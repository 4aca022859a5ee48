// The driver's messages. They go to the debugger, and to OGLError.txt when the error log is switched on.
// Any thread may report; no lock is taken.
#pragma once

#include <cstdint>

// Why a window-system call failed. Applications see these in the low half of their last error.
enum class WglError : uint32_t {
  kAccessDenied = 5,
  kInvalidHandle = 6,
  kNotEnoughMemory = 8,
  kInvalidParameter = 87,
  kLibraryInitFailed = 1114,
  kInvalidPixelFormat = 2000,
  kUnspecified = 0xC0000000,
};

// Reads the switch: the environment variable __GL_ERROR_LOG, else the registry value ErrorLog.
void __wglInitErrorLog();

// Goes to the debugger only while there is no log file. The others always go there as well.
void __wglMessage(const char* text);

void __wglMessageArg(const char* text, int32_t n);
void __wglMessageArg2(const char* text, uint32_t a, uint32_t b);
void __wglMessageArg3(const char* text, uint32_t a, uint32_t b, uint32_t c);
void __wglMessageArg4(const char* text, uint32_t a, uint32_t b, uint32_t c, uint32_t d);
void __wglMessageFloat(const char* text, float value);
void __wglError(const char* text);

// Logs the failure of an entry point and makes it the calling thread's last error.
void __wglSetSystemError(const char* operation, WglError error);

// The same, for an entry's early return: gives the 0 that all of them fail with.
inline int refuse(const char* operation, WglError error) {
  __wglSetSystemError(operation, error);
  return 0;
}

// Logs a failed DirectDraw call with the name of its result.
void __wglDDrawError(const char* message, int32_t result);

inline bool ddrawSucceeded(const char* message, int32_t result) {
  if (result < 0) __wglDDrawError(message, result);
  return result >= 0;
}
