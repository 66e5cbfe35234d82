// Blending rows of ARGB pixels: source over, with the integer steps of GDI+ under Wine (the
// Windows tests compare it with a real GDI+ draw).
#include <gtest/gtest.h>

#include "ui/PixelRows.h"

TEST(PixelRows, DivideBy255IsExactOverItsWholeRange) {
  for (uint32_t x = 0; x <= 255u * 255u; ++x) ASSERT_EQ(DivideBy255(x), x / 255) << x;
}

TEST(PixelRows, ReciprocalsDivideExactlyWhereBlendingDivides) {
  for (uint32_t a = 1; a <= 255; ++a)
    for (uint32_t s = 0; s <= 255 * a; ++s)
      ASSERT_EQ((static_cast<uint64_t>(s) * kReciprocals.Of[a]) >> 24, s / a) << s << " / " << a;
}

// Over an opaque pixel the blend takes a shorter way (two channels at once); it must give what
// the general steps give, for every alpha and every pair of channel values.
TEST(PixelRows, BlendOverAnOpaquePixelEqualsTheGeneralSteps) {
  auto general = [](uint32_t below, uint32_t above) {
    const uint32_t fa = above >> 24, ba = (below >> 24) * (255 - fa) / 255, a = ba + fa;
    auto channel = [&](int shift) {
      return (((below >> shift) & 0xFF) * ba + ((above >> shift) & 0xFF) * fa) / a;
    };
    return a << 24 | channel(16) << 16 | channel(8) << 8 | channel(0);
  };
  for (uint32_t fa = 1; fa < 255; ++fa)
    for (uint32_t b = 0; b < 256; ++b)
      for (uint32_t f = 0; f < 256; ++f) {
        // Each channel of a pair in turn, the other two set to something else.
        const uint32_t below = 0xFF000000 | b << 16 | (255 - b) << 8 | (b ^ 0x5A);
        const uint32_t above = fa << 24 | (f ^ 0xA5) << 16 | f << 8 | (255 - f);
        ASSERT_EQ(BlendOver(below, above), general(below, above))
            << std::hex << below << " " << above;
      }
}

TEST(PixelRows, BlendOverCases) {
  struct TCase {
    uint32_t below, above, blended;
  } cases[] = {
      {0xFF102030, 0xFFA0B0C0, 0xFFA0B0C0},  // opaque above: itself
      {0xFF102030, 0x00A0B0C0, 0xFF102030},  // transparent above: nothing changes
      {0x00102030, 0x80A0B0C0, 0x80A0B0C0},  // over nothing: itself
      // Half over opaque: alpha 255, each channel (b * 127 + a * 128) / 255, truncated.
      {0xFF000000, 0x80FF0000, 0xFF800000},
      {0xFFFFFFFF, 0x80000000, 0xFF7F7F7F},
      // Half over a quarter: below keeps 64 * 127 / 255 = 31 of its weight, alpha 128 + 31 = 159,
      // red 255 * 31 / 159 = 49, blue 255 * 128 / 159 = 205.
      {0x40FF0000, 0x800000FF, 0x9F3100CD},
  };
  for (const TCase& c : cases)
    EXPECT_EQ(BlendOver(c.below, c.above), c.blended) << std::hex << c.below << " " << c.above;
}

TEST(PixelRows, BlendRowsTouchesOnlyItsBlock) {
  uint32_t dst[4 * 3], src[2 * 2] = {0xFF0000FF, 0x00000000, 0x80FFFFFF, 0xFF00FF00};
  for (uint32_t& p : dst) p = 0xFF000000;
  BlendRows(dst + 1 * 4 + 1, 4, src, 2, 2, 2);  // the 2 x 2 block at (1, 1)
  const uint32_t want[4 * 3] = {0xFF000000, 0xFF000000, 0xFF000000, 0xFF000000,
                                0xFF000000, 0xFF0000FF, 0xFF000000, 0xFF000000,
                                0xFF000000, 0xFF808080, 0xFF00FF00, 0xFF000000};
  for (int i = 0; i < 12; ++i) EXPECT_EQ(dst[i], want[i]) << i;
}

TEST(PixelRows, CopyRowsAndFillRowsTouchOnlyTheirBlock) {
  // The 2 x 2 block at (1, 1) of a 4 x 3 surface, from a source whose rows are 3 pixels apart.
  const uint32_t src[3 * 2] = {1, 2, 99, 3, 4, 99};
  uint32_t copied[4 * 3] = {}, filled[4 * 3] = {};
  CopyRows(copied + 1 * 4 + 1, 4, src, 3, 2, 2);
  FillRows(filled + 1 * 4 + 1, 4, 7, 2, 2);
  const uint32_t wantCopied[4 * 3] = {0, 0, 0, 0, 0, 1, 2, 0, 0, 3, 4, 0};
  const uint32_t wantFilled[4 * 3] = {0, 0, 0, 0, 0, 7, 7, 0, 0, 7, 7, 0};
  for (int i = 0; i < 12; ++i) {
    EXPECT_EQ(copied[i], wantCopied[i]) << i;
    EXPECT_EQ(filled[i], wantFilled[i]) << i;
  }
}
