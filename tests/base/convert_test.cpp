// The conversions and size arithmetic that stand between an application's numbers and our indices.
#include "base/convert.h"

#include <gtest/gtest.h>

#include <cmath>

#include "base/checked_size.h"

TEST(Convert, EveryValueHasADefinedInteger) {
  const struct {
    double value;
    int32_t saturated, floored;
    uint32_t saturatedUnsigned, wrapped;
    uint64_t wrapped64;
  } cases[] = {
      {2.75, 2, 2, 2, 2, 2},
      {-2.75, -2, -3, 0, 0xFFFFFFFE, 0xFFFFFFFFFFFFFFFE},
      {0x1p31, INT32_MAX, INT32_MAX, 0x80000000, 0x80000000, 0x80000000},
      {0x1p32 + 5, INT32_MAX, INT32_MAX, UINT32_MAX, 5, 0x100000005},
      {-0x1p32 - 5, INT32_MIN, INT32_MIN, 0, 0xFFFFFFFB, 0xFFFFFFFEFFFFFFFB},
      {0x1p63, INT32_MAX, INT32_MAX, UINT32_MAX, 0, 0x8000000000000000},
      {1e30, INT32_MAX, INT32_MAX, UINT32_MAX, 0, 0x4675000000000000},
      {-1e30, INT32_MIN, INT32_MIN, 0, 0, 0xB98B000000000000},
      {-INFINITY, INT32_MIN, INT32_MIN, 0, 0, 0},
      {NAN, 0, 0, 0, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(saturateToInt(c.value), c.saturated);
    EXPECT_EQ(floorToInt(c.value), c.floored);
    EXPECT_EQ(saturateToUint(c.value), c.saturatedUnsigned);
    EXPECT_EQ(wrapToUint(c.value), c.wrapped);
    EXPECT_EQ(wrapToUint64(c.value), c.wrapped64);
  }
}

TEST(CheckedSize, OverflowAndNegativeOperandsStick) {
  EXPECT_EQ((CheckedSize(3) * 5 + 2).roundedUpTo(8).value(), 24u);
  EXPECT_FALSE((CheckedSize(1 << 16) * (1 << 16) * 0).valid());
  EXPECT_FALSE((CheckedSize(-1) * -1).valid());
  EXPECT_FALSE(CheckedSize(INT32_MAX).roundedUpTo(8).valid());
}
