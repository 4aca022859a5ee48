// Float-to-integer conversions that are defined for every value, and access to a float's bits.
// Applications may pass NaN and infinity anywhere, and a plain cast of those is undefined.
#pragma once

#include <bit>
#include <cstdint>

inline constexpr uint32_t kFloatSignBit = 0x80000000;
inline constexpr uint32_t kFloatExponentBits = 0x7F800000;

// The x87 keeps intermediate results wider than their type. This drops the excess.
template <class Real>
inline Real withoutExcessPrecision(Real value) {
#if __FLT_EVAL_METHOD__ != 0
  asm("" : "+m"(value));
#endif
  return value;
}

inline float roundToFloat(float value) { return withoutExcessPrecision(value); }

constexpr uint32_t floatBits(float value) { return std::bit_cast<uint32_t>(value); }
constexpr float floatFromBits(uint32_t bits) { return std::bit_cast<float>(bits); }

// True for -0.0 too, unlike a comparison with zero.
constexpr bool hasSignBit(float value) { return (floatBits(value) & kFloatSignBit) != 0; }
constexpr bool isFinite(float value) { return (floatBits(value) & kFloatExponentBits) != kFloatExponentBits; }
constexpr bool isNan(float value) { return (floatBits(value) & ~kFloatSignBit) > kFloatExponentBits; }

// Limits a value to [low, high]. NaN gives `low`.
template <class Number>
constexpr Number clampTo(Number value, Number low, Number high) {
  if (value > high) return high;
  return value >= low ? value : low;
}

// Truncates toward zero. Values out of range give the nearest limit, and NaN gives 0.
constexpr int32_t saturateToInt(double value) {
  if (__builtin_fabs(value) < 2147483647.0) return static_cast<int32_t>(value);
  if (value > 0) return INT32_MAX;
  return value < 0 ? INT32_MIN : 0;
}

constexpr uint32_t saturateToUint(double value) {
  if (value >= 4294967295.0) return UINT32_MAX;
  return value > 0 ? static_cast<uint32_t>(value) : 0;
}

constexpr int32_t narrowToInt(int64_t value) {
  return static_cast<int32_t>(clampTo<int64_t>(value, INT32_MIN, INT32_MAX));
}

// Truncates toward zero and keeps the low 32 bits, for fixed-point values that are meant to wrap.
// NaN, and anything that does not fit 64 bits, gives 0.
constexpr uint32_t wrapToUint(double value) {
  const double magnitude = __builtin_fabs(value);
  if (magnitude < 2147483647.0) return static_cast<uint32_t>(static_cast<int32_t>(value));
  return magnitude < 0x1p63 ? static_cast<uint32_t>(static_cast<int64_t>(value)) : 0;
}

constexpr int32_t wrapToInt(double value) { return static_cast<int32_t>(wrapToUint(value)); }

// Truncates toward zero and keeps the low 64 bits, however large the value. NaN and infinity give 0.
inline uint64_t wrapToUint64(double value) {
  constexpr double kHalf = 0x1p63, kWhole = 0x1p64;
  if (!__builtin_isfinite(value)) return 0;
  if (!(__builtin_fabs(value) < kHalf)) {
    value = __builtin_fmod(value, kWhole);  // Exact, and so is moving it into [-2^63, 2^63).
    if (value >= kHalf) value -= kWhole;
    if (value < -kHalf) value += kWhole;
  }
  return static_cast<uint64_t>(static_cast<int64_t>(value));
}

// Rounds toward minus infinity, with the limits of saturateToInt.
constexpr int32_t floorToInt(double value) {
  const int32_t truncated = saturateToInt(value);
  return truncated > value && truncated != INT32_MIN ? truncated - 1 : truncated;
}

// Rounds to the nearest integer, ties to even, without a conversion instruction or a change of the FPU's
// mode: in a sum with 1.5 * 2^23 the lowest bit is worth 1. For values well below 2^22.
inline uint32_t roundToLowBits(float value) {
  constexpr float kRounder = 12582912.0f;
  return floatBits(value + kRounder) - floatBits(kRounder);
}

// 2^bits - 1, for 0 to 32 bits.
constexpr uint32_t lowBitsMask(int bits) { return static_cast<uint32_t>((uint64_t{1} << bits) - 1); }
