// The item record written into the desktop shell's process, byte by byte, in both layouts.
#include <gtest/gtest.h>

#include "core/ListViewRecord.h"

namespace {

uint64_t Read(const std::vector<uint8_t>& r, size_t offset, int bytes) {
  uint64_t v = 0;
  for (int i = bytes - 1; i >= 0; i--) v = (v << 8) | r[offset + i];
  return v;
}

TEST(ListViewRecord, ThirtyTwoBitLayout) {
  const auto r = MakeListViewItemRecord(false, 0x7FFE1230u, 512);
  ASSERT_EQ(r.size(), 60u);
  EXPECT_EQ(Read(r, 20, 4), 0x7FFE1230u);  // pszText
  EXPECT_EQ(Read(r, 24, 4), 512u);         // cchTextMax
  for (size_t i = 0; i < r.size(); i++)
    if (i < 20 || i >= 28) EXPECT_EQ(r[i], 0) << "byte " << i;
}

TEST(ListViewRecord, SixtyFourBitLayout) {
  const auto r = MakeListViewItemRecord(true, 0x000001F2A5C30000ull, 512);
  ASSERT_EQ(r.size(), 44u);
  EXPECT_EQ(Read(r, 24, 8), 0x000001F2A5C30000ull);  // pszText, high half included
  EXPECT_EQ(Read(r, 32, 4), 512u);
  for (size_t i = 0; i < r.size(); i++)
    if (i < 24 || i >= 36) EXPECT_EQ(r[i], 0) << "byte " << i;
  // A 32-bit address keeps a zero high half.
  EXPECT_EQ(Read(MakeListViewItemRecord(true, 0x10000, 512), 28, 4), 0u);
}

}  // namespace
