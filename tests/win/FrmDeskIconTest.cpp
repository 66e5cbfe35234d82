// The desktop icon and the desktop tip in this process, against a fake desktop shell in a helper
// process of the system's pointer size: the square over the shortcut, following it, hiding while
// it is missing and the end after 5 s (ticks are driven directly: the missing time counts ticks of
// 100 ms), the list going away, the menu and the double click, the presence query, the GDI
// objects of the per-tick surface, the tip's place and its button edges.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "FakeDesktopClient.h"
#include "MenuDriver.h"
#include "TestSupport.h"
#include "platform/SysUtils.h"
#include "forms/FrmDeskIcon.h"
#include "forms/FrmDeskTip.h"

using namespace testsupport;

namespace {

const wchar_t kCaption[] = L"KelmoOrvane登陆器";

// Forms other than the main form only hide when they close: the tests count the closes. The
// icon's launcher starts are recorded instead of starting this test program again.
class TDeskIcon : public TFFrmDeskIcon {
 public:
  TDeskIcon() {
    StartOwnExecutable = [this](const std::wstring& parameters) {
      starts.push_back(parameters);
      return true;
    };
  }
  int closes = 0;
  std::vector<std::wstring> starts;

 protected:
  void FormClose(TCloseAction& action) override {
    closes++;
    TFFrmDeskIcon::FormClose(action);
  }
};

class TDeskTip : public TFFrmDeskTip {
 public:
  int closes = 0;

 protected:
  void FormClose(TCloseAction& action) override {
    closes++;
    TFFrmDeskTip::FormClose(action);
  }
};

TRect WindowRect(HWND window) {
  RECT r = {};
  GetWindowRect(window, &r);
  return {r.left, r.top, r.right, r.bottom};
}

// No visible window lies below it (hidden ones, such as its owner the application window, may).
bool AtTheBottom(HWND window) {
  for (HWND w = GetWindow(window, GW_HWNDNEXT); w; w = GetWindow(w, GW_HWNDNEXT))
    if (IsWindowVisible(w)) return false;
  return true;
}

class DeskIconTest : public testing::Test {
 protected:
  // The shortcut is item 1, between two other icons.
  void StartDesktop() {
    ASSERT_TRUE(desktop.Start({L"回收站", kCaption, L"我的电脑"}, kCaption)) << desktop.Failure();
    ASSERT_EQ(GetDesktopListView(), desktop.List());
    // Items with 32 x 32 icons, as on a real desktop (without an image list they are text only).
    ASSERT_TRUE(desktop.Command(L"icons"));
  }
  // The worked example: the list reports the shortcut as 76 x 70 pixels at (100, 60) of the list
  // with a caption 90 pixels wide.
  void UseWorkedExampleItem() {
    ASSERT_TRUE(desktop.Command(L"rect 1 100 60 176 130"));
    ASSERT_TRUE(desktop.Command(L"width 90"));
  }
  // The icon with its timer stopped: the test drives the ticks.
  void CreateIcon(bool timerRunning = false) {
    icon = std::make_unique<TDeskIcon>();
    icon->Create();
    ASSERT_TRUE(icon->HandleAllocated());
    if (!timerRunning) icon->tmr1.SetEnabled(false);
  }
  // Screen rectangle of a rectangle of the list.
  TRect OnScreen(int l, int t, int r, int b) const { return desktop.ToScreen({l, t, r, b}); }

