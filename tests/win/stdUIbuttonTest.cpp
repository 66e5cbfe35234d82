// The button: painting in every state (RectRedraw equal to Redraw, disabled look), the fade driven
// by real timer ticks, the tip, and what a disabled button reports.
#include "UITestHost.h"

#include "ui/stdUIElementLogic.h"
#include "ui/stdUIbutton.h"

namespace {

// Drives one button per test through its parameters, mouse messages and hand-called timer ticks,
// then reads its state, the event log and the pixels on the container's surface. Strips of flat
// colours let one pixel tell which look was painted; a busy picture serves where a partial repaint
// must match a whole one. The fixture hooks the log before a button is added, so tests that need a
// fresh list clear it first. Tests also place the cursor, which a tick consults to notice that the
// mouse has left, and set the clock behind hold times and the tip delay.
constexpr TRect kAttach{0, 0, 300, 100};
// Four solid looks of 39x22: normal red, hover blue, down green, disabled grey.
constexpr Gdiplus::ARGB kLooks[] = {0xFFFF0000, 0xFF0000FF, 0xFF00FF00, 0xFF808080};

// Integer division picks the look: x 0 to 38 gives 0, 39 gives 1, and the last column, 155, gives
// 3.
std::shared_ptr<Gdiplus::Image> SolidStrip() {
  return MakePicture(156, 22, [](int x, int) { return kLooks[x / 39]; });
}

// Counts the pixels of r that differ between a whole and a partial repaint. The surface is filled
// with an unrelated colour in between, so a pixel that RectRedraw fails to paint keeps that colour
// and is counted, instead of passing on what Redraw left there.
int RectRedrawMismatches(TstdUIContainer& c, const TRect& r) {
  c.Redraw();
  std::vector<Gdiplus::ARGB> whole = PixelsOf(c.Image().get(), r);
  c.Graphics()->Clear(Gdiplus::Color(0xFF13579B));
  c.RectRedraw(r);
  std::vector<Gdiplus::ARGB> part = PixelsOf(c.Image().get(), r);
  int mismatches = 0;
  for (size_t i = 0; i < whole.size(); i++) mismatches += whole[i] != part[i];
  return mismatches;
}

}  // namespace

class ButtonTest : public UIHostTest {
 protected:
  void SetUp() override {
    UIHostTest::SetUp();
    container->Attach(hwnd(), kAttach);
    container->SetBackColor(0xFF000000);
    log.Hook(*container);
  }
  // Width and height of -1 let the button take its size from the strip. The check is an EXPECT
  // because ASSERT cannot be used in a function that returns a value; b stays null if nothing set
  // it.
  TstdUIbutton* AddStripButton(std::shared_ptr<Gdiplus::Image> strip, int left = 10, int top = 5) {
    TstdUIbutton* b = nullptr;
    EXPECT_TRUE(container->AddButton(&b, std::move(strip), L"Btn_FrmClose", left, top, -1, -1,
                                     false));
    return b;
  }
  TEventLog log;
};

TEST_F(ButtonTest, AddCutsTheStripAndRectRedrawEqualsRedrawInEveryState) {
  TstdUIbutton* b = AddStripButton(BusyPicture(156, 22));
  ASSERT_TRUE(b);
  EXPECT_EQ(b->GetRect(), (TRect{10, 5, 49, 27}));  // 156 / 4 = 39 wide
  b->SetCaption(L"关闭 Close");
  // The steps are written straight into the parameters, so a frame in the middle of a fade can be
  // painted without running the timer.
  struct State {
    const char* name;
    uint8_t state;
    bool enabled, useCache;
    int32_t enterStep, leaveStep;
  } states[] = {
      {"normal at rest", bsNormal, true, true, 5, 5}, {"hover fading in", bsHover, true, true, 2, 1},
      {"normal fading out", bsNormal, true, true, 1, 3}, {"down", bsDown, true, true, 5, 1},
      {"disabled", bsNormal, false, true, 5, 5},       {"hover without cache", bsHover, true, false, 1, 1},
  };
  // The rectangles cover the whole area, the inside of the button, its top left corner, and its
  // right and bottom edges. The last one meets just the final two columns (47 and 48) of the small
  // button but a large part of the stretched one.
  const TRect rects[] = {{0, 0, 300, 100}, {15, 8, 30, 20}, {9, 4, 20, 12}, {30, 15, 60, 40},
                         {47, 20, 93, 35}};
  // Its own size (looks copied 1:1), then stretched (looks scaled onto the bounds).
  for (const TRect& bounds : {TRect{10, 5, 49, 27}, TRect{10, 5, 93, 35}}) {
    b->Move(bounds.Left, bounds.Top, bounds.Width(), bounds.Height(), false);
    for (const State& s : states) {
      // Starting from a copy of the current parameters keeps the fields that a case does not name.
      TstdUIbuttonParams p = b->Params();
      p.State = s.state;
      p.Enabled = s.enabled;
      p.UseCache = s.useCache;
      p.EnterStep = s.enterStep;
      p.LeaveStep = s.leaveStep;
      b->SetParams(p);
      for (const TRect& r : rects)
        EXPECT_EQ(RectRedrawMismatches(*container, r), 0)
            << s.name << ", width " << bounds.Width() << ", rect " << r.Left << "," << r.Top;
    }
  }
}

