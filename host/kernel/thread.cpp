// Thread blocks and thread-local storage. Each thread's FS selector addresses a real block, with its own
// address and the first 64 slots where the chosen Windows family keeps them.
#include "kernel/thread.h"

#include <asm/ldt.h>
#include <pthread.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <bitset>
#include <cstdio>
#include <cstdlib>
#include <list>

#include "kernel/machine.h"
#include "kernel/restart.h"
#include "runtime/driver.h"

namespace zelhost {
namespace {

// Gives each thread a record when it first needs one, points FS at the block inside it, and builds
// the Tls* functions on slots in that record. currentThread adopts an unknown thread, and the
// destructor of a pthread key removes the record when the thread ends. The live records, the next
// id and the set of used slots are shared by all threads and change under the machine lock.
constexpr size_t kSelfOffset = 0x18;
constexpr size_t kSlotsOffset95 = 0x88;
constexpr size_t kSlotsOffsetNt = 0xE10;
constexpr DWORD kSlotCount = TLS_MINIMUM_AVAILABLE + Thread::kExpansionSlots;
constexpr unsigned kSystemSlots = 0b111;  // Windows takes the first few before any library is loaded.

[[gnu::tls_model("initial-exec")]] thread_local Thread* thisThread = nullptr;

void endThread(void* thread);

struct Threads {
  Threads() { pthread_key_create(&exitKey, endThread); }

  // A list, because FS, thisThread and the exit key hold addresses of records, which must not move
  // as threads come and go.
  std::list<Thread> live;
  DWORD nextId = 0x100;
  std::bitset<kSlotCount> slotsInUse = kSystemSlots;
  pthread_key_t exitKey;
  unsigned segmentEntry = -1u;  // Linux picks a descriptor at first use; each thread has its own copy of it.
};

void endThread(void* thread) {
  // The driver hears of it first, while the record and FS still work, and before the machine lock
  // is taken, since the loader's lock comes first in that order.
  detachThreadFromDriver();
  const MachineLock lock;
  // FS gets a null selector before the block that it addresses is destroyed.
  asm volatile("mov %0, %%fs" : : "r"(0) : "memory");
  thisThread = nullptr;
  theOne<Threads>().live.remove_if([=](const Thread& other) { return &other == thread; });
}

void pointFsAt(Thread& thread, unsigned& segmentEntry) {
  constexpr unsigned kUserPrivilege = 3;
  user_desc segment = {};
  segment.entry_number = segmentEntry;
  segment.base_addr = reinterpret_cast<uintptr_t>(thread.block.data());
  // The limit is the last valid offset, not the size: 1024 pointers of 4 bytes give 4095.
  segment.limit = sizeof thread.block - 1;
  segment.seg_32bit = 1;
  segment.useable = 1;
  if (syscall(SYS_set_thread_area, &segment) != 0) {
    std::perror("zelhost: cannot give a thread its block");
    std::abort();
  }
  segmentEntry = segment.entry_number;
  // A selector is the descriptor's number shifted past three low bits, two of which hold the
  // privilege. Entry 12 gives 12 << 3 | 3 = 99.
  asm volatile("mov %0, %%fs" : : "r"(segmentEntry << 3 | kUserPrivilege) : "memory");
}

Thread& adoptThread() {
  const MachineLock lock;
  Threads& threads = theOne<Threads>();
  Thread& thread = threads.live.emplace_back();
  thread.id = threads.nextId++;
  // The block stores its own address, so code can read it through FS and go on with a plain
  // pointer. Offset 0x18 is element 6.
  thread.block[kSelfOffset / sizeof(void*)] = thread.block.data();
  pointFsAt(thread, threads.segmentEntry);
  pthread_setspecific(threads.exitKey, &thread);
  thisThread = &thread;
  return thread;
}

void*& slotOf(Thread& thread, DWORD index) {
  if (index >= TLS_MINIMUM_AVAILABLE) return thread.expansionSlots[index - TLS_MINIMUM_AVAILABLE];
  // Slot 5 is element 0x88 / 4 + 5 = 39 on 95 and 0xE10 / 4 + 5 = 905 on NT.
  const size_t offset = machine().family == WindowsFamily::k95 ? kSlotsOffset95 : kSlotsOffsetNt;
  return thread.block[offset / sizeof(void*) + index];
}

}  // namespace

Thread& currentThread() { return thisThread ? *thisThread : adoptThread(); }

DWORD nextThreadId() {
  const MachineLock lock;
  return theOne<Threads>().nextId;
}

void discardThreadSlots() {
  Threads& threads = theOne<Threads>();
  threads.slotsInUse = kSystemSlots;
  // The records outlive a restart, as their threads do. restart calls this before powerOn, so
  // slotOf still clears the places that the old Windows family used.
  for (Thread& thread : threads.live) {
    for (DWORD index = 0; index < kSlotCount; ++index) slotOf(thread, index) = nullptr;
    thread.hasExpansionSlots = false;
    thread.locksHeld = 0;
  }
}

}  // namespace zelhost

using namespace zelhost;

DWORD WINAPI GetCurrentThreadId() { return currentThread().id; }

DWORD WINAPI GetLastError() { return currentThread().lastError; }

void WINAPI SetLastError(DWORD error) { currentThread().lastError = error; }

DWORD WINAPI TlsAlloc() {
  const MachineLock lock;
  Threads& threads = theOne<Threads>();
  if (plannedToFail(Call::kTlsAlloc) || threads.slotsInUse.all()) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return TLS_OUT_OF_INDEXES;
  }
  // The lowest free index wins, so the first call after a restart returns 3. The search ends
  // because a full set was refused above.
  DWORD index = 0;
  while (threads.slotsInUse[index]) ++index;
  threads.slotsInUse[index] = true;
  // A freed index can leave old values behind, so its next owner must find null in each live
  // thread. New records start out null.
  for (Thread& thread : threads.live) slotOf(thread, index) = nullptr;
  recordInLedger("TLS index", 1);
  return index;
}

BOOL WINAPI TlsFree(DWORD index) {
  const MachineLock lock;
  Threads& threads = theOne<Threads>();
  if (index >= kSlotCount || !threads.slotsInUse[index]) return failWith(ERROR_INVALID_PARAMETER);
  threads.slotsInUse[index] = false;
  recordInLedger("TLS index", -1);
  return TRUE;
}

LPVOID WINAPI TlsGetValue(DWORD index) {
  if (index >= kSlotCount) return failWith<LPVOID>(ERROR_INVALID_PARAMETER);
  SetLastError(ERROR_SUCCESS);  // So that a stored null can be told from a failure.
  return slotOf(currentThread(), index);
}

BOOL WINAPI TlsSetValue(DWORD index, LPVOID value) {
  if (index >= kSlotCount) return failWith(ERROR_INVALID_PARAMETER);
  Thread& thread = currentThread();
  // On NT, only a thread's first store to slot 64 or above can meet the planned failure. Once the
  // flag is set, later stores skip this.
  if (index >= TLS_MINIMUM_AVAILABLE && machine().family == WindowsFamily::kNt && !thread.hasExpansionSlots) {
    if (plannedToFail(Call::kTlsSetValue)) return failWith(ERROR_NOT_ENOUGH_MEMORY);
    thread.hasExpansionSlots = true;
  }
  slotOf(thread, index) = value;
  return TRUE;
}
