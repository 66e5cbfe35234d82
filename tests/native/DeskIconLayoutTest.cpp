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

// Above 96 DPI the shell's item rectangle, caption width and font measures arrive in physical
// pixels and are taken as they are; only the frame (48), the line spacing (6), the tip's overlap
// (20) and its button scale. Each row is the 96-DPI case above with every length scaled.
TEST(DeskIconLayout, AtOtherScalingsOnlyTheLayoutsOwnLengthsScale) {
  struct Case {
    uint32_t dpi;
    TRect item;
    int32_t captionWidth;
    TIconCaptionMetrics metrics;
    TDeskIconPlacement expected;
  } cases[] = {
      // Worked example at 150 %: 114 x 105, caption 135: 2 lines of 18 + 9 -> area 51.
      {144, {150, 300, 264, 405}, 135, Metrics(11, 18), {181, 300, 51}},
      // One line of 18 + 9 -> area 78: the whole 72-pixel frame, 21 and 3 in.
      {144, {150, 300, 264, 405}, 0, Metrics(15, 18), {171, 303, 72}},
      // 125 %: one line of 15 + 8 in an item of 95 x 88 -> area 65, frame 60.
      {120, {125, 250, 220, 338}, 0, Metrics(13, 15), {142, 252, 60}},
      // 200 %: one line of 24 + 12 -> area 104, frame 96.
      {192, {200, 400, 352, 540}, 0, Metrics(20, 24), {228, 404, 96}},
      // A large item keeps the frame's own size at every scale.
      {144, {0, 0, 300, 300}, 10, Metrics(10, 18), {114, 100, 72}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dpi);
    const TDeskIconPlacement p = PlaceDeskIcon(c.item, c.captionWidth, c.metrics, c.dpi);
    EXPECT_EQ(p.X, c.expected.X);
    EXPECT_EQ(p.Y, c.expected.Y);
    EXPECT_EQ(p.Size, c.expected.Size);
  }
  EXPECT_EQ(DeskIconFrameSize(96), 48);
  EXPECT_EQ(DeskIconFrameSize(120), 60);
  EXPECT_EQ(DeskIconFrameSize(144), 72);
  EXPECT_EQ(DeskIconFrameSize(192), 96);
  // Unknown font measures: 12 at 96 DPI, scaled.
  EXPECT_EQ(DefaultCaptionMetrics(96).CharWidth, 12);
  EXPECT_EQ(DefaultCaptionMetrics(144).CharWidth, 18);
  EXPECT_EQ(DefaultCaptionMetrics(144).CharHeight, 18);
  EXPECT_EQ(DefaultCaptionMetrics(120).CharHeight, 15);
  // Any DPI and any list answer: no fault, never more than that DPI's frame.
  for (uint32_t dpi : {0u, 1u, 24u, 96u, 144u, 480u, 100000u})
    for (const TRect& item : {TRect{INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX}, TRect{0, 0, 1, INT32_MAX}})
      for (int32_t w : {0, INT32_MAX, INT32_MIN}) {
        const TDeskIconPlacement p = PlaceDeskIcon(item, w, Metrics(INT32_MAX, 0), dpi);
        EXPECT_GE(p.Size, 0);
        EXPECT_LE(p.Size, DeskIconFrameSize(dpi));
      }
}

TEST(DeskIconLayout, TipOffsetAndButtonScaleWithTheShortcutsMonitor) {
  EXPECT_EQ(DeskTipPosition({150, 300, 264, 405}, 144).X, 234);
  EXPECT_EQ(DeskTipPosition({150, 300, 264, 405}, 144).Y, 300);
  EXPECT_EQ(DeskTipPosition({125, 250, 220, 338}, 120).X, 195);
  EXPECT_EQ(DeskTipPosition({200, 400, 352, 540}, 192).X, 312);
  struct Case {
    uint32_t dpi;
    int32_t x, y;
    bool inside;
  } cases[] = {
      // 150 %: the picture's button covers x 162 to 253, y 54 to 86.
      {144, 162, 54, true}, {144, 253, 86, true}, {144, 161, 60, false}, {144, 254, 60, false},
      {144, 200, 53, false}, {144, 200, 87, false}, {144, 108, 36, false},
      // 125 %: x 135 to 210, y 45 to 72.
      {120, 135, 45, true}, {120, 210, 72, true}, {120, 211, 60, false}, {120, 150, 73, false},
      // 200 %: x 216 to 337, y 72 to 115.
      {192, 216, 72, true}, {192, 337, 115, true}, {192, 338, 100, false}, {192, 300, 116, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(InDeskTipButton(c.x, c.y, c.dpi), c.inside) << c.dpi << ": " << c.x << "," << c.y;
}

// Older systems give the icon-title font only at the DPI they report to the program: its measures
// are scaled from there by magnitude (a negative height rounds like the positive one).
TEST(DeskIconLayout, CaptionMetricsScaleFromTheFontsDpiToTheShortcuts) {
  struct Case {
    int32_t w, h;
    uint32_t fontDpi, dpi;
    int32_t outW, outH;
  } cases[] = {{0, -11, 96, 144, 17, 17},  {0, -17, 144, 144, 17, 17}, {6, -13, 96, 192, 12, 26},
               {0, -11, 96, 120, 14, 14},  {0, -17, 144, 96, 11, 11},  {0, 0, 96, 144, 0, 0},
               {0, INT32_MIN, 96, 192, INT32_MAX, INT32_MAX}};
  for (const Case& c : cases) {
    const TIconCaptionMetrics m = CaptionMetricsFromFont(c.w, c.h, c.fontDpi, c.dpi);
    EXPECT_EQ(m.CharWidth, c.outW) << c.h << " at " << c.fontDpi << " for " << c.dpi;
    EXPECT_EQ(m.CharHeight, c.outH) << c.h << " at " << c.fontDpi << " for " << c.dpi;
  }
}
