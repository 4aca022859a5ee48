// The services that every part of the stand-in shares: its one lock, the machine's description,
// planned failures, the ledger and the list of faults.
#pragma once

#include <zelhost.h>

#include <mutex>
#include <string_view>

namespace zelhost {

// Guards all of the stand-in's state. It is recursive, and is never held across a call into the
// driver or a window procedure.
class MachineLock {
 public:
  MachineLock();

 private:
  std::lock_guard<std::recursive_mutex> guard_;
};

// The one object of its type. It is made at first use and never destroyed, because threads and the driver
// may still call in while the process exits.
template <class State>
State& theOne() {
  static State& state = *new State();
  return state;
}

// The current description; its screen follows display-mode changes.
Machine& machine();

// Counts the call. Gives the planned result if this one is to fail, else S_OK.
HRESULT plannedResult(Call call);

inline bool plannedToFail(Call call) { return FAILED(plannedResult(call)); }

// Adds `change` to the number of live things of that kind. `kind` must be a string literal.
void recordInLedger(std::string_view kind, long change);

// Counts its owner in the ledger for as long as it lives.
class LedgerEntry {
 public:
  explicit LedgerEntry(std::string_view kind) : kind_(kind) { recordInLedger(kind_, 1); }
  LedgerEntry(const LedgerEntry&) = delete;
  ~LedgerEntry() { recordInLedger(kind_, -1); }

 private:
  std::string_view kind_;
};

// Zeroed memory for the heap, system-memory surfaces and DIB sections, placed as guardBlocks() says.
// `alignment` is a power of two, at most a page. freeBlock() gives it back.
void* allocateBlock(size_t bytes, size_t alignment = 16);

// Notes something that would have crashed or hung a real machine; it fails the running test.
[[gnu::format(printf, 1, 2)]] void reportFault(const char* format, ...);

// Sets the thread's last error and gives the failure value of most Win32 calls: 0, FALSE or null.
template <class Result = BOOL>
Result failWith(DWORD error) {
  SetLastError(error);
  return Result{};
}

}  // namespace zelhost
