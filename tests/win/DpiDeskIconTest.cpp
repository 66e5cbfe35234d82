// The desktop icon and the desktop tip at 120, 144 and 192 DPI over a fake desktop whose list
// reports its items in physical pixels, as the shell does: the animation lies exactly over the
// shortcut's icon with the frame size of that DPI, a double-click on it starts the launcher while
// one beside it reaches the desktop, the tip sits beside the shortcut with its picture and button
// for that DPI (its picture recorded at 144), and a change of the shortcut's monitor scale
// (WM_DPICHANGED) gives what a start at the new DPI gives. Both list record layouts are read.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "FakeDesktopClient.h"
#include "GoldenPicture.h"
#include "TestSupport.h"
#include "core/DeskIconLayout.h"
#include "core/Dpi.h"
#include "forms/FrmDeskIcon.h"
#include "forms/FrmDeskTip.h"
#include "platform/SysUtils.h"
#include "ui/SkinScaled.h"

using namespace testsupport;

namespace {

const wchar_t kCaption[] = L"KelmoOrvane登陆器";

// The item of the 96-DPI worked example at (100, 60) of the list, 76 x 70, as the list of a
// desktop at `dpi` reports it: every edge scaled.
TRect ItemAt(uint32_t dpi) { return DpiScale(TRect{100, 60, 176, 130}, dpi); }

std::wstring RectCommand(const TRect& r) {
  return L"rect 1 " + std::to_wstring(r.Left) + L" " + std::to_wstring(r.Top) + L" " +
         std::to_wstring(r.Right) + L" " + std::to_wstring(r.Bottom);
}

TRect WindowRect(HWND window) {
  RECT r = {};
  GetWindowRect(window, &r);
  return {r.left, r.top, r.right, r.bottom};
}

// The icon's launcher starts are recorded; the monitor DPI under the shortcut is the test's.
class TDeskIcon : public TFFrmDeskIcon {
 public:
  TDeskIcon() {
    StartOwnExecutable = [this](const std::wstring& parameters) {
      starts.push_back(parameters);
      return true;
    };
    ShortcutDpi = [this](const TRect&) { return monitorDpi; };
  }
  uint32_t monitorDpi = TestDpi();
  std::vector<std::wstring> starts;
};

class TDeskTip : public TFFrmDeskTip {
 public:
  explicit TDeskTip(uint32_t dpi) : monitorDpi(dpi) {
    ShortcutDpi = [this](const TRect&) { return monitorDpi; };
  }
  uint32_t monitorDpi;
  int closes = 0;

 protected:
  void FormClose(TCloseAction& action) override {
    closes++;
    TFFrmDeskTip::FormClose(action);
  }
};

// A quick double click of the left button at a screen point, as the player's mouse gives it.
void DoubleClickAt(int x, int y) {
  SetCursorPos(x, y);
  PumpFor(30);
  INPUT input[4] = {};
  for (int i = 0; i < 4; ++i) {
    input[i].type = INPUT_MOUSE;
    input[i].mi.dwFlags = i % 2 ? MOUSEEVENTF_LEFTUP : MOUSEEVENTF_LEFTDOWN;
  }
  SendInput(4, input, sizeof(INPUT));
  PumpFor(150);
}

class DpiDeskIcon : public testing::Test {
 protected:
  void SetUp() override {
    dpi = TestDpi();
    ASSERT_NE(dpi, 96u) << "runs at other scalings only";
    ASSERT_TRUE(desktop.Start({L"回收站", kCaption, L"我的电脑"}, kCaption)) << desktop.Failure();
    ASSERT_EQ(GetDesktopListView(), desktop.List());
    ASSERT_TRUE(desktop.Command(L"icons"));
    // The list reports the shortcut in physical pixels; its caption width is left to the
    // character measures (7 characters).
    ASSERT_TRUE(desktop.Command(RectCommand(ItemAt(dpi))));
    ASSERT_TRUE(desktop.Command(L"width 0"));
    item = desktop.ToScreen(ItemAt(dpi));
  }
  void TearDown() override { SetCursorPos(1, 1); }

