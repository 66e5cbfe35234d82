// The full-screen bar as a real layered window: its place and picture, the slide driven tick by
// tick (no wall time), the press that ends the wait, the link rectangle's edges and cursor.
#include <gtest/gtest.h>

#include "core/Config.h"
#include "core/Geometry.h"
#include "tests/win/GameWindowTestSupport.h"

using namespace gamewindow;

namespace {

// Ticks until the timer stops (at most `limit`); the bar's tops after each tick.
std::vector<int> TicksUntilRest(int limit = 100) {
  std::vector<int> tops;
  while (FFrmFullScreen->tmr1.Enabled() && limit-- > 0) {
    FFrmFullScreen->tmr1Timer();
    tops.push_back(FFrmFullScreen->Top());
  }
  return tops;
}

void CursorOnBar(bool inside) {
  if (inside)
    SetCursorPos(FFrmFullScreen->Left() + 20, 1);
  else
    SetCursorPos(FFrmFullScreen->Left() + 20, 300);
}

}  // namespace

TEST_F(GameWindowTest, FullScreenBarShowsAtTheTopCentreWithItsPicture) {
  const int sw = GetSystemMetrics(SM_CXSCREEN);
  EXPECT_EQ(FFrmFullScreen->Width(), 338);
  EXPECT_EQ(FFrmFullScreen->Height(), 64);
  EXPECT_TRUE(GetWindowLongW(FFrmFullScreen->Handle(), GWL_EXSTYLE) & WS_EX_LAYERED);
  EXPECT_TRUE(GetWindowLongW(FFrmFullScreen->Handle(), GWL_EXSTYLE) & WS_EX_TOPMOST);
  FFrmBrowser->SetFullScreen(true);
  EXPECT_EQ(FFrmFullScreen->Left(), RoundHalfEven((sw - 338) / 2.0));
  EXPECT_EQ(FFrmFullScreen->Top(), 0);
  EXPECT_TRUE(FFrmFullScreen->tmr1.Enabled());
  EXPECT_EQ(FFrmFullScreen->tmr1.Interval(), 30u);
  // The game keeps the keyboard: showing the bar does not activate it.
  EXPECT_NE(GetActiveWindow(), FFrmFullScreen->Handle());
  FFrmBrowser->SetFullScreen(false);
}

TEST_F(GameWindowTest, FullScreenBarWaitsThenSlidesUpAndDownAndStopsAtRest) {
  FFrmBrowser->SetFullScreen(true);
  // Cursor away: 14 ticks of waiting (400 ms), then ten 6-pixel steps up to -60, then rest.
  CursorOnBar(false);
  std::vector<int> tops = TicksUntilRest();
  std::vector<int> expected(14, 0);
  for (int t = -6; t >= -60; t -= 6) expected.push_back(t);
  expected.push_back(-60);  // the tick that stops the timer
  EXPECT_EQ(tops, expected);
  EXPECT_FALSE(FFrmFullScreen->tmr1.Enabled());
  // The cursor touches the 4 visible pixels: the bar comes down in ten steps and rests at 0.
  CursorOnBar(true);
  SendMessageW(FFrmFullScreen->Handle(), WM_MOUSEMOVE, 0, MAKELPARAM(20, 62));
  EXPECT_TRUE(FFrmFullScreen->tmr1.Enabled());
  tops = TicksUntilRest();
  expected.clear();
  for (int t = -54; t <= 0; t += 6) expected.push_back(t);
  expected.push_back(0);
  EXPECT_EQ(tops, expected);
  // Leaving starts it again, and up it goes at once.
  CursorOnBar(false);
  SendMessageW(FFrmFullScreen->Handle(), WM_MOUSELEAVE, 0, 0);
  EXPECT_TRUE(FFrmFullScreen->tmr1.Enabled());
  FFrmFullScreen->tmr1Timer();
  EXPECT_EQ(FFrmFullScreen->Top(), -6);
  // Hidden: the next tick stops the timer.
  FFrmBrowser->SetFullScreen(false);
  FFrmFullScreen->tmr1Timer();
  EXPECT_FALSE(FFrmFullScreen->tmr1.Enabled());
}

TEST_F(GameWindowTest, FullScreenBarPressEndsTheWaitAndTheLinkLeavesFullScreen) {
  FFrmBrowser->SetFullScreen(true);
  CursorOnBar(true);
  SendMessageW(FFrmFullScreen->Handle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(100, 10));
  EXPECT_EQ(FFrmFullScreen->Elapsed, 10000);
  FFrmFullScreen->tmr1Timer();  // the cursor is on the fully shown bar: rest at once
  EXPECT_FALSE(FFrmFullScreen->tmr1.Enabled());
  EXPECT_EQ(FFrmFullScreen->Top(), 0);

  // The link: both ends included; the hand only over it.
  struct {
    int x, y;
    bool link;
  } cases[] = {{185, 30, false}, {186, 25, true}, {317, 43, true}, {318, 43, false},
               {250, 24, false}, {250, 44, false}, {250, 34, true}};
  const HCURSOR hand = LoadCursorW(nullptr, IDC_HAND);
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
    EXPECT_EQ(TFFrmFullScreen::InLink(c.x, c.y), c.link);
    SendMessageW(FFrmFullScreen->Handle(), WM_MOUSEMOVE, 0, MAKELPARAM(c.x, c.y));
    EXPECT_EQ(GetCursor() == hand, c.link);
    SendMessageW(FFrmFullScreen->Handle(), WM_RBUTTONUP, 0, MAKELPARAM(c.x, c.y));
    EXPECT_EQ(IsFullScreen, !c.link);
    EXPECT_EQ(FFrmFullScreen->Visible(), !c.link);
    if (c.link) FFrmBrowser->SetFullScreen(true);
  }
  // Keys on the bar do nothing.
  SendMessageW(FFrmFullScreen->Handle(), WM_KEYDOWN, VK_ESCAPE, 0);
  EXPECT_TRUE(IsFullScreen);
  FFrmBrowser->SetFullScreen(false);
}
