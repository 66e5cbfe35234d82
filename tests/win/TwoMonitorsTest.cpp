// The game window on the second of two monitors, given through the monitor seam (Wine lists one
// monitor whatever the display has): maximise and restore, the clamp of a restore larger than the
// work area, full screen and its bar all use the window's own monitor. Also the seam itself and
// the DPI queries against what Wine reports.
#include <gtest/gtest.h>

#include <windows.h>

#include "core/Config.h"
#include "core/Geometry.h"
#include "platform/Dpi.h"
#include "platform/Monitors.h"
#include "tests/win/GameWindowTestSupport.h"

#include <memory>
#include <vector>

using namespace gamewindow;

namespace {

TRect WindowRect(HWND hwnd) {
  RECT r = {};
  GetWindowRect(hwnd, &r);
  return {r.left, r.top, r.right, r.bottom};
}

// The game window under fake monitors; back on the primary monitor, normal, when it ends.
class TwoMonitorTest : public GameWindowTest {
 protected:
  void SetUp() override {
    GameWindowTest::SetUp();
    monitors = std::make_unique<ScopedFakeMonitors>(TwoMonitors());
  }
  void TearDown() override {
    if (IsFullScreen) FFrmBrowser->SetFullScreen(false);
    MakeNormal(100, 60, 1000, 640);
    monitors.reset();
    GameWindowTest::TearDown();
  }
  std::unique_ptr<ScopedFakeMonitors> monitors;
};

}  // namespace

TEST(MonitorSeam, ListsTheSystemsMonitorsOrTheFakeOnesWhileTheyAreInPlace) {
  const std::vector<TMonitorInfo> system = ListMonitors();
  ASSERT_FALSE(system.empty());
  const TMonitorInfo primary = PrimaryMonitor();
  EXPECT_TRUE(primary.Primary);
  EXPECT_EQ(primary.Bounds,
            (TRect{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)}));
  RECT work = {};
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
  EXPECT_EQ(primary.WorkArea, (TRect{work.left, work.top, work.right, work.bottom}));
  EXPECT_EQ(primary.Dpi, SystemDpi());
  {
    ScopedFakeMonitors two(TwoMonitors(144));
    ASSERT_EQ(ListMonitors().size(), 2u);
    EXPECT_EQ(MonitorOfRect({1300, 10, 2000, 500}).Bounds, kSecondBounds);
    EXPECT_EQ(MonitorOfRect({1300, 10, 2000, 500}).Dpi, 144u);
    EXPECT_EQ(MonitorOfRect({-500, 10, 200, 500}).WorkArea, kPrimaryWork);
    EXPECT_EQ(MonitorOfPoint({2759, 799}).Bounds, kSecondBounds);
    EXPECT_EQ(PrimaryMonitor().Bounds, kPrimaryBounds);
    {
      TMonitorInfo only;
      only.Bounds = only.WorkArea = {0, 0, 640, 480};
      ScopedFakeMonitors inner({only});
      EXPECT_EQ(ListMonitors().size(), 1u);
      EXPECT_EQ(MonitorOfRect({1300, 10, 2000, 500}).Bounds, (TRect{0, 0, 640, 480}));
    }
    EXPECT_EQ(ListMonitors().size(), 2u) << "the outer fake list is back";
    ScopedFakeMonitors empty({});
    EXPECT_EQ(ListMonitors().size(), 2u) << "an empty list is never put in place";
  }
  EXPECT_EQ(ListMonitors().size(), system.size());
}

TEST(MonitorSeam, DpiQueriesAgreeWithTheScreensDeviceContext) {
  HDC screen = GetDC(nullptr);
  const int caps = GetDeviceCaps(screen, LOGPIXELSX);
  ReleaseDC(nullptr, screen);
  EXPECT_EQ(SystemDpi(), static_cast<uint32_t>(caps));
  EXPECT_EQ(MonitorDpi(MonitorFromPoint({0, 0}, MONITOR_DEFAULTTOPRIMARY)), SystemDpi());
  EXPECT_EQ(MonitorDpi(nullptr), SystemDpi()) << "no monitor: the system's DPI";
  EnsureLauncherForms();
  EXPECT_EQ(WindowDpi(FFrmBrowser->Handle()), SystemDpi());
  EXPECT_EQ(WindowDpi(nullptr), SystemDpi());
}

