// The kept-area store's byte bound in the product's own pointer size: in a 32-bit process the
// byte count of a huge area wraps (65536 x 16384 pixels are 2^32 bytes, 0 in a 32-bit size_t),
// and the store must still refuse it rather than try to keep it.
#include <gtest/gtest.h>

#include "ui/KeptAreas.h"

#include <vector>

TEST(KeptAreasBound, RefusesAnAreaWhoseByteCountWrapsInThisPointerSize) {
  TKeptAreas kept;
  const std::vector<uint32_t> surface(16, 0);  // never read: the area is refused first
  EXPECT_FALSE(kept.Keep({0, 0, 65536, 16384}, 1, surface.data(), 4));
  EXPECT_EQ(kept.Count(), 0u);
  EXPECT_EQ(kept.Bytes(), 0u);
}
