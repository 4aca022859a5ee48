// Byte counts computed from an application's numbers. Overflow and negative operands are sticky,
// so a whole expression needs one test at its end.
#pragma once

#include <cstddef>
#include <cstdint>

class CheckedSize {
 public:
  // No block can be larger than the half of the address space that a process owns.
  static constexpr int64_t kLimit = INT32_MAX;

  constexpr CheckedSize(int64_t value) : value_(value >= 0 && value <= kLimit ? value : kInvalid) {}

  constexpr bool valid() const { return value_ != kInvalid; }

  // An invalid size reads as more than any allocator can give.
  constexpr size_t value() const { return valid() ? static_cast<size_t>(value_) : SIZE_MAX; }

  constexpr CheckedSize roundedUpTo(int32_t multiple) const {
    return valid() ? (value_ + multiple - 1) / multiple * multiple : kInvalid;
  }

  friend constexpr CheckedSize operator+(CheckedSize a, CheckedSize b) {
    return a.valid() && b.valid() ? a.value_ + b.value_ : kInvalid;
  }

  friend constexpr CheckedSize operator*(CheckedSize a, CheckedSize b) {
    return a.valid() && b.valid() ? a.value_ * b.value_ : kInvalid;
  }

 private:
  static constexpr int64_t kInvalid = -1;

  int64_t value_;
};
