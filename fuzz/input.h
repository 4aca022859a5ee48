// The fuzzer's bytes, read as choices and as numbers. Most numbers are ones that an application would use,
// so that calls succeed and draw; the rest are the worst there are.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <type_traits>
#include <vector>

// A run of consecutive values, or a single one.
struct Range {
  Range(uint32_t only) : first(only), last(only) {}
  Range(uint32_t from, uint32_t to) : first(from), last(to) {}

  uint32_t first, last;
};

// The values that make sense for an argument. Empty if any do.
using Choices = std::vector<Range>;

class Input {
 public:
  explicit Input(std::span<const uint8_t> bytes) : bytes_(bytes) {}

  // An endless pseudo-random input, which lets two bytes stand for a whole image or array.
  static Input fromSeed(uint32_t seed);
  Input expand();

  bool exhausted() const { return bytes_.empty() && state_ == 0; }

  // An exhausted input reads as zeros, and zeros always make the most ordinary choice.
  uint8_t byte();
  uint32_t word();
  int below(int limit);
  bool oneIn(int odds) { return below(odds) == odds - 1; }

  template <class T>
  T oneOf(std::initializer_list<T> values) {
    return values.begin()[below(values.size())];
  }

  int32_t integer();
  double real();
  uint32_t member(const Choices& choices);

  template <class T>
  T number(const Choices& choices = {}) {
    if (!choices.empty() && !(wild_ && oneIn(24))) return static_cast<T>(member(choices));
    return static_cast<T>(anyNumber<T>());
  }

 private:
  template <class T>
  auto anyNumber() {
    if constexpr (std::is_floating_point_v<T>) {
      return real();
    } else {
      return integer();
    }
  }

  std::span<const uint8_t> bytes_;
  uint32_t state_ = 0;
  bool wild_ = true;  // While it is off, no number is extreme and no choice is invalid.
};
