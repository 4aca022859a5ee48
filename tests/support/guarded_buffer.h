// An array that lies against an inaccessible page, so that the first byte touched beyond it stops the
// test in every flavour, whether compiled or generated code touches it.
#pragma once

#include <algorithm>
#include <cstddef>
#include <initializer_list>
#include <memory>
#include <span>

#include <zelhost.h>

// kAfter or kBefore.
using Guard = zelhost::GuardPages;

// Zeroed bytes whose end, or start, touches the guard page.
std::shared_ptr<void> allocateGuarded(size_t bytes, Guard guard);

template <class T>
class GuardedBuffer : public std::span<T> {
 public:
  explicit GuardedBuffer(size_t count, Guard guard = Guard::kAfter)
      : GuardedBuffer(allocateGuarded(count * sizeof(T), guard), count) {}

  explicit GuardedBuffer(std::span<const T> values, Guard guard = Guard::kAfter)
      : GuardedBuffer(values.size(), guard) {
    std::ranges::copy(values, this->begin());
  }

  GuardedBuffer(std::initializer_list<T> values)
      : GuardedBuffer(std::span<const T>(values.begin(), values.size())) {}

 private:
  GuardedBuffer(std::shared_ptr<void> block, size_t count)
      : std::span<T>(static_cast<T*>(block.get()), count), block_(std::move(block)) {}

  std::shared_ptr<void> block_;
};