TEST_F(TwoMonitorTest, MaximiseOnTheSecondMonitorFillsItsWorkAreaAndRestoreComesBack) {
  MakeNormal(1300, 20, 1000, 640);
  const TRect restored{1300, 20, 2300, 660};
  ASSERT_EQ(WindowRect(hwnd()), restored);
  FFrmBrowser->SetWindowState(TWindowState::wsMaximized);
  Pump(5);
  ASSERT_EQ(FFrmBrowser->WindowState(), TWindowState::wsMaximized);
  EXPECT_EQ(WindowRect(hwnd()), kSecondWork);
  FFrmBrowser->SetWindowState(TWindowState::wsNormal);
  Pump(5);
  EXPECT_EQ(WindowRect(hwnd()), restored);
  // Minimised from maximised and restored: maximised there again.
  FFrmBrowser->SetWindowState(TWindowState::wsMaximized);
  FFrmBrowser->SetWindowState(TWindowState::wsMinimized);
  Pump(5);
  ShowWindow(hwnd(), SW_RESTORE);
  Pump(5);
  ASSERT_EQ(FFrmBrowser->WindowState(), TWindowState::wsMaximized);
  EXPECT_EQ(WindowRect(hwnd()), kSecondWork);
  // On the primary monitor a maximise fills the primary's work area.
  MakeNormal(100, 60, 1000, 640);
  FFrmBrowser->SetWindowState(TWindowState::wsMaximized);
  Pump(5);
  EXPECT_EQ(WindowRect(hwnd()), kPrimaryWork);
}

