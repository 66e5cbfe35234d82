// The second-account hand-over between two real processes: this test program's game window is the
// first launcher's, and a second launcher (tests/helpers/ScriptedLauncher.cpp: the launcher built
// with scripted pages, since Wine has no HTML engine) logs in and hands its game over. Also the
// second launcher's fallbacks: the target window is gone, or hangs past the send's bound (then the
// game opens there, and never here as well).
#include <gtest/gtest.h>

#include "LauncherFormsFixture.h"
#include "TestSupport.h"
#include "tests/win/FakeShell.h"

#include <string>
#include <utility>
#include <vector>

using namespace testsupport;

namespace {

const wchar_t kCommand[] =
    L"app://loadgame:%E7%8E%A9%E5%AE%B6%E4%BA%8C|http://127.0.0.1:1/orvane/game.php?sid=2";
const wchar_t kGame[] = L"http://127.0.0.1:1/orvane/game.php?sid=2";

std::wstring ScriptedLauncherExe() { return HostPath(SCRIPTED_LAUNCHER_EXE); }

bool HasVisible(const TChildProcess& process, const wchar_t* className) {
  for (const TWindowInfo& w : process.Windows())
    if (w.className == className && w.visible) return true;
  return false;
}

class HandOverProcess : public LauncherForms {
 protected:
  void SetUp() override {
    LauncherForms::SetUp();
    CloseAllTabs();
    for (TForm* form : {static_cast<TForm*>(forms->Main), static_cast<TForm*>(forms->Login),
                        static_cast<TForm*>(forms->Browser)})
      shownBefore.emplace_back(form, form->Visible());
    ready = CreateEventW(nullptr, TRUE, FALSE, kReadyEvent);
    SetEnvironmentVariableW(L"LAUNCHER_TEST_APP_COMMAND", kCommand);
    SetEnvironmentVariableW(L"LAUNCHER_TEST_READY_EVENT", kReadyEvent);
  }
  void TearDown() override {
    SetEnvironmentVariableW(L"LAUNCHER_TEST_APP_COMMAND", nullptr);
    SetEnvironmentVariableW(L"LAUNCHER_TEST_READY_EVENT", nullptr);
    CloseHandle(ready);
    CloseAllTabs();
    // The windows as the test found them (the tests after it depend on them).
    forms->Browser->TrayIcon.Remove();
    for (const auto& shown : shownBefore) {
      if (shown.second)
        shown.first->Show();
      else
        shown.first->Hide();
    }
    LauncherForms::TearDown();
  }
  // Starts a second launcher for a new account handed to `target`.
  void StartSecondLauncher(TChildProcess& process, HWND target) {
    const int32_t handle = static_cast<int32_t>(reinterpret_cast<intptr_t>(target));
    DWORD error = 0;
    ASSERT_TRUE(process.Start(ScriptedLauncherExe(),
                              L"|Type=NewAccount|FromHandle=" + std::to_wstring(handle) + L"|",
                              &error))
        << "CreateProcess error " << error;
  }

