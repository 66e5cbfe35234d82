// The skinned elements' arithmetic: strip cutting, the button's fade state machine, tiles and
// nine-grid pieces, label sizing and the click-time rule.
#include <gtest/gtest.h>

#include "platform/MessageTime.h"
#include "ui/stdUIElementLogic.h"

#include <vector>

TEST(ButtonStrip, EdgesRoundHalfUpAndCountsBelowOneActAsOne) {
  struct Case {
    int32_t width, picNum;
    std::vector<int32_t> edges;
  } cases[] = {
      {156, 4, {0, 39, 78, 117, 156}},
      {10, 4, {0, 3, 5, 8, 10}},
      {292, 4, {0, 73, 146, 219, 292}},
      {108, 0, {0, 108}},   // a stored 0 must not divide by zero
      {108, -3, {0, 108}},
  };
  for (const Case& c : cases) {
    for (size_t k = 0; k < c.edges.size(); k++)
      EXPECT_EQ(StripEdge(static_cast<int32_t>(k), c.width, c.picNum), c.edges[k])
          << c.width << "/" << c.picNum << " edge " << k;
  }
  EXPECT_EQ(StripLook(1, 156, 22, 4), (TRect{39, 0, 78, 22}));
  EXPECT_EQ(StripLookWidth(156, 4), 39);
  EXPECT_EQ(StripLookWidth(10, 4), 3);
  EXPECT_EQ(StripLookWidth(80, 0), 80);
}

// Other is the second look to blend in, and -1 means there is none. A strip of 2 has no look 2 for
// the pressed state, so it falls back to 0; a disabled button takes look 3 and blends nothing.
TEST(ButtonStrip, LooksByStateEnabledAndPicNum) {
  struct Case {
    uint8_t state;
    bool enabled;
    int32_t picNum, current, other;
  } cases[] = {
      {bsNormal, true, 4, 0, 1}, {bsHover, true, 4, 1, 0}, {bsDown, true, 4, 2, -1},
      {bsDown, true, 2, 0, -1},  {bsNormal, false, 4, 3, -1}, {bsHover, false, 4, 3, -1},
  };
  for (const Case& c : cases) {
    TButtonLooks l = ButtonLooks(c.state, c.enabled, c.picNum);
    EXPECT_EQ(l.Current, c.current) << int(c.state) << c.enabled << c.picNum;
    EXPECT_EQ(l.Other, c.other) << int(c.state) << c.enabled << c.picNum;
  }
  EXPECT_TRUE(ButtonFades(bsNormal, true, true));
  EXPECT_FALSE(ButtonFades(bsDown, true, true));
  EXPECT_FALSE(ButtonFades(bsHover, false, true));
  EXPECT_FALSE(ButtonFades(bsHover, true, false));
}

namespace {
// The defaults are a button at rest: normal state with both fades at their last step, 5 of 5.
struct Fade {
  uint8_t State = bsNormal;
  int32_t EnterStep = 5, LeaveStep = 5, EnterCacheNum = 5, LeaveCacheNum = 5;
  bool UseCache = true;
  // The calls change State and the steps through this, so their results are read back from the
  // Fade object, which must outlive it.
  TButtonFadeRefs Refs() {
    return {State, EnterStep, LeaveStep, EnterCacheNum, LeaveCacheNum, UseCache};
  }
};
}  // namespace

TEST(ButtonFade, LeavingAtEnterStep2StartsAtLeaveStep3ThenStepsTo5AndStops) {
  Fade f;
  ASSERT_TRUE(ButtonHoverStart(f.Refs()));  // at rest: the fade-in starts at 1
  EXPECT_EQ(f.State, bsHover);
  EXPECT_EQ(f.EnterStep, 1);
  EXPECT_EQ(f.LeaveStep, 1);
  EXPECT_TRUE(ButtonTickOver(f.Refs()).Refresh);
  EXPECT_EQ(f.EnterStep, 2);

  // tick, LeaveStep after it, timer stopped, leave reported
  struct Row {
    int32_t leaveStep;
    bool stop, left;
  } rows[] = {{3, false, true}, {4, false, false}, {5, true, false}};
  // The first tick away sets the state to normal, reports the leave once and starts the fade-out
  // at (5 - 2) * 5 / 5 = 3, so it continues from where the fade-in had got to. The tick that
  // reaches 5 still asks for a refresh, or the last step would not be drawn.
  for (const Row& r : rows) {
    TButtonTick t = ButtonTickAway(f.Refs());
    EXPECT_EQ(f.LeaveStep, r.leaveStep);
    EXPECT_EQ(t.StopTimer, r.stop) << r.leaveStep;
    EXPECT_EQ(t.Left, r.left) << r.leaveStep;
    EXPECT_TRUE(t.Refresh);
    EXPECT_EQ(f.State, bsNormal);
  }
  // At rest the normal look is opaque and the hover look invisible.
  TFadeAlphas a = ButtonFadeAlphas(f.State, f.EnterStep, 5, f.LeaveStep, 5);
  EXPECT_FLOAT_EQ(a.Current, 1.0f);
  EXPECT_FLOAT_EQ(a.Other, 0.0f);
}

