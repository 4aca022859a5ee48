// Products of colour bytes from a table of squares, since 2xy = x^2 + y^2 - (x - y)^2. On a Pentium the three
// loads cost less than one multiplication.
#pragma once

#include <array>
#include <cstdint>

inline constexpr int kByteOne = 255;

// Entry 256 + v is v^2 / 255.
inline constexpr std::array<uint8_t, 512> __glSquareTable = [] {
  std::array<uint8_t, 512> table{};
  for (int v = -kByteOne; v <= kByteOne; ++v) table[256 + v] = static_cast<uint8_t>(v * v / kByteOne);
  return table;
}();

// The integer nearest to x * y / 255, or one less. It is exact when either byte is 0 or 255.
constexpr int byteProduct(int x, int y) {
  const uint8_t* square = __glSquareTable.data() + 256;
  return (square[x] + square[y] - square[x - y]) >> 1;
}

// From `from` at a weight of 0 to `to` at 255. The sum never exceeds 255.
constexpr int byteMix(int from, int to, int weight) {
  return byteProduct(from, kByteOne - weight) + byteProduct(to, weight);
}

// Every product of byteProduct, by weight and then byte. Where a pixel takes several products with one
// weight, a row of it gives each in one load in place of three.
using GlByteProductRow = std::array<uint8_t, kByteOne + 1>;
extern const std::array<GlByteProductRow, kByteOne + 1> __glByteProducts;
