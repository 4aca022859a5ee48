// Places the variables of a generated routine. A routine gets only those that its state needs, packed
// in the order in which its generators first ask for them.
#pragma once

#include <cstdint>

struct GlCodeNamespace {
  // A variable's number is its offset in the record that it comes from.
  static constexpr int kVariableCount = 1000;

  bool identity;  // Variables stay where that record has them.
  uint32_t size;
  uint32_t hash;  // Of the order of placement: tells layouts apart.
  int16_t offsets[kVariableCount];
};

void __glNSOpenSpace(GlCodeNamespace* space);

// The variable's offset. The first request places it, without alignment.
uint32_t __glNSWhereIs(GlCodeNamespace* space, uint32_t variable, uint32_t size);
