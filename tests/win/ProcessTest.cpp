// The launcher executable started with real command lines and watched from outside: which
// windows it makes (class names and titles through FindWindowW / EnumWindows), how fast it ends
// and with which exit code, what it opens through the shell.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "FakeDesktopClient.h"
#include "LinkRecorder.h"
#include "StandInWindow.h"
#include "TestSupport.h"
#include "core/Addresses.h"
#include "platform/SysUtils.h"
#include "platform/Form.h"

using namespace testsupport;

namespace {

const wchar_t kTitle[] = L"KelmoOrvane登陆器";
const wchar_t* const kLauncherForms[] = {L"TFFrmMain",       L"TFFrmLogin",
                                         L"TFFrmBrowser",    L"TFFrmFullScreen",
                                         L"TFFrmAddAccount", L"TFFrmDeleteCache"};

bool HasClass(const std::vector<TWindowInfo>& windows, const wchar_t* className) {
  return std::any_of(windows.begin(), windows.end(),
                     [&](const TWindowInfo& w) { return w.className == className; });
}

class LauncherProcess : public testing::Test {
 protected:
  void SetUp() override {
    // Launchers of earlier tests are gone: each test sees only its own.
    ASSERT_EQ(FindWindowW(L"TFFrmMain", nullptr), nullptr) << "a start window is left over";
    ASSERT_EQ(FindWindowW(L"TFFrmDeskIcon", nullptr), nullptr) << "a desktop icon is left over";
  }
  // Starts the launcher; the test fails at once when it cannot be started.
  void Start(TChildProcess& process, const std::wstring& params,
             const std::wstring& exe = LauncherExe()) {
    DWORD error = 0;
    ASSERT_TRUE(process.Start(exe, params, &error)) << "CreateProcess error " << error;
  }
  // Ends a launcher by closing its main window, as the player would; it must end with 0.
  void CloseAndExpectExitZero(TChildProcess& process, const wchar_t* mainClass) {
    HWND main = nullptr;
    for (const TWindowInfo& w : process.Windows())
      if (w.className == mainClass) main = w.handle;
    ASSERT_NE(main, nullptr);
    PostMessageW(main, WM_CLOSE, 0, 0);
    ASSERT_TRUE(process.WaitExit(5000)) << "the launcher did not end after its main window closed";
    EXPECT_EQ(process.ExitCode(), 0u);
  }
  // Runs a launcher that must end by itself without making any window of its own.
  void ExpectQuickEndWithoutWindow(TChildProcess& process, DWORD ms = 5000) {
    TStopwatch watch;
    bool sawWindow = false;
    while (process.Running() && watch.Ms() < ms) {
      for (const TWindowInfo& w : process.Windows())
        if (w.className.compare(0, 4, L"TFFr") == 0 || w.className == L"TApplication")
          sawWindow = true;
      PumpFor(10);
    }
    ASSERT_FALSE(process.Running()) << "still running after " << ms << " ms";
    EXPECT_FALSE(sawWindow);
    EXPECT_EQ(process.ExitCode(), 0u);
  }
};

TEST_F(LauncherProcess, PlainStartCreatesTheSixLauncherWindowsAndShowsTheStartWindow) {
  for (const wchar_t* params : {L"", L"|Type=Something|Type=|"}) {
    SCOPED_TRACE(Narrow(params));
    TChildProcess launcher;
    Start(launcher, params);
    HWND main = launcher.WaitForWindow(L"TFFrmDeleteCache", 15000);
    ASSERT_NE(main, nullptr) << "the last launcher window did not appear";
    const auto windows = launcher.Windows();
    for (const wchar_t* form : kLauncherForms) EXPECT_TRUE(HasClass(windows, form)) << Narrow(form);
    EXPECT_FALSE(HasClass(windows, L"TFFrmDeskIcon"));

    // The start window: found by class and title by other processes, shown, with a taskbar button.
    HWND start = FindWindowW(L"TFFrmMain", kTitle);
    ASSERT_NE(start, nullptr);
    DWORD pid = 0;
    GetWindowThreadProcessId(start, &pid);
    EXPECT_EQ(pid, launcher.Id());
    // Shown by the message loop once every window is created (the last one exists a moment
    // before its creation steps end).
    TStopwatch shown;
    while (!IsWindowVisible(start) && shown.Ms() < 5000) PumpFor(20);
    EXPECT_TRUE(IsWindowVisible(start));
    EXPECT_TRUE(GetWindowLongPtrW(start, GWL_EXSTYLE) & WS_EX_APPWINDOW);
    // The application title.
    EXPECT_TRUE(std::any_of(windows.begin(), windows.end(), [](const TWindowInfo& w) {
      return w.className == L"TApplication" && w.title == L"Orvane登陆器";
    }));
    CloseAndExpectExitZero(launcher, L"TFFrmMain");
  }
}

TEST_F(LauncherProcess, WithoutABarBeforeTheTypeItemThereIsNoKey) {
  TChildProcess launcher;
  Start(launcher, L"Type=ShowDeskIcon");
  ASSERT_NE(launcher.WaitForWindow(L"TFFrmMain", 15000), nullptr);
  EXPECT_FALSE(HasClass(launcher.Windows(), L"TFFrmDeskIcon"));
  CloseAndExpectExitZero(launcher, L"TFFrmMain");
}

TEST_F(LauncherProcess, AutoStartEndsBesideAStartWindowEvenAHiddenOne) {
  {
    TStandIn start(L"TFFrmMain", 0);  // hidden, as behind a running game
    start.Create();
    ASSERT_FALSE(start.Visible());
    for (const wchar_t* params : {L"|Type=AutoStart|", L"|type=AutoStart|", L"|TYPE=AutoStart"}) {
      TChildProcess launcher;
      Start(launcher, params);
      TStopwatch watch;
      ExpectQuickEndWithoutWindow(launcher);
      EXPECT_LT(watch.Ms(), 5000.0);
    }
    // "autostart" in another letter case is a plain launcher start: no check.
    TChildProcess plain;
    Start(plain, L"|Type=autostart|");
    ASSERT_NE(plain.WaitForWindow(L"TFFrmMain", 15000), nullptr);
    CloseAndExpectExitZero(plain, L"TFFrmMain");
  }
  // Alone, AutoStart starts the launcher.
  TChildProcess alone;
  Start(alone, L"|Type=AutoStart|");
  ASSERT_NE(alone.WaitForWindow(L"TFFrmMain", 15000), nullptr);
  CloseAndExpectExitZero(alone, L"TFFrmMain");
}

TEST_F(LauncherProcess, AutoStartEndsBesideARealLauncher) {
  TChildProcess first;
  Start(first, L"");
  HWND start = first.WaitForWindow(L"TFFrmMain", 15000);
  ASSERT_NE(start, nullptr);
  ShowWindow(start, SW_HIDE);
  TChildProcess second;
  Start(second, L"|Type=AutoStart|");
  ExpectQuickEndWithoutWindow(second);
  // A second account is no automatic start: it runs beside the first.
  TChildProcess account;
  Start(account, L"|Type=NewAccount|FromHandle=0");
  ASSERT_NE(account.WaitForWindow(L"TFFrmBrowser", 15000), nullptr);
  EXPECT_TRUE(HasClass(account.Windows(), L"TFFrmMain"));
  CloseAndExpectExitZero(account, L"TFFrmMain");
  CloseAndExpectExitZero(first, L"TFFrmMain");
}

TEST_F(LauncherProcess, OpenKelmoOpensThePortalHomeAndEndsWithoutWindow) {
  TLinkRecorder recorder;
  if (!recorder.Ready()) GTEST_SKIP() << "links can be recorded under Wine only";
  // Type given twice: the first wins.
  for (const wchar_t* params : {L"|Type=OpenKelmo|", L"|type=OpenKelmo|Type=ShowDeskIcon|"}) {
    TChildProcess launcher;
    Start(launcher, params);
    ExpectQuickEndWithoutWindow(launcher, 10000);
  }
  const auto links = recorder.Links(2, 10000);
  ASSERT_EQ(links.size(), 2u);
  for (const std::string& link : links) EXPECT_EQ(link, Narrow(PortalHomeUrl()));
}

// The launcher's shortcut on a fake desktop, and where the list shows it on the screen.
class DesktopProcess : public LauncherProcess {
 protected:
  void StartDesktop(std::vector<std::wstring> items = {L"回收站", kTitle, L"我的电脑"}) {
    ASSERT_TRUE(desktop.Start(items, kTitle)) << desktop.Failure();
    // Items with 32 x 32 icons, as on a real desktop (without an image list they are text only).
    ASSERT_TRUE(desktop.Command(L"icons"));
  }
  TRect ShortcutOnScreen() {
    TRect r;
    int width = 0;
    EXPECT_TRUE(FindDesktopIcon(DesktopListLayout(), desktop.List(), kTitle, r, width));
    return desktop.ToScreen(r);
  }
  // Waits until `window` is visible (or not), pumping this thread's messages.
  static bool WaitVisible(HWND window, bool visible, DWORD ms) {
    TStopwatch watch;
    while ((IsWindowVisible(window) != FALSE) != visible) {
      if (watch.Ms() > ms) return false;
      PumpFor(10);
    }
    return true;
  }
  // Starts a desktop icon and waits until it shows over the shortcut.
  void StartShownDeskIcon(TChildProcess& icon, const wchar_t* params, HWND& window) {
    Start(icon, params);
    window = icon.WaitForWindow(L"TFFrmDeskIcon", 15000);
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(WaitVisible(window, true, 5000)) << "the icon did not show over its shortcut";
  }
  // Desktop icons of other processes than those of this test: started through the shell.
  static std::vector<HWND> DeskIconsOfOthers(DWORD exceptProcess) {
    std::vector<HWND> out;
    for (HWND w : WindowsOfClass(L"TFFrmDeskIcon")) {
      DWORD pid = 0;
      GetWindowThreadProcessId(w, &pid);
      if (pid != exceptProcess && pid != GetCurrentProcessId()) out.push_back(w);
    }
    return out;
  }
  // Ends desktop icons this test did not start itself (the tip thread's), as the player would.
  static void EndOtherDeskIcons(DWORD exceptProcess) {
    for (HWND w : DeskIconsOfOthers(exceptProcess)) PostMessageW(w, WM_CLOSE, 0, 0);
    TStopwatch watch;
    while (!DeskIconsOfOthers(exceptProcess).empty() && watch.Ms() < 5000) PumpFor(20);
  }
  TFakeDesktop desktop;
};

TEST_F(DesktopProcess, DesktopIconCoversTheShortcutStartsOnceAndAnswersThePresenceQuery) {
  StartDesktop();
  TChildProcess icon;
  HWND window = nullptr;
  ASSERT_NO_FATAL_FAILURE(StartShownDeskIcon(icon, L"|Type=ShowDeskIcon|", window));
  EXPECT_EQ(FindWindowW(L"TFFrmDeskIcon", kTitle), window);
  auto windows = icon.Windows();
  EXPECT_FALSE(HasClass(windows, L"TFFrmDeskTip"));
  EXPECT_FALSE(HasClass(windows, L"TFFrmMain"));
  // No taskbar button: nothing carries WS_EX_APPWINDOW, the application window stays hidden.
  for (const TWindowInfo& w : windows) {
    EXPECT_FALSE(GetWindowLongPtrW(w.handle, GWL_EXSTYLE) & WS_EX_APPWINDOW) << Narrow(w.className);
    if (w.className == L"TApplication") {
      EXPECT_FALSE(w.visible);
    }
  }
  // A square of at most 48 pixels centred across the item, above its caption.
  RECT r = {};
  GetWindowRect(window, &r);
  const TRect item = ShortcutOnScreen();
  EXPECT_GT(r.right - r.left, 0);
  EXPECT_LE(r.right - r.left, 48);
  EXPECT_EQ(r.right - r.left, r.bottom - r.top);
  EXPECT_LE(std::abs((r.left - item.Left) - (item.Right - r.right)), 1);
  EXPECT_GE(r.top, item.Top);
  EXPECT_LT(r.bottom, item.Bottom);

  DWORD_PTR answer = 0;
  ASSERT_TRUE(SendMessageTimeoutW(window, 2051, 2051, 0, SMTO_ABORTIFHUNG, 3000, &answer));
  EXPECT_EQ(answer, 1u);
  ASSERT_TRUE(SendMessageTimeoutW(window, 2051, 0, 0, SMTO_ABORTIFHUNG, 3000, &answer));
  EXPECT_EQ(answer, 0u);

  // A second desktop icon (with or without tip) ends at once: the first answered.
  for (const wchar_t* params : {L"|Type=ShowDeskIcon|", L"|Type=CreateDeskIcon|"}) {
    TChildProcess second;
    Start(second, params);
    TStopwatch watch;
    ExpectQuickEndWithoutWindow(second);
    EXPECT_LT(watch.Ms(), 5000.0);
  }
  EXPECT_EQ(WindowsOfClass(L"TFFrmDeskIcon").size(), 1u);
  CloseAndExpectExitZero(icon, L"TFFrmDeskIcon");
}

TEST_F(DesktopProcess, DesktopIconDoubleClickStartsTheLauncher) {
  StartDesktop();
  TChildProcess icon;
  HWND window = nullptr;
  ASSERT_NO_FATAL_FAILURE(StartShownDeskIcon(icon, L"|Type=ShowDeskIcon|", window));
  PostMessageW(window, WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(5, 5));
  TStopwatch watch;
  HWND start = nullptr;
  while (!start && watch.Ms() < 15000) {
    start = FindWindowW(L"TFFrmMain", kTitle);
    PumpFor(20);
  }
  ASSERT_NE(start, nullptr) << "no launcher was started";
  DWORD pid = 0;
  GetWindowThreadProcessId(start, &pid);
  EXPECT_NE(pid, icon.Id());
  // The launcher's tip thread finds the shortcut and the running icon: no second icon.
  PumpFor(1500);
  EXPECT_EQ(WindowsOfClass(L"TFFrmDeskIcon").size(), 1u);
  PostMessageW(start, WM_CLOSE, 0, 0);
  watch = TStopwatch();
  while (FindWindowW(L"TFFrmMain", nullptr) && watch.Ms() < 10000) PumpFor(20);
  EXPECT_EQ(FindWindowW(L"TFFrmMain", nullptr), nullptr);
  CloseAndExpectExitZero(icon, L"TFFrmDeskIcon");
}

TEST_F(DesktopProcess, DesktopIconEndsWhenTheListGoesOrWithoutOne) {
  StartDesktop();
  TChildProcess icon;
  HWND window = nullptr;
  ASSERT_NO_FATAL_FAILURE(StartShownDeskIcon(icon, L"|Type=ShowDeskIcon|", window));
  ASSERT_TRUE(desktop.Command(L"closelist"));
  ASSERT_TRUE(icon.WaitExit(3000)) << "still running after its desktop list went";
  EXPECT_EQ(icon.ExitCode(), 0u);

  desktop.End();
  if (GetDesktopListView()) GTEST_SKIP() << "this system has a desktop list of its own";
  for (const wchar_t* params : {L"|Type=ShowDeskIcon|", L"|Type=CreateDeskIcon|"}) {
    TChildProcess alone;
    Start(alone, params);
    ASSERT_TRUE(alone.WaitExit(5000)) << Narrow(params);
    EXPECT_EQ(alone.ExitCode(), 0u);
  }
}

TEST_F(DesktopProcess, DesktopIconHidesWhileTheShortcutIsMissingAndEndsAfterFiveSeconds) {
  StartDesktop();
  TChildProcess icon;
  HWND window = nullptr;
  ASSERT_NO_FATAL_FAILURE(StartShownDeskIcon(icon, L"|Type=ShowDeskIcon|", window));
  ASSERT_TRUE(desktop.Command(L"text 1 别的快捷方式"));
  TStopwatch watch;
  EXPECT_TRUE(WaitVisible(window, false, 2000));
  ASSERT_TRUE(icon.WaitExit(12000)) << "still running 12 s after the shortcut went";
  EXPECT_GE(watch.Ms(), 4500.0);
  EXPECT_EQ(icon.ExitCode(), 0u);
}

TEST_F(DesktopProcess, ADesktopIconThatDoesNotAnswerOneGetsASecondWithItsTip) {
  StartDesktop();
  TStandIn silent(L"TFFrmDeskIcon", 0);
  silent.Create();
  TChildProcess icon;
  Start(icon, L"|Type=CreateDeskIcon|");
  HWND tip = icon.WaitForWindow(L"TFFrmDeskTip", 15000);  // pumps: the query is answered
  ASSERT_NE(tip, nullptr);
  EXPECT_GE(silent.queries, 1);
  EXPECT_TRUE(HasClass(icon.Windows(), L"TFFrmDeskIcon"));
  for (const TWindowInfo& w : icon.Windows())
    EXPECT_FALSE(GetWindowLongPtrW(w.handle, GWL_EXSTYLE) & WS_EX_APPWINDOW) << Narrow(w.className);
  // The bubble's pointer overlaps the shortcut's right edge by 20 pixels, level with its top.
  ASSERT_TRUE(WaitVisible(tip, true, 5000));
  RECT r = {};
  GetWindowRect(tip, &r);
  const TRect item = ShortcutOnScreen();
  EXPECT_EQ(r.left, item.Right - 20);
  EXPECT_EQ(r.top, item.Top);
  EXPECT_EQ(r.right - r.left, 210);
  EXPECT_EQ(r.bottom - r.top, 65);
  // Its button closes the tip; the icon goes on.
  PostMessageW(tip, WM_LBUTTONUP, 0, MAKELPARAM(130, 45));
  EXPECT_TRUE(WaitVisible(tip, false, 5000));
  EXPECT_TRUE(icon.Running());
  CloseAndExpectExitZero(icon, L"TFFrmDeskIcon");
}

TEST_F(DesktopProcess, AHungDesktopIconDoesNotHangTheStart) {
  StartDesktop();
  TStandIn hung(L"TFFrmDeskIcon", 1);
  hung.Create();
  TChildProcess icon;
  Start(icon, L"|Type=ShowDeskIcon|");
  // This thread handles no messages now: the query cannot be answered.
  TStopwatch watch;
  HWND own = nullptr;
  while (!own && watch.Ms() < 15000 && icon.Running()) {
    Sleep(50);
    for (const TWindowInfo& w : icon.Windows())
      if (w.className == L"TFFrmDeskIcon") own = w.handle;
  }
  ASSERT_NE(own, nullptr) << "the start hung on the unanswered query";
  EXPECT_EQ(hung.queries, 0);
  PumpFor(100);  // let the late query through
  CloseAndExpectExitZero(icon, L"TFFrmDeskIcon");
}

TEST_F(DesktopProcess, TipThreadStartsTheDesktopIconBesideTheShortcut) {
  StartDesktop();
  TChildProcess launcher;
  Start(launcher, L"");
  ASSERT_NE(launcher.WaitForWindow(L"TFFrmMain", 15000), nullptr);
  TStopwatch watch;
  std::vector<HWND> icons;
  while (icons.empty() && watch.Ms() < 15000) {
    icons = DeskIconsOfOthers(launcher.Id());
    PumpFor(20);
  }
  ASSERT_EQ(icons.size(), 1u) << "the tip thread started no desktop icon";
  EXPECT_FALSE(HasClass(launcher.Windows(), L"TFFrmDeskIcon"));  // another process, not a window
  EXPECT_TRUE(WaitVisible(icons[0], true, 5000));
  EndOtherDeskIcons(launcher.Id());
  EXPECT_TRUE(DeskIconsOfOthers(launcher.Id()).empty());
  CloseAndExpectExitZero(launcher, L"TFFrmMain");
}

TEST_F(DesktopProcess, TipThreadStartsNothingWithoutTheExactShortcutOrBesideARunningIcon) {
  {
    StartDesktop({L"回收站", L"kelmoorvane登陆器", L"KelmoOrvane登陆器.lnk"});
    TChildProcess launcher;
    Start(launcher, L"");
    ASSERT_NE(launcher.WaitForWindow(L"TFFrmMain", 15000), nullptr);
    PumpFor(3000);
    EXPECT_TRUE(WindowsOfClass(L"TFFrmDeskIcon").empty());
    CloseAndExpectExitZero(launcher, L"TFFrmMain");
    desktop.End();
  }
  TFakeDesktop withShortcut;
  ASSERT_TRUE(withShortcut.Start({kTitle}, kTitle)) << withShortcut.Failure();
  // A desktop icon runs (this window answers 1): a started copy would ask it before anything.
  TStandIn running(L"TFFrmDeskIcon", 1);
  running.Create();
  TChildProcess launcher;
  Start(launcher, L"");
  ASSERT_NE(launcher.WaitForWindow(L"TFFrmMain", 15000), nullptr);
  PumpFor(3000);
  EXPECT_EQ(running.queries, 0);
  EXPECT_TRUE(DeskIconsOfOthers(launcher.Id()).empty());
  CloseAndExpectExitZero(launcher, L"TFFrmMain");
  EndOtherDeskIcons(launcher.Id());
}

TEST_F(DesktopProcess, ALauncherEndsWhileItsTipThreadWaitsOnAHungDesktop) {
  StartDesktop();
  ASSERT_TRUE(desktop.Command(L"slow 20000"));
  TChildProcess launcher;
  Start(launcher, L"");
  HWND start = launcher.WaitForWindow(L"TFFrmMain", 15000);
  ASSERT_NE(start, nullptr);
  PumpFor(500);  // the tip thread is waiting for the list by now
  TStopwatch watch;
  CloseAndExpectExitZero(launcher, L"TFFrmMain");
  EXPECT_LT(watch.Ms(), 3000.0);
}

TEST_F(LauncherProcess, ConfigIniOfAnyContentDoesNotStopTheStart) {
  // Config.ini sits beside the executable: run a copy in a folder of its own.
  TTempDir dir;
  const std::wstring exe = dir.Path() + L"OrvaneLauncher.exe";
  ASSERT_TRUE(CopyFileW(LauncherExe().c_str(), exe.c_str(), FALSE));
  std::string noise;
  for (int i = 0; i < 50000; i++) noise.push_back(static_cast<char>((i * 131 + 7) & 0xFF));
  const std::string contents[] = {
      "[AppSet]\r\nSrcID=agent(1).exe\r\n",
      "[AppSet]\r\nSrcID=" + std::string(5000, 'z') + "\r\n",
      std::string(200000, 'q'),
      noise,
      "no sections at all",
  };
  for (const std::string& ini : contents) {
    ASSERT_TRUE(WriteFileBytes(dir.Path() + L"Config.ini", ini));
    TChildProcess launcher;
    Start(launcher, L"", exe);
    ASSERT_NE(launcher.WaitForWindow(L"TFFrmMain", 15000), nullptr) << ini.substr(0, 40);
    CloseAndExpectExitZero(launcher, L"TFFrmMain");
  }
  DeleteFileW((dir.Path() + L"Config.ini").c_str());
  DeleteFileW(exe.c_str());
}

}  // namespace
