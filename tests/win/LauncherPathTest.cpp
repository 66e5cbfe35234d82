// The road every game takes, in this process with the launcher's own windows and a scripted
// login page: the start page completes, the overlay is placed on the second tick, the page logs
// in ("app://loadgame:<caption>|<address>"), the game opens as one locked tab while the start
// window and the overlay go, and closing that tab asks about the account and brings them back.
#include <gtest/gtest.h>

#include "LauncherFormsFixture.h"
#include "TestSupport.h"

#include <atomic>
#include <string>
#include <thread>

using namespace testsupport;

namespace {

// Answers the next "系统提示" message box of this process with `button` from another thread and
// keeps its text.
class TQuestionAnswerer {
 public:
  explicit TQuestionAnswerer(int button)
      : thread_([this, button] {
          TStopwatch watch;
          while (!stop_ && watch.Ms() < 20000) {
            HWND box = FindWindowW(L"#32770", L"系统提示");
            DWORD pid = 0;
            if (box) GetWindowThreadProcessId(box, &pid);
            if (box && pid == GetCurrentProcessId() && IsWindowVisible(box)) {
              wchar_t text[256] = {};
              GetDlgItemTextW(box, 0xFFFF, text, 256);
              question_ = text;
              PostMessageW(box, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED),
                           reinterpret_cast<LPARAM>(GetDlgItem(box, button)));
              return;
            }
            Sleep(20);
          }
        }) {}
  ~TQuestionAnswerer() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
  }
  // The question's text, once it has been answered (empty when none came within 20 s).
  std::wstring Question() {
    if (thread_.joinable()) thread_.join();
    return question_;
  }

 private:
  std::atomic<bool> stop_{false};
  std::wstring question_;
  std::thread thread_;
};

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
    TQuestionAnswerer answer(IDCANCEL);
    Tabs().CloseTab(0);
    EXPECT_EQ(answer.Question(), L"确定要退出账号：玩家一  ？");
  }
  EXPECT_EQ(Tabs().GetCount(), 1);
  EXPECT_TRUE(game->Visible());
  {
    TQuestionAnswerer answer(IDOK);
    Tabs().CloseTab(0);
    EXPECT_EQ(answer.Question(), L"确定要退出账号：玩家一  ？");
  }
  EXPECT_EQ(Tabs().GetCount(), 0);
  // Back at the start window with its overlay, where the page was left.
  EXPECT_FALSE(game->Visible());
  EXPECT_TRUE(main->Visible());
  EXPECT_TRUE(login->Visible());
  EXPECT_EQ(login->Left(), 100 + 304);
}

}  // namespace
