// Maps blocks between two inaccessible pages.
#include "support/guarded_buffer.h"

#include <sys/mman.h>

#include <new>

std::shared_ptr<void> allocateGuarded(size_t bytes, Guard guard) {
  constexpr size_t kPage = 4096;
  const size_t usable = (bytes + kPage - 1) / kPage * kPage;
  const size_t total = usable + 2 * kPage;
  void* mapping = mmap(nullptr, total, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (mapping == MAP_FAILED) throw std::bad_alloc();

  std::byte* first = static_cast<std::byte*>(mapping) + kPage;
  mprotect(first, usable, PROT_READ | PROT_WRITE);
  return {guard == Guard::kAfter ? first + usable - bytes : first, [=](void*) { munmap(mapping, total); }};
}
