// The machine's lock and description, and the books that tests read: calls, live things and faults.
#include "kernel/machine.h"

#include <array>
#include <cstdarg>
#include <cstdio>
#include <utility>

#include "kernel/restart.h"

namespace zelhost {
namespace {

// Keeps one record per kind of call, holding its count and failure plan, beside a tally of live
// things and a list of faults. Other code reports in through plannedResult(), recordInLedger() and
// reportFault(), and tests read the results back. These take the machine lock themselves, which
// works under a caller's lock because the mutex is recursive.
struct CallRecord {
  int count = 0;
  Failure plan = {.times = 0};
  bool hasFailed = false;
};

struct Books {
  // Indexed by Call, so kCount is a size and not a valid index.
  std::array<CallRecord, static_cast<size_t>(Call::kCount)> calls;
  // The keys only refer to their text, which is why a kind has to outlive the map.
  std::map<std::string_view, long> live;
  std::vector<std::string> faults;
};

CallRecord& recordOf(Call call) { return theOne<Books>().calls[static_cast<size_t>(call)]; }

}  // namespace

MachineLock::MachineLock() : guard_(theOne<std::recursive_mutex>()) {}

Machine& machine() { return theOne<Machine>(); }

HRESULT plannedResult(Call call) {
  const MachineLock lock;
  CallRecord& record = recordOf(call);
  if (record.count < kForever) ++record.count;
  // With after = 2 and times = 1, two calls pass while `after` falls to 0; the third finds 0 and
  // fails, which brings `times` to 0 and ends the plan.
  if (record.plan.times == 0 || record.plan.after-- > 0) return S_OK;

  // The test above has just taken it to -1. Back at 0, it lets the next call fail too if `times`
  // allows.
  record.plan.after = 0;
  if (record.plan.times != kForever) --record.plan.times;
  record.hasFailed = true;
  return record.plan.result;
}

void failCall(Call call, const Failure& failure) {
  const MachineLock lock;
  recordOf(call).plan = failure;
  recordOf(call).hasFailed = false;
}

bool stopFailing(Call call) {
  const MachineLock lock;
  recordOf(call).plan.times = 0;
  // Reading clears the mark, so a second call gives false. The call count is left alone.
  return std::exchange(recordOf(call).hasFailed, false);
}

const char* callName(Call call) {
  // clang-format off
  static constexpr const char* kNames[] = {
      "GlobalAlloc", "VirtualAlloc", "VirtualProtect", "TlsAlloc", "GetVersionEx", "GetProcAddress",
      "CreateFile", "RegOpenKey", "GetDC", "SetProp", "CreateCompatibleDC", "CreateDIBSection", "GetObject",
      "DescribePixelFormat", "GdiSwapBuffers", "ExtEscape", "DirectDrawCreate", "SetCooperativeLevel",
      "GetCaps", "QueryInterface", "GetAvailableVidMem", "CreateSurface", "CreateClipper", "Lock", "Unlock",
      "Blt", "Restore", "SetClipper", "GetAttachedSurface", "GetSurfaceDesc", "SetHWnd", "GetClipList",
      "IsClipListChanged", "SetWindowLong", "GetClientRect", "ClientToScreen", "LoadLibrary", "TlsSetValue",
      "RegQueryValue"};
  // clang-format on
  static_assert(std::size(kNames) == static_cast<size_t>(Call::kCount));
  return kNames[static_cast<size_t>(call)];
}

int callCount(Call call) {
  const MachineLock lock;
  return recordOf(call).count;
}

void forgetPlannedFailures() { theOne<Books>().calls.fill({}); }

void recordInLedger(std::string_view kind, long change) {
  const MachineLock lock;
  theOne<Books>().live[kind] += change;
}

Ledger ledger() {
  const MachineLock lock;
  Ledger result;
  for (const auto& [kind, count] : theOne<Books>().live) {
    // A kind whose things have all gone stays in the map at 0, and is dropped here so that ledgers
    // compare equal.
    if (count != 0) result.emplace(kind, count);
  }
  return result;
}

void clearLedger() { theOne<Books>().live.clear(); }

void reportFault(const char* format, ...) {
  constexpr size_t kMostFaultsKept = 16;  // One mistake in a loop must not bury the rest of a test's output.
  char text[256];
  va_list arguments;
  va_start(arguments, format);
  // Longer messages are cut to 255 characters.
  std::vsnprintf(text, sizeof text, format, arguments);
  va_end(arguments);

  const MachineLock lock;
  std::vector<std::string>& faults = theOne<Books>().faults;
  if (faults.size() == kMostFaultsKept) return;
  faults.emplace_back(text);
  std::fprintf(stderr, "zelhost: %s\n", text);
}

std::vector<std::string> takeFaults() {
  const MachineLock lock;
  return std::exchange(theOne<Books>().faults, {});
}

}  // namespace zelhost
