// Critical sections and interlocked counts. A section lives wholly in its caller's record, and costs one
// atomic operation each way when nobody waits.
#include <atomic>

#include "kernel/machine.h"
#include "kernel/thread.h"

using namespace zelhost;

namespace {

// Takes and releases a section through the caller's record, with LockCount as the word that
// threads compete for. Entering first asks whether OwningThread is already the caller; if so only
// RecursionCount grows, otherwise the thread must win LockCount before it writes the owner.
// Leaving undoes this in reverse, and wakes sleepers only if the count was marked contended.
enum LockState : LONG { kFree, kTaken, kContended };

// An initialized section points at itself, so one that was deleted, or copied, is told apart.
bool checkInitialized(const CRITICAL_SECTION* section, const char* call) {
  if (section->DebugInfo == section) return true;
  reportFault("%s of a section that is not initialized", call);
  return false;
}

// Relaxed order is enough, because only a thread itself stores its own address here. Another
// thread's late or early value can never look like a match.
bool ownedBy(CRITICAL_SECTION* section, Thread& thread) {
  return std::atomic_ref(section->OwningThread).load(std::memory_order_relaxed) == &thread;
}

void setOwner(CRITICAL_SECTION* section, Thread* thread) {
  std::atomic_ref(section->OwningThread).store(thread, std::memory_order_relaxed);
}

}  // namespace

int zelhost::locksHeld() { return currentThread().locksHeld; }

void WINAPI InitializeCriticalSection(LPCRITICAL_SECTION section) {
  *section = {};
  section->DebugInfo = section;
  recordInLedger("critical section", 1);
}

void WINAPI DeleteCriticalSection(LPCRITICAL_SECTION section) {
  if (!checkInitialized(section, "DeleteCriticalSection")) return;
  if (section->LockCount != kFree) reportFault("DeleteCriticalSection of a section that is held");
  *section = {};
  recordInLedger("critical section", -1);
}

void WINAPI EnterCriticalSection(LPCRITICAL_SECTION section) {
  if (!checkInitialized(section, "EnterCriticalSection")) return;
  Thread& thread = currentThread();
  if (!ownedBy(section, thread)) {
    const std::atomic_ref state(section->LockCount);
    // A thread that had to wait takes the lock as kContended, not kTaken, since it cannot know
    // whether others still sleep. At worst the last waiter's release notifies nobody.
    if (LONG expected = kFree; !state.compare_exchange_strong(expected, kTaken)) {
      while (state.exchange(kContended) != kFree) state.wait(kContended);
    }
    setOwner(section, &thread);
  }
  ++section->RecursionCount;
  ++thread.locksHeld;
}

void WINAPI LeaveCriticalSection(LPCRITICAL_SECTION section) {
  Thread& thread = currentThread();
  if (!ownedBy(section, thread)) return reportFault("LeaveCriticalSection by a thread that does not hold it");
  --thread.locksHeld;
  if (--section->RecursionCount > 0) return;

  // The owner must go before the count is freed, or this store could wipe out the name of the next
  // holder.
  setOwner(section, nullptr);
  const std::atomic_ref state(section->LockCount);
  if (state.exchange(kFree) == kContended) state.notify_all();
}

LONG WINAPI InterlockedIncrement(LONG volatile* value) {
  return __atomic_add_fetch(value, 1, __ATOMIC_SEQ_CST);
}

LONG WINAPI InterlockedDecrement(LONG volatile* value) {
  return __atomic_sub_fetch(value, 1, __ATOMIC_SEQ_CST);
}
