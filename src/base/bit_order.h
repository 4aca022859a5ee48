// Reverses the order of bits.
#pragma once

#include <array>
#include <cstdint>

// Bit n of the index becomes bit 7 - n of the entry: 0x03 gives 0xC0.
inline constexpr auto __glMsbToLsbTable = [] {
  std::array<uint8_t, 256> table{};
  for (unsigned byte = 0; byte < table.size(); ++byte) {
    for (int bit = 0; bit < 8; ++bit) table[byte] |= (byte >> bit & 1) << (7 - bit);
  }
  return table;
}();

// The lowest byte is taken first and so ends up highest: 0x00000001 gives 0x80000000.
constexpr uint32_t reversedBits(uint32_t word) {
  uint32_t reversed = 0;
  for (int i = 0; i < 4; ++i, word >>= 8) reversed = reversed << 8 | __glMsbToLsbTable[word & 0xFF];
  return reversed;
}
