// Formats the driver's messages and sends them to the debugger and the error log.

#include "icd/log.h"

#include <windows.h>

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "base/convert.h"
#include "base/environment.h"
#include "icd/ddraw_errors.h"

namespace {

constexpr char kRegistryKey[] = "Software\\Generic\\OpenGL";
// With no directory in the name, the file is created in the process's current directory.
constexpr char kLogFileName[] = "OGLError.txt";

// An error of the Win32 facility.
constexpr DWORD kLastErrorBase = 0xC0070000;

// Zero keeps messages out of the file only; the debugger still gets them.
long errorLog;

// Null until the first message opens it. It stays open until the process ends.
std::atomic<HANDLE> msgFile;

// One formatted message, cut short if need be.
class Line {
 public:
  // The format is argument 2, not 1, because the hidden `this` counts as the first.
  [[gnu::format(printf, 2, 3)]] explicit Line(const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    // At most 255 characters fit before the terminator, so a longer message also loses its closing
    // newline.
    std::vsnprintf(text_, sizeof text_, format, arguments);
    va_end(arguments);
  }

  const char* text() const { return text_; }

 private:
  char text_[256];
};

// Any failure reads as 0, which is also the value that leaves the file log off.
DWORD __wglQueryRegistry(const char* name) {
  HKEY key;
  if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, kRegistryKey, 0, KEY_ALL_ACCESS, &key) != ERROR_SUCCESS) return 0;

  DWORD value = 0;
  DWORD size = sizeof value;
  // The size passed in limits the read to four bytes; a longer value fails and so counts as 0.
  const LONG read = RegQueryValueExA(key, name, nullptr, nullptr, reinterpret_cast<BYTE*>(&value), &size);
  const LONG closed = RegCloseKey(key);
  return read == ERROR_SUCCESS && closed == ERROR_SUCCESS ? value : 0;
}

// The file is not shared, so of two threads that race to create it only one succeeds.
void __wglOpenErrorFile() {
  if (errorLog == 0 || msgFile) return;
  SECURITY_ATTRIBUTES security = {sizeof security, nullptr, FALSE};
  // CREATE_ALWAYS empties the log of an earlier run.
  HANDLE file =
      CreateFileA(kLogFileName, GENERIC_WRITE, 0, &security, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  // INVALID_HANDLE_VALUE is not null, so storing it would pass for an open file. After a failure
  // msgFile is left alone, and if it is still null the next message tries again.
  if (file != INVALID_HANDLE_VALUE) msgFile = file;
}

// The result tells whether a file is open, not whether the write succeeded.
bool writeToFile(const Line& line) {
  __wglOpenErrorFile();
  if (!msgFile) return false;
  DWORD written;
  WriteFile(msgFile, line.text(), std::strlen(line.text()), &written, nullptr);
  return true;
}

void writeToBoth(const Line& line) {
  OutputDebugStringA(line.text());
  writeToFile(line);
}

}  // namespace

// The registry value is only the default, so the environment variable wins. Until this has run
// errorLog is 0 and no file is opened.
void __wglInitErrorLog() { errorLog = environmentNumber("__GL_ERROR_LOG", __wglQueryRegistry("ErrorLog")); }

void __wglMessage(const char* text) {
  const Line line("WGL Message:%s\n", text);
  // Unlike the variants below, this goes to the debugger only when there is no file to take it.
  if (!writeToFile(line)) OutputDebugStringA(line.text());
}

void __wglMessageArg(const char* text, int32_t n) {
  // The number is shown signed and as raw bits: -1 prints as "-1 (0xffffffff)".
  writeToBoth(Line("WGL Message:%s: %d (0x%08x)\n", text, n, static_cast<uint32_t>(n)));
}

void __wglMessageArg2(const char* text, uint32_t a, uint32_t b) {
  writeToBoth(Line("WGL Message:%s: 0x%08x 0x%08x\n", text, a, b));
}

void __wglMessageArg3(const char* text, uint32_t a, uint32_t b, uint32_t c) {
  writeToBoth(Line("WGL Message:%s: 0x%08x 0x%08x 0x%08x\n", text, a, b, c));
}

void __wglMessageArg4(const char* text, uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
  writeToBoth(Line("WGL Message:%s: 0x%08x 0x%08x 0x%08x 0x%08x\n", text, a, b, c, d));
}

void __wglMessageFloat(const char* text, float value) {
  // The bits tell apart values that %f rounds to the same text; 1.0 prints as "1.000000
  // (3f800000)".
  writeToBoth(Line("WGL Message:%s: %f (%08x)\n", text, value, floatBits(value)));
}

void __wglError(const char* text) { writeToBoth(Line("OGL ERR:%s\n", text)); }

void __wglSetSystemError(const char* operation, WglError error) {
  // The temporary Line lives until the end of the whole statement, so its text stays valid during
  // the call. __wglMessage adds the newline.
  __wglMessage(Line("System Error: (%d):%s", static_cast<int32_t>(error), operation).text());
  // Set last, because the file and debugger calls made while logging may change the thread's last
  // error. A code of 6 would be stored as 0xC0070006.
  SetLastError(static_cast<DWORD>(error) | kLastErrorBase);
}

void __wglDDrawError(const char* message, int32_t result) {
  __wglMessage(Line("WGL: %s: DDERROR = %s\n", message, ddrawErrorName(result)).text());
}