TEST_F(ButtonTest, EachStatePaintsItsLookAndADisabledButtonPaintsLook3AndSendsNothing) {
  TstdUIbutton* b = AddStripButton(SolidStrip());
  Gdiplus::Image* s = container->Image().get();
  struct Case {
    uint8_t state;
    bool enabled;
    int32_t picNum;
    Gdiplus::ARGB look;
  } cases[] = {
      {bsNormal, true, 4, kLooks[0]}, {bsHover, true, 4, kLooks[1]}, {bsDown, true, 4, kLooks[2]},
      {bsNormal, false, 4, kLooks[3]}, {bsHover, false, 4, kLooks[3]},
  };
  for (const Case& c : cases) {
    TstdUIbuttonParams p = b->Params();
    p.State = c.state;
    p.Enabled = c.enabled;
    p.PicNum = c.picNum;
    b->SetParams(p);
    container->Redraw();
    EXPECT_EQ(PixelAt(s, 20, 15), c.look) << int(c.state) << c.enabled;
  }
  // A strip of two looks: down shows look 0.
  TstdUIbuttonParams p = b->Params();
  p.Enabled = true;
  p.State = bsDown;
  p.PicNum = 2;
  b->SetParams(p);
  // 78 / 2 keeps each look 39 wide, so the button's size still fits.
  b->SetImage(MakePicture(78, 22, [](int x, int) { return kLooks[x / 39]; }));
  container->Redraw();
  EXPECT_EQ(PixelAt(s, 20, 15), kLooks[0]);

  p = b->Params();
  p.PicNum = 4;
  p.State = bsNormal;
  p.Enabled = false;
  b->SetParams(p);
  b->SetImage(SolidStrip());
  DrivenClock clock;
  // Press and release are 10 ms apart, which would be a click on an enabled button, so the empty
  // log is not due to a long hold.
  SendMouse(hwnd(), WM_MOUSEMOVE, 20, 15);
  SendMouse(hwnd(), WM_LBUTTONDOWN, 20, 15);
  clock.now += 10;
  SendMouse(hwnd(), WM_LBUTTONUP, 20, 15);
  SendMouse(hwnd(), WM_LBUTTONDBLCLK, 20, 15);
  EXPECT_TRUE(log.lines.empty());
  EXPECT_EQ(b->State(), bsHover);  // it still changes state
  // The last explicit Redraw left red here, so grey shows that the later changes repainted the
  // button by themselves.
  EXPECT_EQ(PixelAt(s, 20, 15), kLooks[3]);
}

TEST_F(ButtonTest, LeavingAtEnterStep2FadesOutThrough3To5ThenTheTimerStops) {
  TstdUIbutton* b = AddStripButton(SolidStrip());
  container->Refresh();
  CursorTo(hwnd(), 20, 15);
  SendMouse(hwnd(), WM_MOUSEMOVE, 20, 15);
  EXPECT_EQ(b->State(), bsHover);
  EXPECT_EQ(b->Params().EnterStep, 1);
  ASSERT_TRUE(b->LeaveTimerRunning());
  // Ticks are called by hand, so each one advances the fade by a known step.
  b->LeaveTimerTick();  // still over it: one fade-in step
  EXPECT_EQ(b->Params().EnterStep, 2);

  // No mouse message is sent for leaving; the next tick has to find out from the cursor position.
  CursorTo(nullptr, 1, 1);
  log.lines.clear();
  Gdiplus::Image* s = container->Image().get();
  // The fade-out picks up at 3 instead of 1, so a fade-in cut short at step 2 needs three ticks to
  // get back to normal.
  const int32_t expected[] = {3, 4, 5};
  for (int i = 0; i < 3; i++) {
    EXPECT_TRUE(b->LeaveTimerRunning()) << i;
    b->LeaveTimerTick();
    EXPECT_EQ(b->State(), bsNormal);
    EXPECT_EQ(b->Params().LeaveStep, expected[i]);
    // Each tick repainted: while fading, normal red mixes with hover blue.
    Gdiplus::Color c(PixelAt(s, 20, 15));
    if (expected[i] < 5) {
      EXPECT_GT(c.GetB(), 0) << i;
      EXPECT_LT(c.GetR(), 255) << i;
    } else {
      EXPECT_EQ(c.GetValue(), kLooks[0]);
    }
  }
  EXPECT_FALSE(b->LeaveTimerRunning());
  // Three ticks away from the button report one Leave, not one per tick.
  EXPECT_EQ(log.lines, (std::vector<std::wstring>{L"Leave Btn_FrmClose"}));
}

