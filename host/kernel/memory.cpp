// The global heap and virtual memory. Each heap block is one block of the C library, so that
// AddressSanitizer knows its exact bounds, unless guard pages are asked for.
#include <sys/mman.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <unordered_map>

#include "kernel/machine.h"
#include "kernel/restart.h"

using namespace zelhost;

namespace {

// Hands out heap blocks and page mappings, and remembers each so that it can be measured,
// reprotected, freed or discarded later. GlobalAlloc gets its bytes from allocateBlock(), which
// uses the C library or, under guardBlocks(), a private mapping fenced by inaccessible pages.
// freeBlock() tells the two apart by the `guarded` table, so blocks stay freeable after the guard
// setting changes. The Virtual functions work on whole pages and keep the protection of each.
constexpr size_t kPageSize = 4096;
constexpr size_t kLargestBlock = 512 << 20;  // No 32-bit Windows process can count on a larger gap.
constexpr int kGarbage = 0xCD;

struct Mapping {
  void* start;
  size_t bytes;
};

struct Memory {
  std::unordered_map<void*, size_t> heap;
  std::map<uintptr_t, std::vector<DWORD>> mappings;  // By start; the protection of each page.
  GuardPages guard = GuardPages::kNone;
  std::unordered_map<void*, Mapping> guarded;  // By block.
};

// Rounds up: 1 and 4096 bytes give one page, 4097 give two, and 0 gives none.
size_t pagesFor(size_t size) { return (size + kPageSize - 1) / kPageSize; }

// Inaccessible pages on both sides, and the block against the one that `where` names.
void* allocateGuarded(Memory& memory, size_t bytes, GuardPages where, size_t alignment) {
  const size_t usable = pagesFor(bytes) * kPageSize;
  const size_t length = usable + 2 * kPageSize;
  void* start = mmap(nullptr, length, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (start == MAP_FAILED) return nullptr;
  std::byte* first = static_cast<std::byte*>(start) + kPageSize;
  // With no usable pages the two inaccessible ones adjoin, and a block of 0 bytes points at the
  // second, so that any access faults.
  if (usable != 0 && mprotect(first, usable, PROT_READ | PROT_WRITE) != 0) {
    munmap(start, length);
    return nullptr;
  }
  // For 100 bytes aligned to 16, usable is 4096 and the 3996 spare bytes round down to 3984. The
  // block then ends at 4084, 12 bytes short of the page.
  const size_t slack = where == GuardPages::kAfter ? (usable - bytes) & ~(alignment - 1) : 0;
  std::byte* block = first + slack;
  memory.guarded[block] = {start, length};
  return block;
}

std::optional<int> nativeProtection(DWORD protection) {
  switch (protection) {
    case PAGE_NOACCESS: return PROT_NONE;
    case PAGE_READONLY: return PROT_READ;
    case PAGE_READWRITE: return PROT_READ | PROT_WRITE;
    case PAGE_EXECUTE:
    case PAGE_EXECUTE_READ: return PROT_READ | PROT_EXEC;
    case PAGE_EXECUTE_READWRITE: return PROT_READ | PROT_WRITE | PROT_EXEC;
    default: return std::nullopt;
  }
}

}  // namespace

void* zelhost::allocateBlock(size_t bytes, size_t alignment) {
  const MachineLock lock;
  Memory& memory = theOne<Memory>();
  if (memory.guard != GuardPages::kNone) return allocateGuarded(memory, bytes, memory.guard, alignment);
  void* block = nullptr;
  // At least one byte is asked for, because a request for none may give null, which callers would
  // take for lack of memory.
  if (posix_memalign(&block, alignment, std::max<size_t>(bytes, 1)) != 0) return nullptr;
  return std::memset(block, 0, bytes);
}

void* zelhost::allocateGuardedBlock(size_t bytes, GuardPages where) {
  const MachineLock lock;
  // An alignment of 1 leaves no gap, so with kAfter the last byte touches the inaccessible page.
  return allocateGuarded(theOne<Memory>(), bytes, where, 1);
}

void zelhost::freeBlock(void* block) {
  const MachineLock lock;
  const auto entry = theOne<Memory>().guarded.extract(block);
  if (!entry) return std::free(block);
  munmap(entry.mapped().start, entry.mapped().bytes);
}

void zelhost::guardBlocks(GuardPages where) {
  const MachineLock lock;
  theOne<Memory>().guard = where;
}

void zelhost::resetGuardPages() { guardBlocks(GuardPages::kNone); }

void zelhost::discardMemory() {
  Memory& memory = theOne<Memory>();
  // freeBlock() changes only `guarded`, so the heap can be walked meanwhile. The ledger is not
  // adjusted here.
  for (const auto& [block, size] : memory.heap) freeBlock(block);
  for (const auto& [start, pages] : memory.mappings)
    munmap(reinterpret_cast<void*>(start), pages.size() * kPageSize);
  memory.heap.clear();
  memory.mappings.clear();
}

HGLOBAL WINAPI GlobalAlloc(UINT flags, SIZE_T size) {
  if (flags & ~GMEM_ZEROINIT) return failWith<HGLOBAL>(ERROR_INVALID_PARAMETER);
  const MachineLock lock;
  // The plan is asked first, so that a call refused for its size is counted as well.
  const bool refused = plannedToFail(Call::kGlobalAlloc) || size > kLargestBlock;
  void* block = refused ? nullptr : allocateBlock(size);
  if (!block) return failWith<HGLOBAL>(ERROR_NOT_ENOUGH_MEMORY);

  // allocateBlock() gives zeroes; overwriting them exposes a caller that relies on zeroes without
  // having asked for them.
  if (!(flags & GMEM_ZEROINIT)) memset(block, kGarbage, size);
  theOne<Memory>().heap[block] = size;
  recordInLedger("heap block", 1);
  recordInLedger("heap byte", size);
  return block;
}

HGLOBAL WINAPI GlobalFree(HGLOBAL block) {
  if (!block) return nullptr;
  const MachineLock lock;
  // The entry is taken out before anything is freed, so a second GlobalFree of the block ends in a
  // fault report and not in a double free.
  const auto entry = theOne<Memory>().heap.extract(block);
  if (!entry) {
    reportFault("GlobalFree of %p, which is no live block", block);
    SetLastError(ERROR_INVALID_HANDLE);
    return block;
  }
  recordInLedger("heap block", -1);
  recordInLedger("heap byte", -static_cast<long>(entry.mapped()));
  freeBlock(block);
  return nullptr;
}

SIZE_T WINAPI GlobalSize(HGLOBAL block) {
  const MachineLock lock;
  const auto& heap = theOne<Memory>().heap;
  const auto entry = heap.find(block);
  // 0 is also the size of an empty block; only the last error marks a failure.
  return entry != heap.end() ? entry->second : failWith<SIZE_T>(ERROR_INVALID_HANDLE);
}

// Pages are only ever reserved and committed together, at an address of the system's choosing.
LPVOID WINAPI VirtualAlloc(LPVOID address, SIZE_T size, DWORD type, DWORD protection) {
  const std::optional<int> native = nativeProtection(protection);
  // MEM_COMMIT must be there, with or without MEM_RESERVE, and no other flag.
  if (address || size == 0 || (type & ~MEM_RESERVE) != MEM_COMMIT || !native) {
    return failWith<LPVOID>(ERROR_INVALID_PARAMETER);
  }
  const MachineLock lock;
  const bool refused = plannedToFail(Call::kVirtualAlloc) || size > kLargestBlock;
  void* start = refused ? MAP_FAILED : mmap(nullptr, size, *native, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (start == MAP_FAILED) return failWith<LPVOID>(ERROR_NOT_ENOUGH_MEMORY);

  theOne<Memory>().mappings[reinterpret_cast<uintptr_t>(start)].assign(pagesFor(size), protection);
  recordInLedger("virtual page", pagesFor(size));
  return start;
}

BOOL WINAPI VirtualFree(LPVOID address, SIZE_T size, DWORD type) {
  if (size != 0 || type != MEM_RELEASE) return failWith(ERROR_INVALID_PARAMETER);
  const MachineLock lock;
  // Only the exact start of a mapping is found; an address inside one is refused.
  const auto entry = theOne<Memory>().mappings.extract(reinterpret_cast<uintptr_t>(address));
  if (!entry) return failWith(ERROR_INVALID_ADDRESS);

  munmap(address, entry.mapped().size() * kPageSize);
  recordInLedger("virtual page", -static_cast<long>(entry.mapped().size()));
  return TRUE;
}

BOOL WINAPI VirtualProtect(LPVOID address, SIZE_T size, DWORD protection, PDWORD old) {
  const std::optional<int> native = nativeProtection(protection);
  if (!native || !old || size == 0 || size > kLargestBlock) return failWith(ERROR_INVALID_PARAMETER);
  const MachineLock lock;
  if (plannedToFail(Call::kVirtualProtect)) return failWith(ERROR_NOT_ENOUGH_MEMORY);

  auto& mappings = theOne<Memory>().mappings;
  // The mapping that could hold the address is the last one to start at or below it, which is the
  // one before the first to start above it.
  const auto following = mappings.upper_bound(reinterpret_cast<uintptr_t>(address));
  if (following == mappings.begin()) return failWith(ERROR_INVALID_ADDRESS);
  auto& [start, pages] = *std::prev(following);
  const size_t offset = reinterpret_cast<uintptr_t>(address) - start;
  const size_t first = offset / kPageSize;
  // The offset within the first page counts too: 200 bytes from offset 4000 reach into a second
  // page.
  const size_t count = pagesFor(offset % kPageSize + size);
  // This also catches an address beyond the end of the nearest mapping.
  if (first + count > pages.size()) return failWith(ERROR_INVALID_ADDRESS);

  *old = pages[first];
  std::fill_n(pages.begin() + first, count, protection);
  return mprotect(reinterpret_cast<void*>(start + first * kPageSize), count * kPageSize, *native) == 0;
}

BOOL WINAPI FlushInstructionCache(HANDLE, LPCVOID, SIZE_T) { return TRUE; }

// Like the real one, this only asks whether a byte can be read. The kernel tries it for us.
BOOL WINAPI IsBadCodePtr(FARPROC address) {
  int ends[2];
  if (pipe(ends) != 0) return TRUE;
  // For an unreadable address the kernel answers with an error where a direct read would raise a
  // signal. One byte always fits the empty pipe, so the write cannot block.
  const bool readable = syscall(SYS_write, ends[1], address, 1) == 1;
  close(ends[0]);
  close(ends[1]);
  return !readable;
}