  static constexpr const wchar_t* kReadyEvent = L"OrvaneHandOverTestReady";
  HANDLE ready = nullptr;
  std::vector<std::pair<TForm*, bool>> shownBefore;  // the forms are not owned
};

// The game window as its last tab left it: hidden without a tray icon, the start window back.
TEST_F(HandOverProcess, TheGameWindowOpensTheSecondAccountAsALockedTabAndTheSecondLauncherEnds) {
  forms->Browser->Hide();
  forms->Main->Show();
  forms->Login->Show();
  TChildProcess second;
  StartSecondLauncher(second, forms->Browser->Handle());
  // The hand-over arrives while this thread handles its messages.
  ASSERT_TRUE(second.WaitExit(30000)) << "the second launcher did not end after the hand-over";
  EXPECT_EQ(second.ExitCode(), 0u);
  ASSERT_EQ(Tabs().GetCount(), 1);
  EXPECT_EQ(Tabs().GetActiveIndex(), 0);
  TStdEmBrowser* page = Tabs().GetPage(0);
  EXPECT_TRUE(page->LockCaption);
  EXPECT_EQ(page->Title, L"玩家二");
  ASSERT_NE(TScriptedWebEngine::Of(page), nullptr);
  EXPECT_EQ(TScriptedWebEngine::Of(page)->navigations, std::vector<std::wstring>{kGame});
  // The new account is seen and heard: the game window came up as for a game started here.
  EXPECT_TRUE(forms->Browser->Visible());
  EXPECT_TRUE(page->Visible());
  EXPECT_FALSE(forms->Main->Visible());
  EXPECT_FALSE(forms->Login->Visible());
}

// Hidden in the tray the game window takes the new account and stays hidden there.
TEST_F(HandOverProcess, AGameWindowHiddenInTheTrayTakesTheAccountAndStaysHidden) {
  ScopedFakeShell shell;  // the tray's answer does not depend on this system's shell
  forms->Main->Hide();
  forms->Login->Hide();
  forms->Browser->Show();
  ASSERT_GE(Tabs().AddPage(L"http://127.0.0.1:1/orvane/game.php?sid=1", true), 0);
  forms->Browser->HideToTray();
  ASSERT_FALSE(forms->Browser->Visible());
  ASSERT_TRUE(forms->Browser->TrayIcon.Present());
  TChildProcess second;
  StartSecondLauncher(second, forms->Browser->Handle());
  ASSERT_TRUE(second.WaitExit(30000)) << "the second launcher did not end after the hand-over";
  EXPECT_EQ(second.ExitCode(), 0u);
  ASSERT_EQ(Tabs().GetCount(), 2);
  EXPECT_EQ(Tabs().GetActiveIndex(), 1);
  EXPECT_EQ(Tabs().GetPage(1)->Title, L"玩家二");
  EXPECT_FALSE(forms->Browser->Visible());
  EXPECT_TRUE(forms->Browser->TrayIcon.Present());
  EXPECT_TRUE(shell->holds);
  EXPECT_FALSE(forms->Main->Visible());
  EXPECT_FALSE(forms->Login->Visible());
  forms->Browser->RestoreFromTray();
}

TEST_F(HandOverProcess, WhenTheGameWindowIsGoneTheSecondLauncherOpensTheGameItself) {
  HWND gone = nullptr;
  {
    TForm closed(L"TFFrmBrowser");
    closed.Create();
    gone = closed.Handle();
  }
  TChildProcess second;
  StartSecondLauncher(second, gone);
  ASSERT_TRUE(WaitPumping(ready, 30000)) << "the second launcher's page never asked to start";
  TStopwatch watch;
  // The game window shows first; the start window hides once the page has been added.
  while ((!HasVisible(second, L"TFFrmBrowser") || HasVisible(second, L"TFFrmMain")) &&
         second.Running() && watch.Ms() < 10000)
    PumpFor(50);
  EXPECT_TRUE(second.Running());
  EXPECT_TRUE(HasVisible(second, L"TFFrmBrowser"));
  EXPECT_FALSE(HasVisible(second, L"TFFrmMain"));
  EXPECT_EQ(Tabs().GetCount(), 0);
}

TEST_F(HandOverProcess, AHungGameWindowIsGivenUpAndNeverOpensTheGameToo) {
  TChildProcess second;
  StartSecondLauncher(second, forms->Browser->Handle());
  // From the moment the page asks to start the game, this thread handles nothing for 6.5 s: the
  // game window hangs.
  ASSERT_EQ(WaitForSingleObject(ready, 30000), WAIT_OBJECT_0)
      << "the second launcher's page never asked to start";
  TStopwatch hung;
  bool openedThere = false;
  while (hung.Ms() < 6500) {
    if (!openedThere && HasVisible(second, L"TFFrmBrowser")) openedThere = true;
    Sleep(100);
  }
  EXPECT_TRUE(openedThere) << "the second launcher still waits after 6.5 s";
  EXPECT_TRUE(second.Running());
  // Handling messages again: a hand-over delivered this late is refused.
  PumpFor(500);
  EXPECT_EQ(Tabs().GetCount(), 0);
  EXPECT_TRUE(second.Running());
  EXPECT_TRUE(HasVisible(second, L"TFFrmBrowser"));
}

}  // namespace