  std::unique_ptr<TDeskIcon> MakeIcon() {
    auto icon = std::make_unique<TDeskIcon>();
    icon->Create();
    icon->tmr1.SetEnabled(false);
    return icon;
  }
  // The worked example's narrow font in physical pixels: 7 characters fit one line.
  void UseNarrowFont(TDeskIcon& icon) {
    icon.CaptionMetrics.CharWidth = DpiScale(10, dpi);
    icon.CaptionMetrics.CharHeight = DpiScale(12, dpi);
  }
  // Where the square must lie over the item with that font: the 96-DPI answer (14, 2, 48) worked
  // out again from the physical item (whose edges round separately).
  TRect ExpectedSquare() const {
    struct Row {
      uint32_t dpi;
      int dx, dy, size;
    } rows[] = {{120, 17, 2, 60}, {144, 21, 3, 72}, {192, 28, 4, 96}};
    for (const Row& r : rows)
      if (r.dpi == dpi)
        return {item.Left + r.dx, item.Top + r.dy, item.Left + r.dx + r.size,
                item.Top + r.dy + r.size};
    ADD_FAILURE() << "no expected square for " << dpi;
    return {};
  }

  uint32_t dpi = 96;
  TFakeDesktop desktop;
  TRect item;  // the shortcut's item on the screen
};

TEST_F(DpiDeskIcon, AnimationLiesExactlyOverTheShortcutsIconInFramesOfItsDpi) {
  auto icon = MakeIcon();
  EXPECT_EQ(icon->IconDpi(), dpi);
  // The caption measures are read for the DPI: never smaller than the 96-DPI ones scaled down.
  EXPECT_GE(icon->CaptionMetrics.CharHeight, DpiScale(8, dpi));
  UseNarrowFont(*icon);
  icon->tmr1Timer();
  ASSERT_TRUE(icon->Visible());
  EXPECT_EQ(WindowRect(icon->Handle()), ExpectedSquare());
  const int frame = DeskIconFrameSize(dpi);
  EXPECT_EQ(icon->Surface().Info.bmiHeader.biWidth, frame);
  EXPECT_EQ(icon->Surface().Info.bmiHeader.biHeight, frame);
  // The frame shown is the picture drawn for that DPI, at its own size (not a 48-pixel frame
  // stretched up).
  ASSERT_TRUE(icon->Surface().Image);
  EXPECT_EQ(static_cast<int>(icon->Surface().Image->GetWidth()), frame);
  EXPECT_EQ(static_cast<int>(icon->Surface().Image->GetHeight()), frame);
  int opaque = 0;
  for (uint32_t p : PictureOf(icon->Surface()).Pixels) opaque += (p >> 24) != 0;
  EXPECT_GT(opaque, frame * frame / 4);
}

TEST_F(DpiDeskIcon, DoubleClickOnTheIconStartsTheLauncherBesideItReachesTheDesktop) {
  ASSERT_TRUE(desktop.Command(L"bottom"));  // the desktop stays below every window, as the shell's
  auto icon = MakeIcon();
  UseNarrowFont(*icon);
  icon->tmr1Timer();
  PumpFor(60);  // the fake desktop lowers itself below the icon
  const TRect square = WindowRect(icon->Handle());
  ASSERT_EQ(square, ExpectedSquare());
  const int cx = (square.Left + square.Right) / 2, cy = (square.Top + square.Bottom) / 2;
  ASSERT_EQ(WindowFromPoint(POINT{cx, cy}), icon->Handle());
  DoubleClickAt(cx, cy);
  EXPECT_EQ(icon->starts, (std::vector<std::wstring>{L""}));

  // Beside the icon but on the shortcut's item (its caption, its margins): the desktop's.
  const POINT beside[] = {{cx, square.Bottom + (item.Bottom - square.Bottom) / 2},
                          {square.Left - DpiScale(3, dpi), cy},
                          {square.Right + DpiScale(3, dpi), cy}};
  for (POINT p : beside) {
    ASSERT_TRUE(item.Contains(TPoint{p.x, p.y})) << p.x << "," << p.y;
    EXPECT_NE(WindowFromPoint(p), icon->Handle()) << p.x << "," << p.y;
    DoubleClickAt(p.x, p.y);
  }
  EXPECT_EQ(icon->starts.size(), 1u) << "a click beside the icon reached it";
}

TEST_F(DpiDeskIcon, MonitorScaleChangeReadsAgainAndLooksAsAStartThere) {
  auto fresh = MakeIcon();  // started on a monitor at the test's DPI
  fresh->tmr1Timer();
  auto icon = MakeIcon();
  icon->monitorDpi = 96;   // the shortcut's monitor at 100 %
  icon->tmr1Timer();
  EXPECT_EQ(icon->IconDpi(), 96u);
  // The caption font measured for the shortcut's monitor, not for the system's DPI.
  EXPECT_LT(icon->CaptionMetrics.CharHeight, fresh->CaptionMetrics.CharHeight);
  EXPECT_LE(std::abs(icon->CaptionMetrics.CharHeight -
                     ScaleBetweenDpi(fresh->CaptionMetrics.CharHeight, dpi, 96)),
            1);
  EXPECT_EQ(icon->Surface().Info.bmiHeader.biWidth, icon->Surface().Info.bmiHeader.biHeight);
  EXPECT_LE(icon->Surface().Info.bmiHeader.biWidth, 48);

  // Its scale goes up: measures, frames and place of the new DPI at once, without a tick.
  icon->monitorDpi = dpi;
  RECT suggested = {0, 0, 10, 10};
  icon->FrameNumber = fresh->FrameNumber - 1;  // the change shows the fresh icon's frame
  SendMessageW(icon->Handle(), WM_DPICHANGED, MAKEWPARAM(dpi, dpi),
               reinterpret_cast<LPARAM>(&suggested));
  EXPECT_EQ(icon->IconDpi(), dpi);
  EXPECT_EQ(icon->CaptionMetrics.CharWidth, fresh->CaptionMetrics.CharWidth);
  EXPECT_EQ(icon->CaptionMetrics.CharHeight, fresh->CaptionMetrics.CharHeight);
  EXPECT_EQ(icon->FrameNumber, fresh->FrameNumber);
  EXPECT_EQ(WindowRect(icon->Handle()), WindowRect(fresh->Handle()));
  EXPECT_EQ(PictureOf(icon->Surface()).Pixels, PictureOf(fresh->Surface()).Pixels);
  ASSERT_TRUE(icon->Surface().Image);
  EXPECT_EQ(static_cast<int>(icon->Surface().Image->GetWidth()), DeskIconFrameSize(dpi));

  // And back to 100 %: the 96-DPI frames again, as LoadSkinImage gives them.
  icon->monitorDpi = 96;
  SendMessageW(icon->Handle(), WM_DPICHANGED, MAKEWPARAM(96, 96),
               reinterpret_cast<LPARAM>(&suggested));
  EXPECT_EQ(icon->IconDpi(), 96u);
  TGPImage plain;
  LoadSkinImage(MAKEINTRESOURCEW(icon->FrameNumber), RT_RCDATA, plain);
  ASSERT_TRUE(plain && icon->Surface().Image);
  EXPECT_EQ(icon->Surface().Image->GetWidth(), plain->GetWidth());
  EXPECT_EQ(icon->Surface().Image->GetHeight(), 48u);
}

TEST_F(DpiDeskIcon, TipBesideTheShortcutWithItsPictureAndButtonForTheDpi) {
  TDeskTip tip(dpi);
  tip.Create();
  ASSERT_TRUE(tip.Visible());
  EXPECT_EQ(tip.TipDpi(), dpi);
  const TRect expected = {item.Right - DpiScale(20, dpi), item.Top,
                          item.Right - DpiScale(20, dpi) + DpiScale(210, dpi),
                          item.Top + DpiScale(65, dpi)};
  EXPECT_EQ(WindowRect(tip.Handle()), expected);
  EXPECT_EQ(tip.Surface().Info.bmiHeader.biWidth, DpiScale(210, dpi));
  EXPECT_EQ(tip.Surface().Info.bmiHeader.biHeight, DpiScale(65, dpi));
  if (dpi == 144) EXPECT_TRUE(MatchesGolden(PictureOf(tip.Surface()), L"desk-tip-144"));

  // The hand over the drawn button only, and only a release there closes the tip.
  const TRect button = DpiScale(TRect{108, 36, 169, 58}, dpi);
  struct Probe {
    int x, y;
    bool inside;
  } probes[] = {{button.Left, button.Top, true},
                {button.Right - 1, button.Bottom - 1, true},
                {button.Left - 1, button.Top + 5, false},
                {button.Right, button.Bottom - 1, false},
                {button.Left + 10, button.Top - 1, false},
                {button.Left + 10, button.Bottom, false},
                {108, 36, false}};  // the 96-DPI corner lies outside the scaled button
  for (const Probe& p : probes) {
    SendMessageW(tip.Handle(), WM_MOUSEMOVE, 0, MAKELPARAM(p.x, p.y));
    SendMessageW(tip.Handle(), WM_SETCURSOR, reinterpret_cast<WPARAM>(tip.Handle()),
                 MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
    EXPECT_EQ(GetCursor(), LoadCursorW(nullptr, p.inside ? IDC_HAND : IDC_ARROW))
        << p.x << "," << p.y;
    if (p.inside) continue;
    SendMessageW(tip.Handle(), WM_LBUTTONUP, 0, MAKELPARAM(p.x, p.y));
    EXPECT_EQ(tip.closes, 0) << p.x << "," << p.y;
  }
  SendMessageW(tip.Handle(), WM_LBUTTONUP, 0, MAKELPARAM(button.Right - 1, button.Bottom - 1));
  EXPECT_EQ(tip.closes, 1);
}

TEST_F(DpiDeskIcon, TipOnAMonitorScaleChangeLooksAsAStartThere) {
  TDeskTip fresh(dpi);
  fresh.Create();
  TDeskTip tip(96);
  tip.Create();
  ASSERT_TRUE(tip.Visible());
  EXPECT_EQ(WindowRect(tip.Handle()),
            (TRect{item.Right - 20, item.Top, item.Right + 190, item.Top + 65}));

  tip.monitorDpi = dpi;
  RECT suggested = {0, 0, 10, 10};
  SendMessageW(tip.Handle(), WM_DPICHANGED, MAKEWPARAM(dpi, dpi),
               reinterpret_cast<LPARAM>(&suggested));
  EXPECT_EQ(tip.TipDpi(), dpi);
  EXPECT_EQ(WindowRect(tip.Handle()), WindowRect(fresh.Handle()));
  EXPECT_EQ(PictureOf(tip.Surface()).Pixels, PictureOf(fresh.Surface()).Pixels);
  const TRect button = DpiScale(TRect{108, 36, 169, 58}, dpi);
  SendMessageW(tip.Handle(), WM_LBUTTONUP, 0, MAKELPARAM(button.Right - 1, button.Bottom - 1));
  EXPECT_EQ(tip.closes, 1);

  // Back to 100 %: the 96-DPI picture, 210 x 65, where a start at 96 puts it.
  tip.monitorDpi = 96;
  SendMessageW(tip.Handle(), WM_DPICHANGED, MAKEWPARAM(96, 96),
               reinterpret_cast<LPARAM>(&suggested));
  EXPECT_EQ(WindowRect(tip.Handle()),
            (TRect{item.Right - 20, item.Top, item.Right + 190, item.Top + 65}));
  EXPECT_EQ(tip.Surface().Info.bmiHeader.biWidth, 210);
}

// The list's physical rectangle comes back as it is through both item record layouts.
TEST(DpiDesktopList, PhysicalItemRectangleThroughBothRecordLayouts) {
  const uint32_t dpi = TestDpi();
  struct Helper {
    TListViewLayout layout;
    const char* path;
  } helpers[] = {{TListViewLayout::Win64, FAKE_DESKTOP64_EXE},
                 {TListViewLayout::Win32, FAKE_DESKTOP32_EXE}};
  int ran = 0;
  for (const Helper& h : helpers) {
    TFakeDesktop desktop;
    if (!desktop.Start({L"回收站", kCaption}, kCaption, h.path)) {
      if (desktop.CannotRun()) {
        std::printf("note: %s\n", desktop.Failure().c_str());
        continue;
      }
      FAIL() << desktop.Failure();
    }
    const TRect physical = DpiScale(TRect{300, 200, 376, 270}, dpi);
    ASSERT_TRUE(desktop.Command(RectCommand(physical)));
    TRect r;
    int width = -1;
    ASSERT_TRUE(FindDesktopIcon(h.layout, desktop.List(), kCaption, r, width));
    EXPECT_EQ(r, physical);
    EXPECT_GT(width, 0);
    ran++;
  }
  if (ran == 0) GTEST_SKIP() << "this system runs neither fake desktop";
}

}  // namespace