  TFakeDesktop desktop;
  std::unique_ptr<TDeskIcon> icon;
};

TEST_F(DeskIconTest, WorkedExampleSquareSitsOverTheIconPartAtTheBottomWithoutActivation) {
  StartDesktop();
  UseWorkedExampleItem();
  CreateIcon();
  EXPECT_EQ(icon->Caption(), kCaption);
  EXPECT_FALSE(icon->Visible()) << "shown before the shortcut was found";
  icon->CaptionMetrics.CharWidth = 7;
  icon->CaptionMetrics.CharHeight = 12;

  icon->tmr1Timer();
  // 2 lines of 12 + 6 -> area 34: a 34 x 34 square at R.Left + 21, R.Top + 0.
  const TRect item = OnScreen(100, 60, 176, 130);
  EXPECT_EQ(WindowRect(icon->Handle()), (TRect{item.Left + 21, item.Top, item.Left + 55, item.Top + 34}));
  EXPECT_TRUE(icon->Visible());
  EXPECT_TRUE(AtTheBottom(icon->Handle()));
  EXPECT_NE(GetForegroundWindow(), icon->Handle());
  const LONG_PTR exStyle = GetWindowLongPtrW(icon->Handle(), GWL_EXSTYLE);
  EXPECT_TRUE(exStyle & WS_EX_LAYERED);
  EXPECT_FALSE(exStyle & WS_EX_APPWINDOW);
  // The frame was scaled into a surface of the square's size.
  ASSERT_NE(icon->Surface().Bits, nullptr);
  EXPECT_EQ(icon->Surface().Info.bmiHeader.biWidth, 34);
  EXPECT_EQ(icon->Surface().Info.bmiHeader.biHeight, 34);
  const auto* pixels = static_cast<const uint32_t*>(icon->Surface().Bits);
  int opaque = 0;
  for (int i = 0; i < 34 * 34; i++) opaque += (pixels[i] >> 24) != 0;
  EXPECT_GT(opaque, 34 * 34 / 4) << "the frame was not drawn into the surface";

  // Frames play 2, 3, 4, 5, 6, 1, 2.
  EXPECT_EQ(icon->FrameNumber, 2);
  std::vector<int> frames;
  for (int i = 0; i < 6; i++) {
    icon->tmr1Timer();
    frames.push_back(icon->FrameNumber);
  }
  EXPECT_EQ(frames, (std::vector<int>{3, 4, 5, 6, 1, 2}));

  // A caption width of 0 counts as 7 characters: 84 pixels with 12-pixel characters, 2 lines.
  ASSERT_TRUE(desktop.Command(L"width 0"));
  icon->CaptionMetrics.CharWidth = 12;
  icon->tmr1Timer();
  EXPECT_EQ(WindowRect(icon->Handle()), (TRect{item.Left + 21, item.Top, item.Left + 55, item.Top + 34}));
  // With 10-pixel characters the caption fits one line: the full 48 x 48 frame, centred.
  icon->CaptionMetrics.CharWidth = 10;
  icon->tmr1Timer();
  EXPECT_EQ(WindowRect(icon->Handle()), (TRect{item.Left + 14, item.Top + 2, item.Left + 62, item.Top + 50}));
  EXPECT_EQ(icon->Surface().Info.bmiHeader.biWidth, 48);

  // The icon dragged elsewhere: the next tick follows it.
  ASSERT_TRUE(desktop.Command(L"rect 1 300 200 376 270"));
  icon->tmr1Timer();
  const TRect moved = OnScreen(300, 200, 376, 270);
  EXPECT_EQ(WindowRect(icon->Handle()), (TRect{moved.Left + 14, moved.Top + 2, moved.Left + 62, moved.Top + 50}));
}

TEST_F(DeskIconTest, TheRealTimerTicksEvery100MsAndFollowsAnItemTheListMoves) {
  StartDesktop();
  CreateIcon(/*timerRunning=*/true);
  EXPECT_EQ(icon->tmr1.Interval(), 100u);
  EXPECT_TRUE(icon->tmr1.Enabled());
  int ticks = 0;
  auto tick = icon->tmr1.OnTimer;
  icon->tmr1.OnTimer = [&] {
    ticks++;
    tick();
  };
  PumpFor(1000);
  EXPECT_GE(ticks, 4);
  EXPECT_LE(ticks, 11);
  ASSERT_TRUE(icon->Visible());

  // Where the list itself puts the item: the square is centred across it, above its caption.
  auto checkOver = [&](const char* when, TRect& item) {
    SCOPED_TRACE(when);
    TRect listRect;
    int width = 0;
    ASSERT_TRUE(FindDesktopIcon(DesktopListLayout(), desktop.List(), kCaption, listRect, width));
    item = desktop.ToScreen(listRect);
    const TRect square = WindowRect(icon->Handle());
    EXPECT_GT(square.Width(), 0);
    EXPECT_LE(square.Width(), 48);
    EXPECT_EQ(square.Width(), square.Height());
    EXPECT_LE(std::abs((square.Left - item.Left) - (item.Right - square.Right)), 1);
    EXPECT_GE(square.Top, item.Top);
    EXPECT_LT(square.Bottom, item.Bottom);
  };
  TRect before, after;
  checkOver("at its first place", before);
  ASSERT_TRUE(desktop.Command(L"move 1 420 230"));
  TStopwatch watch;
  while (WindowRect(icon->Handle()).Left < before.Left + 200 && watch.Ms() < 2000) PumpFor(10);
  checkOver("dragged", after);
  EXPECT_GE(after.Left, before.Left + 200);
}

TEST_F(DeskIconTest, HidesWhileTheShortcutIsMissingAndEndsAfterFiveSeconds) {
  StartDesktop();
  CreateIcon();
  icon->tmr1Timer();
  ASSERT_TRUE(icon->Visible());

  // Deleted (here: renamed to the caption in another letter case, which is another name).
  ASSERT_TRUE(desktop.Command(L"text 1 kelmoorvane登陆器"));
  icon->tmr1Timer();
  EXPECT_FALSE(icon->Visible());
  for (int i = 0; i < 48; i++) icon->tmr1Timer();
  EXPECT_EQ(icon->tmr1Tag, 4900);
  EXPECT_EQ(icon->closes, 0);

  // Restored within the 5 s: back, and the count starts again.
  ASSERT_TRUE(desktop.Command(std::wstring(L"text 1 ") + kCaption));
  icon->tmr1Timer();
  EXPECT_TRUE(icon->Visible());
  EXPECT_EQ(icon->tmr1Tag, 0);

  ASSERT_TRUE(desktop.Command(L"text 1 回收站2"));
  for (int i = 0; i < 49; i++) icon->tmr1Timer();
  EXPECT_EQ(icon->closes, 0);
  EXPECT_FALSE(icon->Visible());
  icon->tmr1.SetEnabled(true);  // (no message is handled before the tick below)
  icon->tmr1Timer();            // 5000 ms missing: closed, and no more ticks
  EXPECT_EQ(icon->closes, 1);
  EXPECT_FALSE(icon->tmr1.Enabled());
}

TEST_F(DeskIconTest, EndsWhenTheListGoesAndAtCreationWithoutAList) {
  StartDesktop();
  CreateIcon();
  icon->tmr1Timer();
  ASSERT_TRUE(desktop.Command(L"closelist"));
  icon->tmr1Timer();
  EXPECT_EQ(icon->closes, 1);

  desktop.End();
  if (GetDesktopListView()) GTEST_SKIP() << "this system has a desktop list of its own";
  TDeskIcon alone;
  alone.Create();
  EXPECT_EQ(alone.closes, 1);
  EXPECT_FALSE(alone.tmr1.Enabled());
  EXPECT_FALSE(alone.Visible());
  TDeskTip tip;
  tip.Create();
  EXPECT_EQ(tip.closes, 1);
  EXPECT_FALSE(tip.Visible());
}

TEST_F(DeskIconTest, AnswersThePresenceQueryOnlyWithItsOwnWParam) {
  StartDesktop();
  CreateIcon();
  EXPECT_EQ(SendMessageW(icon->Handle(), 2051, 2051, 0), 1);
  EXPECT_EQ(SendMessageW(icon->Handle(), 2051, 0, 0), 0);
  EXPECT_EQ(SendMessageW(icon->Handle(), 2051, 2050, 0), 0);
  EXPECT_EQ(SendMessageW(icon->Handle(), 2050, 2051, 0), 0);
}

TEST_F(DeskIconTest, DoubleClickAndOpenStartTheLauncherStopCloses) {
  StartDesktop();
  CreateIcon();
  icon->tmr1Timer();
  ASSERT_EQ(icon->pm1.Count(), 2);
  EXPECT_EQ(icon->N1->Caption, L"打开");
  EXPECT_EQ(icon->Nt1->Caption, L"停止播放动画");

  SendMessageW(icon->Handle(), WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(10, 10));
  EXPECT_EQ(icon->starts, (std::vector<std::wstring>{L""}));

  // A press with any button puts the window back at the bottom.
  for (UINT down : {WM_LBUTTONDOWN, WM_RBUTTONDOWN, WM_MBUTTONDOWN}) {
    SetWindowPos(icon->Handle(), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    ASSERT_FALSE(AtTheBottom(icon->Handle()));
    SendMessageW(icon->Handle(), down, 0, MAKELPARAM(10, 10));
    EXPECT_TRUE(AtTheBottom(icon->Handle())) << down;
  }

  // Only the right button's release opens the menu.
  TMenuDriver none;
  WithMenuKeys({}, none, [&] { SendMessageW(icon->Handle(), WM_LBUTTONUP, 0, MAKELPARAM(10, 10)); });
  EXPECT_FALSE(none.sawMenu);
  TMenuDriver open;
  WithMenuKeys({VK_DOWN, VK_RETURN}, open,
               [&] { SendMessageW(icon->Handle(), WM_RBUTTONUP, 0, MAKELPARAM(10, 10)); });
  EXPECT_TRUE(open.sawMenu);
  EXPECT_EQ(icon->starts, (std::vector<std::wstring>{L"", L""}));
  EXPECT_EQ(icon->closes, 0);
  TMenuDriver stop;
  WithMenuKeys({VK_DOWN, VK_DOWN, VK_RETURN}, stop,
               [&] { SendMessageW(icon->Handle(), WM_RBUTTONUP, 0, MAKELPARAM(10, 10)); });
  EXPECT_EQ(icon->closes, 1);
  EXPECT_EQ(icon->starts.size(), 2u);
}

TEST_F(DeskIconTest, TicksKeepNoGdiObjectsOfEarlierSurfaces) {
  StartDesktop();
  CreateIcon();
  icon->tmr1Timer();
  const DWORD gdiAtStart = GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS);
  std::set<HGDIOBJ> seen;
  for (int i = 0; i < 1000; i++) {
    // Alternate sizes as a dragged icon or a changed caption would.
    if (i % 100 == 0) {
      ASSERT_TRUE(desktop.Command(i % 200 ? L"width 500" : L"width 20"));
    }
    icon->tmr1Timer();
    seen.insert(icon->Surface().MemDC);
    seen.insert(icon->Surface().Bitmap);
  }
  // Every earlier DC and DIB section was deleted (a handle number may come back for a new
  // object, so a few may look alive; a leak would leave about 2000).
  int alive = 0;
  for (HGDIOBJ h : seen)
    if (h != icon->Surface().MemDC && h != icon->Surface().Bitmap && GetObjectType(h) != 0) alive++;
  EXPECT_LE(alive, 4);
  EXPECT_GE(seen.size(), 20u) << "each tick makes a fresh surface";
  const DWORD gdiAtEnd = GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS);
  if (gdiAtStart != 0) {
    EXPECT_LE(gdiAtEnd, gdiAtStart + 4);
  } else {
    std::printf("note: this system does not report GDI object counts; checked the handles only\n");
  }
}