TEST_F(TwoMonitorTest, AMaximisedWindowMovedToTheOtherMonitorTakesThatMonitorsWorkArea) {
  MakeNormal(1300, 20, 1000, 640);
  FFrmBrowser->SetWindowState(TWindowState::wsMaximized);
  Pump(5);
  ASSERT_EQ(WindowRect(hwnd()), kSecondWork);
  // As the system moves a maximised window to another monitor (Win+Shift+arrow): the whole of
  // the other monitor asked for, its work area taken.
  SetWindowPos(hwnd(), nullptr, kPrimaryBounds.Left, kPrimaryBounds.Top, kPrimaryBounds.Width(),
               kPrimaryBounds.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
  Pump(5);
  EXPECT_EQ(WindowRect(hwnd()), kPrimaryWork);
  // Minimised there and restored: maximised where it was last, not where it was restored.
  FFrmBrowser->SetWindowState(TWindowState::wsMinimized);
  Pump(5);
  ShowWindow(hwnd(), SW_RESTORE);
  Pump(5);
  ASSERT_EQ(FFrmBrowser->WindowState(), TWindowState::wsMaximized);
  EXPECT_EQ(WindowRect(hwnd()), kPrimaryWork);
}

TEST_F(TwoMonitorTest, ARestoreLargerThanTheWorkAreaFillsTheWorkAreaOfItsOwnMonitor) {
  struct Case {
    const char* what;
    TRect asked;
    TRect expected;
  } cases[] = {
      {"1450 x 900 on the second", {1290, 0, 2740, 900}, kSecondWork},
      {"wider than the second", {1290, 10, 2790, 710}, kSecondWork},
      {"1450 x 700 fits the second: kept", {1290, 10, 2740, 710}, {1290, 10, 2740, 710}},
      {"mostly on the primary, too tall", {200, 0, 1500, 790}, kPrimaryWork},
      {"mostly on the second, wider than the primary: kept", {1000, 10, 2400, 710},
       {1000, 10, 2400, 710}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MakeNormal(c.asked.Left, c.asked.Top, c.asked.Width(), c.asked.Height());
    EXPECT_EQ(WindowRect(hwnd()), c.expected);
  }
  // A size change alone (no move) is measured where the window is.
  MakeNormal(1300, 20, 1000, 640);
  SetWindowPos(hwnd(), nullptr, 0, 0, 1470, 900, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  Pump(5);
  EXPECT_EQ(WindowRect(hwnd()), kSecondWork);
}

TEST_F(TwoMonitorTest, FullScreenCoversTheSecondMonitorAndItsBarSitsAtItsTopCentre) {
  for (bool maximised : {false, true}) {
    SCOPED_TRACE(maximised ? "from maximised" : "from normal");
    MakeNormal(1300, 20, 1000, 640);
    if (maximised) FFrmBrowser->SetWindowState(TWindowState::wsMaximized);
    Pump(5);
    const TRect before = WindowRect(hwnd());
    FFrmBrowser->SetFullScreen(true);
    Pump(5);
    EXPECT_EQ(WindowRect(hwnd()), kSecondBounds);
    ASSERT_TRUE(FFrmFullScreen->Visible());
    // (1480 - 338) / 2 = 571 right of the monitor's left edge.
    EXPECT_EQ(FFrmFullScreen->Left(), 1280 + 571);
    EXPECT_EQ(FFrmFullScreen->Top(), 0);
    FFrmBrowser->SetFullScreen(false);
    Pump(5);
    EXPECT_EQ(WindowRect(hwnd()), before);
    EXPECT_EQ(FFrmBrowser->WindowState(),
              maximised ? TWindowState::wsMaximized : TWindowState::wsNormal);
  }
}

TEST_F(GameWindowTest, FullScreenBarSlidesFromTheTopOfAMonitorThatIsNotAtTheTopOfTheScreen) {
  // Two monitors inside the test display (so the cursor can reach both), the right one 100
  // pixels lower: the bar rests at 100, rises to 100 - 60 and comes back down to 100. (Full
  // screen keeps the window's minimum size too: the monitor is wider than 850.)
  TMonitorInfo left, right;
  left.Bounds = left.WorkArea = {0, 0, 400, 800};
  left.Primary = true;
  right.Bounds = right.WorkArea = {400, 100, 1280, 800};
  ScopedFakeMonitors monitors({left, right});
  MakeNormal(420, 150, 850, 600);
  FFrmBrowser->SetFullScreen(true);
  Pump(5);
  EXPECT_EQ(WindowRect(hwnd()), right.Bounds);
  ASSERT_TRUE(FFrmFullScreen->Visible());
  EXPECT_EQ(FFrmFullScreen->Left(), 400 + 271);  // (880 - 338) / 2 right of the monitor's left
  EXPECT_EQ(FFrmFullScreen->Top(), 100);
  SetCursorPos(FFrmFullScreen->Left() + 20, 500);
  int limit = 100;
  while (FFrmFullScreen->tmr1.Enabled() && limit-- > 0) FFrmFullScreen->tmr1Timer();
  EXPECT_EQ(FFrmFullScreen->Top(), 40) << "4 pixels left showing below the monitor's top";
  // The cursor on the 4 pixels left showing, just below the monitor's top.
  SetCursorPos(FFrmFullScreen->Left() + 20, 101);
  SendMessageW(FFrmFullScreen->Handle(), WM_MOUSEMOVE, 0, MAKELPARAM(20, 61));
  EXPECT_TRUE(FFrmFullScreen->tmr1.Enabled());
  limit = 100;
  while (FFrmFullScreen->tmr1.Enabled() && limit-- > 0) FFrmFullScreen->tmr1Timer();
  EXPECT_EQ(FFrmFullScreen->Top(), 100);
  FFrmBrowser->SetFullScreen(false);
  MakeNormal(100, 60, 1000, 640);
}
