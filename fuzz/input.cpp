// How often each kind of number comes up.
#include "input.h"

#include <bit>
#include <cfloat>
#include <climits>
#include <cmath>

namespace {

// Of the 256 values of a number's first byte, this many give an ordinary number.
constexpr int kOrdinary = 224;

}  // namespace

Input Input::fromSeed(uint32_t seed) {
  constexpr uint32_t kSpread = 0x9E3779B1;
  Input input({});
  // Xorshift never leaves zero, and a zero state would read as an exhausted input. The + 1 keeps
  // seed 0 from giving one.
  input.state_ = (seed + 1) * kSpread;
  return input;
}

Input Input::expand() {
  Input expanded = fromSeed(below(1 << 16));
  expanded.wild_ = wild_ && oneIn(3);
  return expanded;
}

uint8_t Input::byte() {
  if (bytes_.empty()) {
    // A state of zero stays zero through all three shifts, so an input that was never seeded reads
    // as zeros from here on.
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return state_ >> 24;
  }
  const uint8_t next = bytes_.front();
  bytes_ = bytes_.subspan(1);
  return next;
}

uint32_t Input::word() {
  uint32_t value = 0;
  for (int i = 0; i < 4; ++i) value = value << 8 | byte();
  return value;
}

int Input::below(int limit) {
  const int low = byte();
  // The low byte is read first, and a second one only for limits above 256. With a limit of 300,
  // the bytes 10 and 2 make 522, and so 222. The limit must not be zero.
  return (limit > 256 ? byte() << 8 | low : low) % limit;
}

uint32_t Input::member(const Choices& choices) {
  const Range& range = choices[below(choices.size())];
  return range.first == range.last ? range.first : range.first + below(range.last - range.first + 1);
}

int32_t Input::integer() {
  const int kind = byte();
  // Odd kinds give -3 to 24 and even ones 0 to 2: 59 gives 29 % 28 - 3 = -2, and 10 gives 5 % 3 =
  // 2.
  if (kind < kOrdinary || !wild_) return kind & 1 ? kind / 2 % 28 - 3 : kind / 2 % 3;
  switch (kind % 4) {
    case 0: return word();
    case 1: return static_cast<int8_t>(byte());
    case 2: {
      const uint32_t power = 1u << below(32);
      return oneOf({power, power - 1, power + 1, 0 - power});
    }
    default: return oneOf({INT_MAX, INT_MIN, INT_MAX - 8, INT_MIN + 8, -1, 255, 65535});
  }
}

double Input::real() {
  const int kind = byte();
  if (kind < kOrdinary || !wild_) {
    if (kind % 4 == 0) return oneOf({0.0, 1.0, 1.0, -1.0, 0.5, 2.0, 3.0, 10.0});
    return kind % 4 == 1 ? byte() / 255.0 : static_cast<int8_t>(byte()) / 96.0;
  }
  switch (kind % 4) {
    case 0: return std::bit_cast<float>(word());
    case 1: return integer();
    case 2: {
      const double sign = oneOf({1.0, -1.0});
      // Powers of two from 2^-128 to 2^127, which reach below the smallest normal float.
      return std::ldexp(sign, static_cast<int8_t>(byte()));
    }
    default:
      return oneOf<double>({NAN, -NAN, INFINITY, -INFINITY, FLT_MAX, -FLT_MAX, FLT_MIN, FLT_TRUE_MIN, DBL_MAX,
                            DBL_MIN, -0.0, 1 - FLT_EPSILON, 1 + FLT_EPSILON, 90, 128, 180});
  }
}
