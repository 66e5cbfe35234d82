// The desktop icon's square over the shortcut, the caption font measures and the tip's place and
// button, including what a misbehaving shell list could report.
#include <gtest/gtest.h>

#include <climits>

#include "core/DeskIconLayout.h"

namespace {

TIconCaptionMetrics Metrics(int32_t w, int32_t h) {
  TIconCaptionMetrics m;
  m.CharWidth = w;
  m.CharHeight = h;
  return m;
}

}  // namespace

TEST(DeskIconLayout, PlacesTheSquareAboveTheCaptionCentredAcrossTheItem) {
  struct Case {
    const char* what;
    TRect item;
    int32_t captionWidth;
    TIconCaptionMetrics metrics;
    TDeskIconPlacement expected;
  } cases[] = {
      // 76 x 70, caption 90 wide: 2 lines of 18 -> area 34, square 34 at Left + 21, Top + 0.
      {"worked example", {100, 200, 176, 270}, 90, Metrics(7, 12), {121, 200, 34}},
      // Width 0 counts as 7 characters: 84 < 76 * 2 -> 2 lines as well.
      {"caption width 0", {100, 200, 176, 270}, 0, Metrics(12, 12), {121, 200, 34}},
      // 7 characters of 10 = 70 < 76: one line of 18 -> area 52, square 48 at +14, +2.
      {"caption width 0, narrow font", {100, 200, 176, 270}, 0, Metrics(10, 12), {114, 202, 48}},
      // One line fits exactly up to 75 pixels; 76 wraps.
      {"caption one pixel short of a wrap", {0, 0, 76, 90}, 75, Metrics(7, 12), {14, 12, 48}},
      {"caption exactly the item width", {0, 0, 76, 90}, 76, Metrics(7, 12), {14, 3, 48}},
      // Large items keep the 48-pixel frame, centred; odd leftovers round towards the top left.
      {"large item", {-50, -40, 51, 120}, 20, Metrics(7, 13), {-24, 6, 48}},
      // A caption taller than the item: nothing to show.
      {"no room", {0, 0, 76, 30}, 500, Metrics(7, 12), {38, -48, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const TDeskIconPlacement p = PlaceDeskIcon(c.item, c.captionWidth, c.metrics);
    EXPECT_EQ(p.X, c.expected.X);
    EXPECT_EQ(p.Y, c.expected.Y);
    EXPECT_EQ(p.Size, c.expected.Size);
  }
}

TEST(DeskIconLayout, AnyListAnswerGivesASquareOfZeroTo48WithoutFault) {
  // What a broken or hostile shell list could report: empty, inverted and extreme rectangles,
  // negative and extreme caption widths, extreme font measures.
  const TRect items[] = {{0, 0, 0, 0},
                         {10, 10, 10, 200},
                         {50, 50, 0, 0},
                         {INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX},
                         {INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN},
                         {0, 0, 1, INT32_MAX}};
  const int32_t widths[] = {0, 1, -1, -500, INT32_MAX, INT32_MIN};
  const TIconCaptionMetrics metrics[] = {Metrics(0, 0), Metrics(12, 12),
                                         Metrics(INT32_MAX, INT32_MAX)};
  for (const TRect& item : items)
    for (int32_t w : widths)
      for (const TIconCaptionMetrics& m : metrics) {
        const TDeskIconPlacement p = PlaceDeskIcon(item, w, m);
        EXPECT_GE(p.Size, 0);
        EXPECT_LE(p.Size, 48);
      }
  // An item of no width has one caption line.
  EXPECT_EQ(PlaceDeskIcon({10, 10, 10, 100}, 90, Metrics(7, 12)).Size, 48);
}

TEST(DeskIconLayout, CaptionMetricsTakeAbsoluteValuesAndFillAZeroFromTheOther) {
  struct Case {
    int32_t w, h, outW, outH;
  } cases[] = {{0, -12, 12, 12}, {0, 15, 15, 15}, {-7, 0, 7, 7},
               {6, -13, 6, 13},  {0, 0, 0, 0},    {INT32_MIN, 0, INT32_MAX, INT32_MAX}};
  for (const Case& c : cases) {
    const TIconCaptionMetrics m = CaptionMetricsFromFont(c.w, c.h);
    EXPECT_EQ(m.CharWidth, c.outW) << c.w << "," << c.h;
    EXPECT_EQ(m.CharHeight, c.outH) << c.w << "," << c.h;
  }
  // Unknown metrics are 12 and 12.
  EXPECT_EQ(TIconCaptionMetrics().CharWidth, 12);
  EXPECT_EQ(TIconCaptionMetrics().CharHeight, 12);
}

TEST(DeskIconLayout, TipOverlapsTheItemsRightEdgeAndItsButtonIncludesAllEdges) {
  const TPoint p = DeskTipPosition({100, 200, 176, 270});
  EXPECT_EQ(p.X, 156);
  EXPECT_EQ(p.Y, 200);
  EXPECT_EQ(DeskTipPosition({0, 0, INT32_MIN, 0}).X, INT32_MIN);  // no wrap-around

  struct Case {
    int32_t x, y;
    bool inside;
  } cases[] = {{108, 36, true},  {168, 57, true},  {108, 57, true},  {168, 36, true},
               {107, 40, false}, {169, 40, false}, {130, 35, false}, {130, 58, false}};
  for (const Case& c : cases) EXPECT_EQ(InDeskTipButton(c.x, c.y), c.inside) << c.x << "," << c.y;
}
