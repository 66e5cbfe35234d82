// The store of composed areas: what is kept comes back pixel for pixel under its own rectangle
// and key only, and the byte bound holds.
#include <gtest/gtest.h>

#include "ui/KeptAreas.h"

#include <vector>

namespace {

// A 40 x 20 surface whose every pixel is distinct: seed * 10000 + y * 100 + x.
std::vector<uint32_t> Surface(uint32_t seed) {
  std::vector<uint32_t> s(40 * 20);
  for (uint32_t y = 0; y < 20; ++y)
    for (uint32_t x = 0; x < 40; ++x) s[y * 40 + x] = seed * 10000 + y * 100 + x;
  return s;
}

}  // namespace

TEST(KeptAreas, GivesBackTheKeptPixelsUnderTheirRectangleAndKeyOnly) {
  TKeptAreas kept;
  const std::vector<uint32_t> a = Surface(1), b = Surface(2);
  const TRect r{3, 4, 21, 14};
  ASSERT_TRUE(kept.Keep(r, 7, a.data(), 40));
  ASSERT_TRUE(kept.Keep(r, 8, b.data(), 40));
  EXPECT_EQ(kept.Find(r, 9), nullptr);
  EXPECT_EQ(kept.Find({3, 4, 21, 15}, 7), nullptr);
  EXPECT_EQ(kept.Find({4, 4, 22, 14}, 7), nullptr);

  // Put writes exactly the rectangle: into a third surface, only rect's pixels change, to a's.
  std::vector<uint32_t> out = Surface(3);
  TKeptAreas::Put(r, kept.Find(r, 7), out.data(), 40);
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 40; ++x) {
      const bool inside = r.Contains({x, y});
      EXPECT_EQ(out[y * 40 + x], (inside ? a : Surface(3))[y * 40 + x]) << x << "," << y;
    }
  TKeptAreas::Put(r, kept.Find(r, 8), out.data(), 40);
  EXPECT_EQ(out[4 * 40 + 3], b[4 * 40 + 3]);
  EXPECT_EQ(out[13 * 40 + 20], b[13 * 40 + 20]);

  // Keeping again under the same key replaces the pixels without counting them twice.
  const size_t bytes = kept.Bytes();
  ASSERT_TRUE(kept.Keep(r, 7, b.data(), 40));
  EXPECT_EQ(kept.Bytes(), bytes);
  EXPECT_EQ(kept.Find(r, 7)[0], b[4 * 40 + 3]);

  kept.Clear();
  EXPECT_EQ(kept.Find(r, 8), nullptr);
  EXPECT_EQ(kept.Bytes(), 0u);
}

TEST(KeptAreas, RefusesEmptyAreasAndStopsAtItsBound) {
  TKeptAreas kept;
  const std::vector<uint32_t> a = Surface(1);
  EXPECT_FALSE(kept.Keep({5, 5, 5, 9}, 1, a.data(), 40));
  EXPECT_FALSE(kept.Keep({5, 9, 8, 5}, 1, a.data(), 40));
  // An area whose byte count overflows 32 bits is refused before a pixel is read.
  EXPECT_FALSE(kept.Keep({0, 0, 70000, 70000}, 1, a.data(), 40));
  EXPECT_EQ(kept.Count(), 0u);

  // 16 x 16 areas of 1 KiB each: exactly kMaxBytes of them fit, one more does not.
  const TRect r{0, 0, 16, 16};
  const size_t fit = TKeptAreas::kMaxBytes / (16 * 16 * 4);
  for (uint64_t key = 0; key < fit; ++key) ASSERT_TRUE(kept.Keep(r, key, a.data(), 40)) << key;
  EXPECT_EQ(kept.Bytes(), TKeptAreas::kMaxBytes);
  EXPECT_FALSE(kept.Keep(r, fit, a.data(), 40));
  EXPECT_EQ(kept.Find(r, fit), nullptr);
  EXPECT_EQ(kept.Count(), fit);
  // What is already kept can still be refreshed in place.
  EXPECT_TRUE(kept.Keep(r, 0, a.data(), 40));
  EXPECT_NE(kept.Find(r, fit - 1), nullptr);
}