TEST_F(DeskIconTest, TipSitsOverTheItemsRightEdgeAndClosesOnReleaseInItsButton) {
  StartDesktop();
  UseWorkedExampleItem();
  TDeskTip tip;
  tip.Create();
  ASSERT_TRUE(tip.Visible());
  const TRect item = OnScreen(100, 60, 176, 130);
  EXPECT_EQ(WindowRect(tip.Handle()), (TRect{item.Right - 20, item.Top, item.Right + 190, item.Top + 65}));
  EXPECT_TRUE(AtTheBottom(tip.Handle()));
  EXPECT_NE(GetForegroundWindow(), tip.Handle());
  EXPECT_TRUE(GetWindowLongPtrW(tip.Handle(), GWL_EXSTYLE) & WS_EX_LAYERED);
  EXPECT_EQ(tip.Surface().Info.bmiHeader.biWidth, 210);
  EXPECT_EQ(tip.Surface().Info.bmiHeader.biHeight, 65);

  // The hand over the button only.
  struct Hover {
    int x, y;
    LPCWSTR cursor;
  } hovers[] = {{108, 36, IDC_HAND}, {107, 36, IDC_ARROW}, {168, 57, IDC_HAND}, {168, 58, IDC_ARROW}};
  for (const Hover& h : hovers) {
    SendMessageW(tip.Handle(), WM_MOUSEMOVE, 0, MAKELPARAM(h.x, h.y));
    SendMessageW(tip.Handle(), WM_SETCURSOR, reinterpret_cast<WPARAM>(tip.Handle()),
                 MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
    EXPECT_EQ(GetCursor(), LoadCursorW(nullptr, h.cursor)) << h.x << "," << h.y;
  }

  // Releases just outside the button do nothing.
  for (POINT p : {POINT{107, 40}, POINT{169, 57}, POINT{108, 58}, POINT{130, 35}}) {
    SendMessageW(tip.Handle(), WM_LBUTTONUP, 0, MAKELPARAM(p.x, p.y));
    EXPECT_EQ(tip.closes, 0) << p.x << "," << p.y;
  }
  SendMessageW(tip.Handle(), WM_LBUTTONUP, 0, MAKELPARAM(108, 36));
  EXPECT_EQ(tip.closes, 1);
  EXPECT_FALSE(tip.Visible());

  // Any button, at the opposite corner.
  TDeskTip second;
  second.Create();
  SendMessageW(second.Handle(), WM_RBUTTONUP, 0, MAKELPARAM(168, 57));
  EXPECT_EQ(second.closes, 1);
}

TEST_F(DeskIconTest, TipDoesNotShowWithoutTheShortcut) {
  ASSERT_TRUE(desktop.Start({L"回收站", L"KelmoOrvane登陆器.lnk", L"kelmoorvane登陆器"}, kCaption))
      << desktop.Failure();
  TDeskTip tip;
  tip.Create();
  EXPECT_EQ(tip.closes, 1);
  EXPECT_FALSE(tip.Visible());
}

}  // namespace
