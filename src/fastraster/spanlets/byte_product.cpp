/*
 * Fills the product table at compile time by running byteProduct over each weight and byte from 0
 * to 255.
 */
#include "fastraster/spanlets/byte_product.h"

constinit const std::array<GlByteProductRow, kByteOne + 1> __glByteProducts = [] {
  std::array<GlByteProductRow, kByteOne + 1> table{};
  for (int weight = 0; weight <= kByteOne; ++weight) {
    for (int byte = 0; byte <= kByteOne; ++byte) table[weight][byte] = byteProduct(byte, weight);
  }
  return table;
}();
