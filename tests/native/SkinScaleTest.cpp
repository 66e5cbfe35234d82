// The choice of skin picture set for a DPI and the sizes, cuts and resource names at a scale.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

#include "core/SkinScale.h"

// The expected value is value * dpi / 96, rounded to nearest with halves going towards positive
// infinity, so the sign matters: 39 at 144 is 58.5 and gives 59, while -3 at 144 is -4.5 and gives
// -4. A DPI of zero or below leaves the value as it is, and a result too large for int32_t stops
// at the type's limit instead of wrapping.
TEST(SkinScale, ValuesScaleWithHalvesRoundedUpAndStayExactAt96) {
  struct {
    int32_t value, dpi, out;
  } cases[] = {
      {1055, 96, 1055},
      {1055, 120, 1319},
      {1055, 144, 1583},
      {1055, 192, 2110},
      {588, 120, 735},
      {588, 144, 882},
      {588, 192, 1176},
      {850, 144, 1275},
      {560, 144, 840},
      {1, 144, 2},
      {2, 120, 3},
      {3, 120, 4},
      {39, 144, 59},
      {0, 144, 0},
      {-4, 144, -6},
      {-3, 144, -4},
      {-1, 120, -1},
      {7, 0, 7},
      {7, -96, 7},
      {191, 168, 334},
      {std::numeric_limits<int32_t>::max(), 192, std::numeric_limits<int32_t>::max()},
      {std::numeric_limits<int32_t>::min(), 192, std::numeric_limits<int32_t>::min()},
  };
  for (const auto& c : cases)
    EXPECT_EQ(SkinScaleToDpi(c.value, c.dpi), c.out) << c.value << " at " << c.dpi;
  // Negative values are swept too because adding 48 and letting C++ division truncate towards zero
  // would turn -1 into 0 even at 96.
  for (int32_t v = -300; v <= 3000; ++v) ASSERT_EQ(SkinScaleToDpi(v, 96), v);
}

// Exact is true where the DPI equals the chosen set's own, so 97 takes the 150 set inexactly. Zero
// and negative DPIs count as 96, hence exact, but 1 is a real DPI and is not. Above 192 there is
// no larger set, and 200 stays the choice.
TEST(SkinScale, EachDpiTakesItsOwnSetOrTheNextLargerOne) {
  struct {
    int32_t dpi;
    TSkinSetChoice out;
  } cases[] = {
      {96, {100, true}},  {72, {100, false}},  {1, {100, false}},   {0, {100, true}},
      {-5, {100, true}},  {97, {150, false}},  {120, {150, false}}, {143, {150, false}},
      {144, {150, true}}, {145, {200, false}}, {168, {200, false}}, {191, {200, false}},
      {192, {200, true}}, {193, {200, false}}, {240, {200, false}}, {100000, {200, false}},
  };
  for (const auto& c : cases) {
    const TSkinSetChoice got = ChooseSkinSet(c.dpi);
    EXPECT_EQ(got.Percent, c.out.Percent) << c.dpi;
    EXPECT_EQ(got.Exact, c.out.Exact) << c.dpi;
  }
  EXPECT_EQ(SkinSetDpi(100), 96);
  EXPECT_EQ(SkinSetDpi(150), 144);
  EXPECT_EQ(SkinSetDpi(200), 192);
}

// Zero and negatives become 96, whereas a small positive DPI such as 1 passes unchanged; only the
// upper end is clamped, at 480.
TEST(SkinScale, DpisFromTheSystemAreTakenWithinWhatWindowsOffers) {
  struct {
    int32_t in, out;
  } cases[] = {{96, 96},   {1, 1},     {0, 96},    {-1, 96},      {-2147483647 - 1, 96},
               {144, 144}, {480, 480}, {481, 480}, {100000, 480}, {2147483647, 480}};
  for (const auto& c : cases) EXPECT_EQ(SkinDpiInRange(c.in), c.out) << c.in;
}

