// The kept-area store's limits in the product's own process: in a 32-bit process the byte count
// of a huge area wraps (65536 x 16384 pixels are 2^32 bytes, 0 in a 32-bit size_t), and the store
// must still refuse it; and an allocation that fails while it keeps an area leaves nothing
// half-made to be found.
#include <gtest/gtest.h>

#include "tests/win/AllocationCount.h"
#include "ui/KeptAreas.h"

#include <vector>

TEST(KeptAreasBound, RefusesAnAreaWhoseByteCountWrapsInThisPointerSize) {
  TKeptAreas kept;
  const std::vector<uint32_t> surface(16, 0);  // never read: the area is refused first
  EXPECT_FALSE(kept.Keep({0, 0, 65536, 16384}, 1, surface.data(), 4));
  EXPECT_EQ(kept.Count(), 0u);
  EXPECT_EQ(kept.Bytes(), 0u);
}

TEST(KeptAreasBound, AFailedAllocationLeavesNothingHalfMadeToBeFound) {
  std::vector<uint32_t> surface(64 * 16);
  for (size_t i = 0; i < surface.size(); ++i) surface[i] = static_cast<uint32_t>(i);
  // Each step of keeping a new area may be the one that fails: a new table of slots, the
  // pixels, the entry. Whatever fails, nothing kept may be found afterwards, and keeping works
  // again.
  for (long failAt = 0; failAt < 3; ++failAt) {
    SCOPED_TRACE(failAt);
    TKeptAreas kept;
    for (int32_t i = 0; i < 31; ++i)  // 31 entries: the 32nd needs a larger table of slots
      ASSERT_TRUE(kept.Keep({i, 0, i + 1, 1}, 7, surface.data(), 64));
    bool keptIt = true;
    {
      ScopedFailingAllocations failing(failAt);
      keptIt = kept.Keep({0, 2, 16, 18}, 8, surface.data(), 64);
    }
    if (!keptIt) {
      EXPECT_EQ(kept.Find({0, 2, 16, 18}, 8), nullptr);
      EXPECT_EQ(kept.Find({3, 0, 4, 1}, 7), nullptr) << "all was dropped";
      EXPECT_EQ(kept.Bytes(), 0u);
    } else {
      EXPECT_NE(kept.Find({0, 2, 16, 18}, 8), nullptr);  // this step made no allocation
    }
    ASSERT_TRUE(kept.Keep({0, 2, 16, 18}, 8, surface.data(), 64));
    const uint32_t* px = kept.Find({0, 2, 16, 18}, 8);
    ASSERT_NE(px, nullptr);
    EXPECT_EQ(px[0], surface[2 * 64]);
    EXPECT_EQ(px[16 * 16 - 1], surface[17 * 64 + 15]);
  }
}
