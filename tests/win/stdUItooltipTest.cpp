// The tooltip wrapper: one window per object, blank text makes none, and the tip shows at the
// cursor when activated.
#include "UITestHost.h"

#include "ui/stdUItooltip.h"

namespace {
// A named callback: a lambda has no stdcall conversion on 32-bit MinGW.
BOOL CALLBACK CountTooltipWindow(HWND h, LPARAM p) {
  wchar_t cls[64] = {};
  GetClassNameW(h, cls, 64);
  if (lstrcmpiW(cls, TOOLTIPS_CLASSW) == 0) ++*reinterpret_cast<int*>(p);
  return TRUE;
}

int TooltipWindowsOfThisThread() {
  int count = 0;
  EnumThreadWindows(GetCurrentThreadId(), CountTooltipWindow, reinterpret_cast<LPARAM>(&count));
  return count;
}
}  // namespace

TEST(Tooltip, BlankTextGivesNoWindow) {
  int before = TooltipWindowsOfThisThread();
  TstdUItooltip tip;
  EXPECT_FALSE(CreateElementTip(tip, L"   \t "));
  EXPECT_EQ(tip.TipWindow(), nullptr);
  EXPECT_FALSE(tip.IsShowing());
  tip.Activate(true);  // without a window: nothing
  EXPECT_FALSE(tip.IsShowing());
  EXPECT_EQ(TooltipWindowsOfThisThread(), before);
  // A blank text after a real one removes the window.
  ASSERT_TRUE(CreateElementTip(tip, L"最小化"));
  EXPECT_FALSE(CreateElementTip(tip, L""));
  EXPECT_EQ(TooltipWindowsOfThisThread(), before);
}

TEST(Tooltip, TwoCreateTipCallsLeaveOneWindowAndItShowsNearTheCursor) {
  int before = TooltipWindowsOfThisThread();
  {
    TstdUItooltip tip;
    ASSERT_TRUE(CreateElementTip(tip, L"关闭"));
    HWND first = tip.TipWindow();
    ASSERT_TRUE(CreateElementTip(tip, L"Close the window"));
    EXPECT_FALSE(IsWindow(first));
    EXPECT_EQ(TooltipWindowsOfThisThread(), before + 1);
    EXPECT_EQ(tip.Text(), L"Close the window");
    EXPECT_FALSE(tip.IsShowing());

    SetCursorPos(300, 300);
    tip.Activate(true);
    PumpFor(30);
    EXPECT_TRUE(tip.IsShowing());
    RECT r{};
    GetWindowRect(tip.TipWindow(), &r);
    EXPECT_LE(std::abs(r.left - 300), 40);
    EXPECT_LE(std::abs(r.top - 300), 40);
    tip.Activate(false);
    PumpFor(10);
    EXPECT_FALSE(tip.IsShowing());
  }
  EXPECT_EQ(TooltipWindowsOfThisThread(), before);  // destroyed with the object
}