// One look's width is rounded first and then multiplied by the count, which keeps the looks
// equally wide: 573 / 3 = 191, at 144 DPI 286.5 becomes 287, and 3 * 287 = 861.
TEST(SkinScale, PicturesScaleLookByLook) {
  struct {
    int32_t width, height, looks, dpi;
    TSkinSize out;
  } cases[] = {
      // The start window's picture.
      {1055, 588, 1, 96, {1055, 588}},
      {1055, 588, 1, 120, {1319, 735}},
      {1055, 588, 1, 144, {1583, 882}},
      {1055, 588, 1, 192, {2110, 1176}},
      // Four 39-pixel looks: 58.5 rounds up to 59 each, so 236 and not 234.
      {156, 22, 4, 144, {236, 33}},
      {156, 22, 4, 120, {196, 28}},
      {156, 22, 4, 96, {156, 22}},
      {573, 32, 3, 144, {861, 48}},
      {36, 24, 4, 144, {56, 36}},
      {256, 16, 16, 120, {320, 20}},
      // Looks that do not divide the width, or none: one look.
      {10, 5, 3, 144, {15, 8}},
      {10, 5, 0, 144, {15, 8}},
      {10, 5, -2, 144, {15, 8}},
      // Never empty.
      {0, 0, 1, 144, {1, 1}},
      {1, 1, 1, 24, {1, 1}},
  };
  for (const auto& c : cases) {
    const TSkinSize got = SkinPictureSize(c.width, c.height, c.looks, c.dpi);
    EXPECT_EQ(got.Width, c.out.Width) << c.width << "/" << c.looks << " at " << c.dpi;
    EXPECT_EQ(got.Height, c.out.Height) << c.height << " at " << c.dpi;
  }
}

TEST(SkinScale, NineGridCutsScaleEdgeByEdge) {
  EXPECT_EQ(ScaleSkinCut(TRect{3, 31, 281, 45}, 96), (TRect{3, 31, 281, 45}));
  EXPECT_EQ(ScaleSkinCut(TRect{3, 31, 281, 45}, 144), (TRect{5, 47, 422, 68}));
  EXPECT_EQ(ScaleSkinCut(TRect{2, 2, 4, 30}, 192), (TRect{4, 4, 8, 60}));
  // Each number is rounded on its own, so a span can differ from its scaled length: 3 and 5 become
  // 4 and 6, 2 apart, though 2 * 1.25 would round to 3.
  EXPECT_EQ(ScaleSkinCut(TRect{3, 3, 5, 21}, 120), (TRect{4, 4, 6, 26}));
}

// The whole name must match: one letter more or less gives 1, as does an unknown or empty name.
TEST(SkinScale, LooksAreKnownByNameInAnyLetterCase) {
  struct {
    const wchar_t* name;
    int32_t looks;
  } cases[] = {
      {L"btn_FrmClose", 4},     {L"BTN_PUB_OK", 4},  {L"img_tab_item", 3},
      {L"IMG_TAB_PROCESS", 16}, {L"img_tb_item", 4}, {L"bg", 1},
      {L"BTN_FRMCLOSEX", 1},    {L"BTN_FRMCLOS", 1}, {L"", 1},
      {L"img_icon", 1},
  };
  for (const auto& c : cases) EXPECT_EQ(SkinPictureLooks(c.name), c.looks);
}

TEST(SkinScale, ResourceNamesOfEachSet) {
  EXPECT_EQ(SkinSetResourceName(L"bg", 100), L"bg");
  EXPECT_EQ(SkinSetResourceName(L"BG", 150), L"BG_150");
  EXPECT_EQ(SkinSetResourceName(L"img_icon", 200), L"img_icon_200");
  // A percentage without a set of its own falls back to the plain name.
  EXPECT_EQ(SkinSetResourceName(L"bg", 125), L"bg");
  EXPECT_EQ(SkinSetResourceId(1, 100), 1);
  // The number is percent * 10 + id, here 1500 + 1, which leaves one decimal digit for the id; 0
  // and 10 both give 0.
  EXPECT_EQ(SkinSetResourceId(1, 150), 1501);
  EXPECT_EQ(SkinSetResourceId(6, 200), 2006);
  EXPECT_EQ(SkinSetResourceId(0, 150), 0);
  EXPECT_EQ(SkinSetResourceId(10, 200), 0);
}