TEST(ButtonFade, ReenteringDuringAFadeOutCarriesOverAndTicksCompleteTheFadeIn) {
  Fade f;
  f.LeaveStep = 3;  // fading out, 3 of 5 done
  ASSERT_TRUE(ButtonHoverStart(f.Refs()));
  EXPECT_EQ(f.EnterStep, 2);  // (5 - 3) * 5 / 5
  // The loop ends because a tick at the full count of 5 asks for no refresh.
  std::vector<int32_t> steps;
  while (ButtonTickOver(f.Refs()).Refresh) steps.push_back(f.EnterStep);
  EXPECT_EQ(steps, (std::vector<int32_t>{3, 4, 5}));
  TFadeAlphas a = ButtonFadeAlphas(bsHover, 2, 5, 1, 5);
  EXPECT_FLOAT_EQ(a.Current, 0.4f);
  EXPECT_FLOAT_EQ(a.Other, 0.6f);
  EXPECT_FALSE(ButtonHoverStart(f.Refs()));  // already hovering: nothing restarts
}

TEST(ButtonFade, WithoutCacheTheTimerStopsOnTheFirstTickAway) {
  Fade f;
  f.UseCache = false;
  ButtonHoverStart(f.Refs());
  EXPECT_FALSE(ButtonTickOver(f.Refs()).Refresh);  // no fade-in steps
  TButtonTick t = ButtonTickAway(f.Refs());
  EXPECT_TRUE(t.StopTimer);
  EXPECT_TRUE(t.Left);
  EXPECT_EQ(f.State, bsNormal);
}

TEST(ButtonFade, PressAndReleaseAndLeavingWhileDown) {
  Fade f;
  ButtonHoverStart(f.Refs());
  EXPECT_TRUE(ButtonPress(f.Refs()));
  EXPECT_EQ(f.State, bsDown);
  EXPECT_EQ(f.EnterStep, 5);  // a press finishes the fade-in
  EXPECT_FALSE(ButtonPress(f.Refs()));
  TButtonTick t = ButtonTickAway(f.Refs());  // left while held: back to normal
  EXPECT_TRUE(t.Left);
  EXPECT_EQ(f.State, bsNormal);
  // Release sets hover even from normal, the state the tick away left behind, so it does not
  // depend on the button still being down.
  EXPECT_TRUE(ButtonRelease(f.Refs()));
  EXPECT_EQ(f.State, bsHover);
  EXPECT_FALSE(ButtonRelease(f.Refs()));
}

TEST(ButtonFade, CountsBelowOneNeverDivideByZeroAndKeepAlphasInRange) {
  for (int32_t n : {0, -1}) {
    Fade f;
    f.EnterCacheNum = n;
    f.LeaveCacheNum = n;
    f.LeaveStep = n;
    f.EnterStep = n;
    ButtonHoverStart(f.Refs());
    ButtonTickOver(f.Refs());
    TButtonTick t = ButtonTickAway(f.Refs());
    // A count below one acts as a single step, so the first tick away already completes the
    // fade-out.
    EXPECT_TRUE(t.StopTimer);
    EXPECT_EQ(f.EnterCacheNum, n);  // stored values stay
    for (uint8_t s : {bsNormal, bsHover}) {
      TFadeAlphas a = ButtonFadeAlphas(s, f.EnterStep, n, f.LeaveStep, n);
      EXPECT_GE(a.Current, 0.0f);
      EXPECT_LE(a.Current, 1.0f);
      EXPECT_GE(a.Other, 0.0f);
      EXPECT_LE(a.Other, 1.0f);
    }
  }
}

TEST(ImagePieces, TilesOfA16PictureOnA40x16Element) {
  std::vector<TImagePiece> tiles = TilePieces({0, 0, 40, 16}, 16, 16);
  // Each direction gets one tile more than fits whole: 40 / 16 gives 2 + 1 columns and 16 / 16
  // gives 1 + 1 rows. ASSERT guards the indexing up to 5 below.
  ASSERT_EQ(tiles.size(), 6u);  // 3 columns x 2 rows, column by column
  const int32_t widths[] = {16, 16, 8};
  for (int i = 0; i < 3; i++) {
    const TImagePiece& first = tiles[i * 2];
    const TImagePiece& second = tiles[i * 2 + 1];
    EXPECT_EQ(first.Dst.X, 16 * i);
    EXPECT_EQ(first.Dst.Width, widths[i]);
    EXPECT_EQ(first.Dst.Height, 16);
    // The source is cut to 8 along with the last column (40 - 32), so that tile is cropped rather
    // than squeezed.
    EXPECT_EQ(first.Src.Width, widths[i]);
    EXPECT_EQ(second.Dst.Height, 0);  // the second row has height 0
  }
  EXPECT_TRUE(TilePieces({0, 0, 40, 16}, 0, 16).empty());
}

