// With ZELGL_FUZZ_TRACE set, a run says on standard error what it is about to do, one call to a line, so that
// a finding can be followed call by call.
#pragma once

#include <cstdarg>
#include <cstdio>
#include <cstdlib>

inline bool tracing() {
  static const bool traced = std::getenv("ZELGL_FUZZ_TRACE");
  return traced;
}

__attribute__((format(printf, 1, 2))) inline void trace(const char* format, ...) {
  if (!tracing()) return;
  va_list values;
  va_start(values, format);
  std::vfprintf(stderr, format, values);
  va_end(values);
  std::fputc('\n', stderr);
}
