// The one scale from 96-DPI units to a DPI's pixels and back: halves round up, 96 is exactly the
// identity, rectangles keep touching edges.
#include <gtest/gtest.h>

#include <cstdint>

#include "core/Dpi.h"

TEST(Dpi, ScalesValuesSizesAndRectanglesRoundingHalvesUp) {
  struct Case {
    int32_t value;
    uint32_t dpi;
    int32_t expected;
  } cases[] = {
      {850, 144, 1275},   {560, 144, 840},    {1055, 144, 1583},  // 1582.5 rounds up
      {588, 144, 882},    {1055, 192, 2110},  {588, 192, 1176},
      {1, 120, 1},        // 1.25
      {2, 120, 3},        // 2.5 up
      {5, 144, 8},        // 7.5 up
      {-5, 144, -7},      // -7.5 up (towards positive infinity)
      {-1, 144, -1},      // -1.5 up
      {0, 144, 0},        {32, 120, 40},      {32, 168, 56},
      {7, 0, 7},          // an unknown DPI counts as 96
      {1000000, 480, 5000000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.value << " at " << c.dpi);
    EXPECT_EQ(DpiScale(c.value, c.dpi), c.expected);
  }
  EXPECT_EQ(DpiScale(TSize{850, 560}, 144), (TSize{1275, 840}));
  EXPECT_EQ(DpiScale(TSize{1055, 588}, 144), (TSize{1583, 882}));
  EXPECT_EQ(DpiScale(TSize{1055, 588}, 192), (TSize{2110, 1176}));
  // Edge by edge: (1, 1)-(W - 1, 32) at 150 %.
  EXPECT_EQ(DpiScale(TRect{1, 1, 999, 32}, 144), (TRect{2, 2, 1499, 48}));
}

TEST(Dpi, IsExactlyTheIdentityAt96AndUnscalesBack) {
  for (int32_t v : {-32768, -1001, -3, -1, 0, 1, 2, 3, 849, 850, 1055, 32767, 2147483647,
                    -2147483647 - 1}) {
    EXPECT_EQ(DpiScale(v, 96), v);
    EXPECT_EQ(DpiUnscale(v, 96), v);
  }
  struct Case {
    int32_t pixels;
    uint32_t dpi;
    int32_t expected;
  } cases[] = {
      {1275, 144, 850}, {1583, 144, 1055},  // 1055.33
      {2110, 192, 1055}, {3, 192, 2},       // 1.5 up
      {5, 120, 4},                           // 4.0
      {-3, 192, -1},                         // -1.5 up
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.pixels << " at " << c.dpi);
    EXPECT_EQ(DpiUnscale(c.pixels, c.dpi), c.expected);
  }
  EXPECT_EQ(DpiUnscale(TSize{1275, 840}, 144), (TSize{850, 560}));
  EXPECT_EQ(DpiUnscale(TRect{2, 2, 1499, 48}, 144), (TRect{1, 1, 999, 32}));
  // Between two DPIs, and back to where it started for every 96-DPI value at 144 and 192.
  EXPECT_EQ(ScaleBetweenDpi(1275, 144, 192), 1700);
  EXPECT_EQ(ScaleBetweenDpi(1700, 192, 144), 1275);
  for (uint32_t dpi : {120u, 144u, 168u, 192u})
    for (int32_t v = -2000; v <= 2000; ++v) ASSERT_EQ(DpiUnscale(DpiScale(v, dpi), dpi), v) << dpi;
}
