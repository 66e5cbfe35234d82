// Two accounts as tabs of one game window, and the add-account dialog over it, saved as pictures
// for the README (not a test: disabled, run by tools/accounts-shot.sh). The first account logs in
// through this process's overlay; the second comes from a second launcher process (the launcher
// built with scripted pages) through the real hand-over. Pages show nothing: Wine has no HTML
// engine.
#include <gtest/gtest.h>

#include "LauncherFormsFixture.h"
#include "TestSupport.h"

#include <cstdlib>
#include <string>

using namespace testsupport;

namespace {

class AccountsGallery : public LauncherForms {};

TEST_F(AccountsGallery, DISABLED_Screenshots) {
  const char* dir = std::getenv("ACCOUNTS_SHOT_DIR");
  const std::wstring out = dir ? Widen(dir) : L".\\";
  CloseAllTabs();
  TFFrmBrowser* game = forms->Browser;
  forms->Login->StartGame(L"app://loadgame:%E5%89%91%E5%BD%B1%E6%B5%81%E4%BA%91|"
                          L"http://127.0.0.1:1/orvane/game.php?sid=1");
  ASSERT_EQ(Tabs().GetCount(), 1);

  SetEnvironmentVariableW(L"LAUNCHER_TEST_APP_COMMAND",
                          L"app://loadgame:%E9%A3%8E%E4%B8%AD%E8%BF%BD%E9%A3%8E|"
                          L"http://127.0.0.1:1/orvane/game.php?sid=2");
  TChildProcess second;
  const int32_t handle = static_cast<int32_t>(reinterpret_cast<intptr_t>(game->Handle()));
  ASSERT_TRUE(second.Start(HostPath(SCRIPTED_LAUNCHER_EXE),
                           L"|Type=NewAccount|FromHandle=" + std::to_wstring(handle) + L"|"));
  ASSERT_TRUE(second.WaitExit(30000));
  SetEnvironmentVariableW(L"LAUNCHER_TEST_APP_COMMAND", nullptr);
  ASSERT_EQ(Tabs().GetCount(), 2);
  // Both pages have loaded: the tabs stop their loading animation.
  for (int i = 0; i < 2; ++i) {
    TScriptedWebEngine* page = TScriptedWebEngine::Of(Tabs().GetPage(i));
    ASSERT_NE(page, nullptr);
    page->readyState = 4;
    page->busy = false;
  }
  PumpFor(1000);
  EXPECT_TRUE(SaveWindowPng(nullptr, out + L"game-two-accounts.png"));

  // The toolbar's first item opens the dialog right under it.
  game->ToolBarItemClick(game->ToolBar1.get(), 0);
  PumpFor(800);
  EXPECT_TRUE(forms->AddAccount->Visible());
  EXPECT_TRUE(SaveWindowPng(nullptr, out + L"add-account.png"));
  forms->AddAccount->Close();
}

}  // namespace
