// The store of whole draws: a draw comes back pixel for pixel under its own key and size only,
// the most recently used stay when the store is full, and the byte bound holds.
#include <gtest/gtest.h>

#include "ui/KeptDraws.h"

#include <vector>

namespace {

TKeptDraws::TKey Key(int64_t width, int64_t colour) {
  TKeptDraws::TKey k{};
  k[0] = width;
  k[17] = colour;
  return k;
}

// A 50 x 8 surface whose every pixel is distinct: seed * 10000 + y * 100 + x.
std::vector<uint32_t> Surface(uint32_t seed) {
  std::vector<uint32_t> s(50 * 8);
  for (uint32_t y = 0; y < 8; ++y)
    for (uint32_t x = 0; x < 50; ++x) s[y * 50 + x] = seed * 10000 + y * 100 + x;
  return s;
}

}  // namespace

TEST(KeptDraws, GivesBackTheBlockKeptUnderItsKeyAndSizeOnly) {
  TKeptDraws kept;
  const std::vector<uint32_t> a = Surface(1), b = Surface(2);
  ASSERT_TRUE(kept.Keep(Key(40, 1), a.data() + 50 + 3, 50, 40, 6));  // the block at (3, 1)
  ASSERT_TRUE(kept.Keep(Key(40, 2), b.data(), 50, 40, 6));
  const uint32_t* p = kept.Find(Key(40, 1), 40, 6);
  ASSERT_NE(p, nullptr);
  for (int y = 0; y < 6; ++y)
    for (int x = 0; x < 40; ++x) EXPECT_EQ(p[y * 40 + x], a[(y + 1) * 50 + x + 3]) << x << "," << y;
  EXPECT_EQ(kept.Find(Key(40, 2), 40, 6)[0], b[0]);
  EXPECT_EQ(kept.Find(Key(40, 3), 40, 6), nullptr);  // another key
  EXPECT_EQ(kept.Find(Key(40, 1), 39, 6), nullptr);  // another size
  EXPECT_EQ(kept.Find(Key(40, 1), 40, 5), nullptr);
  // Kept again under the same key: the new pixels replace the old, no second entry.
  ASSERT_TRUE(kept.Keep(Key(40, 1), b.data(), 50, 40, 6));
  EXPECT_EQ(kept.Count(), 2u);
  EXPECT_EQ(kept.Find(Key(40, 1), 40, 6)[0], b[0]);
  kept.Clear();
  EXPECT_EQ(kept.Count(), 0u);
  EXPECT_EQ(kept.Bytes(), 0u);
  EXPECT_EQ(kept.Find(Key(40, 2), 40, 6), nullptr);
}

TEST(KeptDraws, AFullStoreLetsTheLeastRecentlyUsedGo) {
  TKeptDraws kept;
  const std::vector<uint32_t> s = Surface(1);
  for (int64_t w = 1; w <= static_cast<int64_t>(TKeptDraws::kMaxEntries); ++w)
    ASSERT_TRUE(kept.Keep(Key(w, 0), s.data(), 50, 10, 2));
  // Width 1, the oldest, is used again: width 2 is now the least recently used and goes.
  ASSERT_NE(kept.Find(Key(1, 0), 10, 2), nullptr);
  ASSERT_TRUE(kept.Keep(Key(99, 0), s.data(), 50, 10, 2));
  EXPECT_EQ(kept.Count(), TKeptDraws::kMaxEntries);
  EXPECT_NE(kept.Find(Key(1, 0), 10, 2), nullptr);
  EXPECT_EQ(kept.Find(Key(2, 0), 10, 2), nullptr);
  EXPECT_NE(kept.Find(Key(99, 0), 10, 2), nullptr);
}

TEST(KeptDraws, TheByteBoundHolds) {
  struct TCase {
    int32_t width, height;
    bool kept;
  };
  // kMaxBytes is 2 MB: 1024 x 512 pixels fill it exactly; one more row does not fit.
  const TCase cases[] = {{1024, 512, true}, {1024, 513, false}, {0, 10, false}, {10, 0, false},
                         {65536, 65536, false}};  // a byte count beyond a 32-bit size_t
  std::vector<uint32_t> big(1024 * 513);
  for (const TCase& c : cases) {
    TKeptDraws kept;
    EXPECT_EQ(kept.Keep(Key(c.width, 0), big.data(), static_cast<size_t>(c.width), c.width,
                        c.height),
              c.kept)
        << c.width << "x" << c.height;
    EXPECT_LE(kept.Bytes(), TKeptDraws::kMaxBytes);
  }
  // Two large draws: the older goes so the bytes stay within the bound.
  TKeptDraws kept;
  ASSERT_TRUE(kept.Keep(Key(1, 0), big.data(), 1024, 1024, 300));
  ASSERT_TRUE(kept.Keep(Key(2, 0), big.data(), 1024, 1024, 300));
  EXPECT_EQ(kept.Count(), 1u);
  EXPECT_NE(kept.Find(Key(2, 0), 1024, 300), nullptr);
  EXPECT_LE(kept.Bytes(), TKeptDraws::kMaxBytes);
}