TEST(ImagePieces, NineGridOfTheTitleBandAndTheDialogBackground) {
  // The last argument holds the inner edges, not sizes: 2, 2, 4, 30 in a 6 x 32 picture leaves
  // borders of 2 on every side, so the centre becomes 996 x 28. Pieces come as four corners, then
  // top, bottom, left, right and centre, and the indices below rely on that order.
  auto band = NineGridPieces({0, 0, 6, 32}, {0, 0, 1000, 32}, {2, 2, 4, 30});
  const TSizeRect expected[] = {{0, 0, 2, 2},    {998, 0, 2, 2},  {0, 30, 2, 2},
                                {998, 30, 2, 2}, {2, 0, 996, 2},  {2, 30, 996, 2},
                                {0, 2, 2, 28},   {998, 2, 2, 28}, {2, 2, 996, 28}};
  for (int i = 0; i < 9; i++) {
    EXPECT_EQ(band[i].Dst.X, expected[i].X) << i;
    EXPECT_EQ(band[i].Dst.Y, expected[i].Y) << i;
    EXPECT_EQ(band[i].Dst.Width, expected[i].Width) << i;
    EXPECT_EQ(band[i].Dst.Height, expected[i].Height) << i;
  }
  EXPECT_FALSE(band[0].Stretched());
  EXPECT_TRUE(band[8].Stretched());
  EXPECT_EQ(band[8].Src.Width, 2);
  EXPECT_EQ(band[8].Src.Height, 28);

  auto dialog = NineGridPieces({0, 0, 284, 48}, {0, 0, 343, 126}, {3, 31, 281, 45});
  EXPECT_EQ(dialog[4].Dst.Height, 31);  // the top band keeps its rows
  EXPECT_EQ(dialog[6].Dst.Width, 3);    // borders 3 px
  EXPECT_EQ(dialog[7].Dst.Width, 3);
  // 343 - 3 - 3 = 337 across, and 126 - 31 - 3 = 92 down.
  EXPECT_EQ(dialog[8].Dst.Width, 337);
  EXPECT_EQ(dialog[8].Dst.Height, 92);
  // A destination as large as the picture reproduces it: every piece 1:1 at its own place.
  for (const TImagePiece& p : NineGridPieces({0, 0, 284, 48}, {0, 0, 284, 48}, {3, 31, 281, 45})) {
    EXPECT_FALSE(p.Stretched());
    EXPECT_EQ(p.Src.X, p.Dst.X);
    EXPECT_EQ(p.Src.Y, p.Dst.Y);
  }
}

TEST(LabelSize, RoundHalfUpPlusOneAndTheMeasuringBox) {
  // 84.4 rounds to 84 and 15.6 to 16, then one is added to each; 84.5 below goes up to 85, hence
  // 86.
  TIntSize s = LabelSizeForCaption(84.4, 15.6);
  EXPECT_EQ(s.Width, 85);
  EXPECT_EQ(s.Height, 17);
  s = LabelSizeForCaption(84.5, 15.0);
  EXPECT_EQ(s.Width, 86);
  EXPECT_EQ(s.Height, 16);
  TBoxSize b = LabelMeasureBox({1, 1, 799, 100}, -1, -1);
  EXPECT_FLOAT_EQ(b.Width, 799);
  EXPECT_FLOAT_EQ(b.Height, 100);
  // A limit of -1 keeps the box's own size, and a width limit leaves the height alone.
  b = LabelMeasureBox({1, 1, 799, 100}, 120, -1);
  EXPECT_FLOAT_EQ(b.Width, 120);
  EXPECT_FLOAT_EQ(b.Height, 100);
}

TEST(ClickTime, LessThan800MsIsAClickAcrossTheClockWrap) {
  struct Case {
    int32_t down, up;
    bool click;
  } cases[] = {
      {1000, 1799, true},  {1000, 1800, false}, {1000, 1000, true},
      {0x7FFFFF00, static_cast<int32_t>(0x800000F0u), true},  // signed wrap
      {-10, 500, true},    {2000, 1000, false},  // an up "before" the down is no click
  };
  // The span has to act as an unsigned difference: 0x800000F0 - 0x7FFFFF00 is 496 across the wrap,
  // and 1000 - 2000 becomes a huge number. A signed -1000 would be below 800 and pass as a click.
  for (const Case& c : cases)
    EXPECT_EQ(MessageTimeSpan(c.up, c.down) < kClickMillis, c.click) << c.down << " " << c.up;
}
