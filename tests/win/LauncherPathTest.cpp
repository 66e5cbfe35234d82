// The road every game takes, in this process with the launcher's own windows and a scripted
// login page: the start page completes, the overlay is placed on the second tick, the page logs
// in ("app://loadgame:<caption>|<address>"), the game opens as one locked tab while the start
// window and the overlay go, and closing that tab asks about the account and brings them back.
#include <gtest/gtest.h>

#include "LauncherFormsFixture.h"
#include "TestSupport.h"

#include <string>
#include <vector>

using namespace testsupport;

namespace {

class LauncherPath : public LauncherForms {};

TEST_F(LauncherPath, FromTheStartPageToTheGameAndBackToTheStartWindow) {
  CloseAllTabs();
  TFFrmLogin* login = forms->Login;
  TFFrmMain* main = forms->Main;
  TFFrmBrowser* game = forms->Browser;
  if (!main->Visible()) main->Show();
  if (!login->Visible()) login->Show();
  if (game->Visible()) game->Hide();
  login->Placed = false;
  login->PageLoaded = false;
  login->tmr1Tag = 0;
  login->SetPos(-730, -320);
  login->tmr1.SetEnabled(true);
  main->SetPos(100, 60);

  // The start page completes; the overlay appears over the framed area on the second tick of its
  // 500 ms timer, 500 to 1000 ms later.
  LoginPage()->RaiseDocumentComplete(TestStartUrl());
  TStopwatch watch;
  while (!login->Placed && watch.Ms() < 3000) PumpFor(10);
  const double placedAfter = watch.Ms();
  ASSERT_TRUE(login->Placed);
  EXPECT_GE(placedAfter, 450.0);
  EXPECT_LT(placedAfter, 1600.0);
  EXPECT_EQ(login->Left(), 100 + 304);
  EXPECT_EQ(login->Top(), 60 + 268);

  // The player logs in.
  EXPECT_TRUE(LoginPage()->RaiseBeforeNavigate(
      L"app://loadgame:%E7%8E%A9%E5%AE%B6%E4%B8%80|http://127.0.0.1:1/orvane/game.php?sid=1"));
  EXPECT_TRUE(game->Visible());
  ASSERT_EQ(Tabs().GetCount(), 1);
  TStdEmBrowser* page = Tabs().GetPage(0);
  EXPECT_TRUE(page->LockCaption);
  EXPECT_EQ(page->Title, L"玩家一");
  EXPECT_EQ(Tabs().GetActiveIndex(), 0);
  EXPECT_FALSE(main->Visible());
  EXPECT_FALSE(login->Visible());
  // The page's own title does not replace the account's.
  TScriptedWebEngine::Of(page)->RaiseTitleChange(L"游戏中");
  EXPECT_EQ(page->Title, L"玩家一");

  // Closing the tab asks about the account; Cancel keeps it, OK closes it.
  {
    TMessageBoxAnswerer answer(L"系统提示", IDCANCEL);
    Tabs().CloseTab(0);
    const TMessageBoxView box = answer.Seen();
    EXPECT_EQ(box.text, L"确定要退出账号：玩家一  ？");
    EXPECT_TRUE(box.informationIcon);
    EXPECT_EQ(box.buttons, (std::vector<int>{IDOK, IDCANCEL}));
    EXPECT_EQ(box.owner, game->Handle());
  }
  EXPECT_EQ(Tabs().GetCount(), 1);
  EXPECT_TRUE(game->Visible());
  {
    TMessageBoxAnswerer answer(L"系统提示", IDOK);
    Tabs().CloseTab(0);
    EXPECT_EQ(answer.Seen().text, L"确定要退出账号：玩家一  ？");
  }
  EXPECT_EQ(Tabs().GetCount(), 0);
  // Back at the start window with its overlay, where the page was left.
  EXPECT_FALSE(game->Visible());
  EXPECT_TRUE(main->Visible());
  EXPECT_TRUE(login->Visible());
  EXPECT_EQ(login->Left(), 100 + 304);
}

}  // namespace