TEST_F(ButtonTest, WithoutCacheTheTimerStopsOnTheFirstTickAwayAndLooksAreOpaque) {
  TstdUIbutton* b = AddStripButton(SolidStrip());
  b->SetUseCache(false);
  CursorTo(hwnd(), 20, 15);
  SendMouse(hwnd(), WM_MOUSEMOVE, 20, 15);
  // The first move already paints pure blue, with no mixed frames and no tick needed.
  EXPECT_EQ(PixelAt(container->Image().get(), 20, 15), kLooks[1]);  // hover at once
  CursorTo(nullptr, 1, 1);
  b->LeaveTimerTick();
  EXPECT_FALSE(b->LeaveTimerRunning());
  EXPECT_EQ(PixelAt(container->Image().get(), 20, 15), kLooks[0]);
}

TEST_F(ButtonTest, ClicksFollowThe800MsRuleAndTheTipShowsAfterItsDelay) {
  TstdUIbutton* b = AddStripButton(SolidStrip());
  b->SetTipText(L"关闭");
  ASSERT_TRUE(b->Tip());
  DrivenClock clock;
  CursorTo(hwnd(), 20, 15);
  SendMouse(hwnd(), WM_MOUSEMOVE, 20, 15);
  for (int held : {799, 800}) {
    log.lines.clear();
    // The right button goes through the same states and the same hold limit as a left click. The
    // point 20,15 is logged as 10,10 because the button starts at 10,5.
    SendMouse(hwnd(), WM_RBUTTONDOWN, 20, 15);
    EXPECT_EQ(b->State(), bsDown);
    clock.now += held;
    SendMouse(hwnd(), WM_RBUTTONUP, 20, 15);
    EXPECT_EQ(b->State(), bsHover);
    std::vector<std::wstring> want{L"Down Btn_FrmClose R 10,10", L"Up Btn_FrmClose R 10,10"};
    if (held < 800) want.push_back(L"Click Btn_FrmClose");
    EXPECT_EQ(log.lines, want) << held;
  }
  // Hovering began at the first move; the tip needs more than 500 ms of it.
  clock.now = 100000 + 500;
  // The two holds moved the clock 1599 ms ahead, so it has been set back to exactly 500 ms after
  // the first move, where the tip must still be hidden.
  b->LeaveTimerTick();
  EXPECT_FALSE(b->Tip()->IsShowing());
  clock.now += 1;
  b->LeaveTimerTick();
  EXPECT_TRUE(b->Tip()->IsShowing());
  CursorTo(nullptr, 1, 1);
  b->LeaveTimerTick();
  EXPECT_FALSE(b->Tip()->IsShowing());
}

TEST_F(ButtonTest, AMissingFontFallsBackAndTheCaptionIsDrawn) {
  TstdUIbutton* b = nullptr;
  ASSERT_TRUE(container->AddButton(&b, SolidPicture(292, 23, 0xFFFFFFFF), L"btn_ok", 0, 0, -1, -1,
                                   false));
  // 292 / 4 = 73. The picture is plain white, so the dark pixels counted below can come from the
  // caption alone.
  EXPECT_EQ(b->Width(), 73);
  b->SetFontName(L"No Such Font Face 7");
  b->SetCaption(L"确定");
  EXPECT_FALSE(b->Params().CaptionFont);  // built when the caption is first drawn
  container->Redraw();
  ASSERT_TRUE(b->Params().CaptionFont);
  EXPECT_GT(b->Params().CaptionBox.Width, 4.0f);
  int dark = 0;
  for (Gdiplus::ARGB px : PixelsOf(container->Image().get(), b->GetRect()))
    dark += Gdiplus::Color(px).GetR() < 128;
  EXPECT_GT(dark, 5);  // text pixels in the caption colour

  // Counts below 1 are stored but never divide by zero.
  b->SetPicNum(0);
  b->SetEnterCacheNum(0);
  b->SetLeaveCacheNum(-2);
  EXPECT_EQ(b->Params().LeaveStep, -2);
  container->Redraw();
  // No pixel is checked from here on: the test is that a hover, a tick and the repaints get
  // through with these counts.
  SendMouse(hwnd(), WM_MOUSEMOVE, 5, 5);
  b->LeaveTimerTick();
  container->Redraw();
}
