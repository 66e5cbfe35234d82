// The login overlay in this process with a scripted page: its window, the placement on the second
// tick after the page completed, the retry rule after load errors (on a driven tick clock), the
// app commands, and starting the game here or in another game window.
#include <gtest/gtest.h>

#include "LauncherFormsFixture.h"
#include "TestSupport.h"
#include "core/HandOver.h"
#include "platform/Application.h"

#include <mshtmhst.h>

#include <string>
#include <utility>
#include <vector>

using namespace testsupport;

namespace {

class FrmLogin : public LauncherForms {
 protected:
  void SetUp() override {
    LauncherForms::SetUp();
    login = forms->Login;
    page = LoginPage();
    ASSERT_NE(page, nullptr);
    page->navigations.clear();
    savedWait = login->RetryWait;
  }
  void TearDown() override {
    login->RetryWait = savedWait;
    LauncherForms::TearDown();
  }
  // Back to the state after creation: off screen, nothing loaded, timer running.
  void Unplace() {
    login->Placed = false;
    login->PageLoaded = false;
    login->LoadFailed = false;
    login->tmr1Tag = 0;
    login->SetPos(-730, -320);
  }

  TFFrmLogin* login = nullptr;        // not owned
  TScriptedWebEngine* page = nullptr;  // not owned
  std::function<void(int, int)> savedWait;
};

TEST_F(FrmLogin, IsAColourKeyedOverlayOwnedByTheStartWindowLoadingTheStartPage) {
  HWND h = login->Handle();
  wchar_t cls[32] = {};
  GetClassNameW(h, cls, 32);
  EXPECT_STREQ(cls, L"TFFrmLogin");
  EXPECT_EQ(login->Width(), 730);
  EXPECT_EQ(login->Height(), 320);
  EXPECT_EQ(GetWindow(h, GW_OWNER), forms->Main->Handle());
  EXPECT_TRUE(GetWindowLongPtrW(h, GWL_EXSTYLE) & WS_EX_LAYERED);
  EXPECT_FALSE(GetWindowLongPtrW(h, GWL_STYLE) & WS_CAPTION);
  COLORREF key = 0;
  BYTE alpha = 0;
  DWORD flags = 0;
  ASSERT_TRUE(GetLayeredWindowAttributes(h, &key, &alpha, &flags));
  EXPECT_EQ(key, 16711422u);
  EXPECT_EQ(flags, static_cast<DWORD>(LWA_COLORKEY));
  // The page fills the window; the first load was the start page.
  EXPECT_EQ(login->embdwb1->Width(), 730);
  EXPECT_EQ(login->embdwb1->Height(), 320);
  EXPECT_EQ(login->tmr1.Interval(), 500u);
  EXPECT_TRUE(login->embdwb1->Silent());
  EXPECT_TRUE(login->embdwb1->DisableCtrlN);
  EXPECT_EQ(login->embdwb1->DisabledContextMenus & ContextMenuBit(2), 0u);  // form controls
  EXPECT_NE(login->embdwb1->DisabledContextMenus & ContextMenuBit(0), 0u);
  EXPECT_EQ(login->embdwb1->HostInfoFlags(),
            login->embdwb1->UserInterfaceOptions() | DOCHOSTUIFLAG_DPI_AWARE);
}

TEST_F(FrmLogin, IsPlacedOnTheSecondTickAfterTheTopLevelPageCompleted) {
  Unplace();
  login->tmr1.SetEnabled(true);
  forms->Main->SetPos(40, 30);
  // Ticks before the page completed count nothing; nor does a frame that completes.
  login->tmr1Timer();
  login->tmr1Timer();
  ComPtr<IDispatch> frame = TScriptedWebEngine::NewFrame();
  page->RaiseDocumentComplete(L"http://127.0.0.1:1/frame", frame.get());
  login->tmr1Timer();
  EXPECT_FALSE(login->PageLoaded);
  EXPECT_EQ(login->tmr1Tag, 0);
  EXPECT_EQ(login->Left(), -730);

  page->RaiseDocumentComplete(TestStartUrl());
  EXPECT_TRUE(login->PageLoaded);
  login->tmr1Timer();
  EXPECT_FALSE(login->Placed);
  EXPECT_EQ(login->Left(), -730);
  login->tmr1Timer();
  EXPECT_TRUE(login->Placed);
  EXPECT_FALSE(login->tmr1.Enabled());
  EXPECT_EQ(login->Left(), 40 + 304);
  EXPECT_EQ(login->Top(), 30 + 268);
  // Placed once: from now on it follows the start window.
  forms->Main->SetPos(60, 50);
  PumpFor(30);
  EXPECT_EQ(login->Left(), 60 + 304);
}

// A tick clock the test sets; the overlay's waits are recorded and advance it.
struct TDrivenTicks {
  explicit TDrivenTicks(TFFrmLogin* login) {
    SetTickCountSource([this] { return now; });
    login->RetryWait = [this](int total, int step) {
      waits.push_back({total, step});
      now += static_cast<uint32_t>(total);
    };
  }
  ~TDrivenTicks() { SetTickCountSource(nullptr); }
  uint32_t now = 0;
  std::vector<std::pair<int, int>> waits;
};

TEST_F(FrmLogin, TopLevelLoadErrorsReloadAtOnceOrAfterHalfASecondModulo2To32) {
  TDrivenTicks clock(login);
  login->PageLoaded = true;
  login->tmr1Tag = 500;
  // A frame that fails changes nothing.
  ComPtr<IDispatch> frame = TScriptedWebEngine::NewFrame();
  clock.now = 100000;
  page->RaiseNavigateError(L"http://127.0.0.1:1/frame", 0x800C0008, frame.get());
  EXPECT_TRUE(page->navigations.empty());
  EXPECT_TRUE(login->PageLoaded);

  // (ms since the previous error's reload, whether a wait comes first); the clock wraps on the
  // way: 4294967000 + 500 is past 2^32.
  struct {
    uint32_t at;
    bool waits;
  } steps[] = {
      {200000, false},       // after a quiet spell: at once
      {200000 + 499, true},  // 499 ms later: waits 500 ms first
      {201500, false},       // 501 ms after that reload (made at 200999)
      {201500, true},        // the same tick
      {4294967000u, false},
      {4294967000u + 499u, true},  // 499 ms later, across the wrap (tick 203)
      {4294967000u + 499u + 500u + 500u, false},
  };
  for (const auto& s : steps) {
    clock.now = s.at;
    clock.waits.clear();
    page->navigations.clear();
    const uint32_t before = clock.now;
    page->RaiseNavigateError(TestStartUrl(), 0x800C0008);
    EXPECT_EQ(clock.waits.size(), s.waits ? 1u : 0u) << s.at;
    if (s.waits) {
      EXPECT_EQ(clock.waits[0], std::make_pair(500, 50));
    }
    EXPECT_EQ(page->navigations, std::vector<std::wstring>{TestStartUrl()}) << s.at;
    EXPECT_EQ(login->LastRetryTick, before + (s.waits ? 500u : 0u));
    EXPECT_TRUE(login->LoadFailed);
    EXPECT_FALSE(login->PageLoaded);
    EXPECT_EQ(login->tmr1Tag, 0);
  }
  // The page that finally completes clears the failure.
  page->RaiseDocumentComplete(TestStartUrl());
  EXPECT_FALSE(login->LoadFailed);
  EXPECT_TRUE(login->PageLoaded);
}

TEST_F(FrmLogin, TheWaitBetweenQuickReloadsKeepsTheWindowResponsive) {
  login->RetryWait = savedWait;  // the real WaitWithMessages
  page->RaiseNavigateError(TestStartUrl(), 0x800C0008);
  // A message for the overlay arrives while the next reload waits; an error meanwhile changes
  // nothing more (the pending reload comes anyway).
  bool handledDuringWait = false;
  TStopwatch watch;
  SetTimer(nullptr, 0, 100, nullptr);
  auto previous = Application.OnMessage;
  Application.OnMessage = [&](MSG& msg, bool&) {
    if (msg.message == WM_TIMER && !msg.hwnd && !handledDuringWait) {
      handledDuringWait = true;
      KillTimer(nullptr, msg.wParam);
      page->RaiseNavigateError(TestStartUrl(), 0x800C0008);
    }
  };
  page->navigations.clear();
  page->RaiseNavigateError(TestStartUrl(), 0x800C0008);
  const double waited = watch.Ms();
  Application.OnMessage = previous;
  EXPECT_TRUE(handledDuringWait);
  EXPECT_GE(waited, 480.0);
  EXPECT_LT(waited, 2500.0);
  EXPECT_EQ(page->navigations, std::vector<std::wstring>{TestStartUrl()});
}

TEST_F(FrmLogin, EveryAppCommandIsCancelledOnlyExactWordsAct) {
  HWND main = forms->Main->Handle();
  struct {
    const wchar_t* address;
    bool cancelled;
  } cases[] = {
      {L"http://127.0.0.1:1/orvane/next.php", false},
      {L"about:blank", false},
      {L"app://Minimize", true},     // no action: exact case only
      {L"app://MINIMIZE/", true},
      {L"app://exitGame", true},
      {L"app://", true},
      {L"app://whatever|x", true},
      {L"APP://nothing", true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(page->RaiseBeforeNavigate(c.address), c.cancelled) << Narrow(c.address);
    // Frames are asked too.
    ComPtr<IDispatch> frame = TScriptedWebEngine::NewFrame();
    EXPECT_EQ(page->RaiseBeforeNavigate(c.address, frame.get()), c.cancelled) << Narrow(c.address);
  }
  EXPECT_FALSE(IsIconic(main));
  EXPECT_TRUE(forms->Main->Visible());
  EXPECT_TRUE(login->Visible());

  // "minimize/" as a browser may write it: the start window goes, the overlay with it.
  EXPECT_TRUE(page->RaiseBeforeNavigate(L"app://minimize/"));
  EXPECT_TRUE(IsIconic(main));
  ShowWindow(main, SW_RESTORE);
  EXPECT_FALSE(IsIconic(main));
}

}  // namespace

// ---- starting the game ----------------------------------------------------------------------

namespace {

class FrmLoginGameStart : public FrmLogin {
 protected:
  void SetUp() override {
    FrmLogin::SetUp();
    CloseAllTabs();
    if (!forms->Main->Visible()) forms->Main->Show();
    if (!login->Visible()) login->Show();
  }
  void TearDown() override {
    CloseAllTabs();
    FrmLogin::TearDown();
  }
  // The login page asks for `address`; true when the navigation was cancelled.
  bool Command(const std::wstring& address) { return page->RaiseBeforeNavigate(address); }
  TStdEmBrowser* Tab(int i) const { return Tabs().GetPage(i); }
  std::vector<std::wstring> NavigationsOf(int i) const {
    TScriptedWebEngine* e = TScriptedWebEngine::Of(Tab(i));
    return e ? e->navigations : std::vector<std::wstring>();
  }
};

TEST_F(FrmLoginGameStart, AGameStartThatCannotOpenAGameLeavesTheStartWindow) {
  // No game address: the game window shows without a tab; the overlay stays.
  EXPECT_TRUE(Command(L"app://loadgame:abc"));
  EXPECT_TRUE(forms->Browser->Visible());
  EXPECT_EQ(Tabs().GetCount(), 0);
  // Only web addresses become a game.
  for (const wchar_t* game : {L"javascript:alert(1)", L"file:///C:/Windows/win.ini",
                              L"C:\\Windows\\notepad.exe", L"app://exitgame"}) {
    EXPECT_TRUE(Command(std::wstring(L"app://loadgame:abc|") + game));
    EXPECT_EQ(Tabs().GetCount(), 0) << Narrow(game);
  }
  // A malformed escape in the caption ends the command after the page was added: the tab stays
  // unlocked and the overlay and start window stay.
  EXPECT_TRUE(Command(L"app://LOADGAME:%E7%8|http://g.example/bad"));
  ASSERT_EQ(Tabs().GetCount(), 1);
  EXPECT_FALSE(Tab(0)->LockCaption);
  EXPECT_EQ(NavigationsOf(0), std::vector<std::wstring>{L"http://g.example/bad"});
  EXPECT_TRUE(login->Visible());
  EXPECT_TRUE(forms->Main->Visible());
}

TEST_F(FrmLoginGameStart, OpensTheGameAsALockedTabAndHidesTheStartWindow) {
  EXPECT_TRUE(Command(L"app://loadgame:%E7%8E%A9%E5%AE%B6+No.1%%|http://g.example/play?s=1"));
  EXPECT_TRUE(forms->Browser->Visible());
  ASSERT_EQ(Tabs().GetCount(), 1);
  EXPECT_EQ(Tabs().GetActiveIndex(), 0);
  EXPECT_TRUE(Tab(0)->LockCaption);
  EXPECT_EQ(Tab(0)->Title, L"玩家 No.1%");
  EXPECT_EQ(NavigationsOf(0), std::vector<std::wstring>{L"http://g.example/play?s=1"});
  EXPECT_FALSE(login->Visible());
  EXPECT_FALSE(forms->Main->Visible());

  // An empty caption: the tab is not locked, so it takes the page's titles.
  EXPECT_TRUE(Command(L"app://loadgame:|https://g.example/2"));
  ASSERT_EQ(Tabs().GetCount(), 2);
  EXPECT_EQ(Tabs().GetActiveIndex(), 1);
  EXPECT_FALSE(Tab(1)->LockCaption);
}

// Counts the hand-over messages that reach one window of this thread while it lives.
class THandOverCounter {
 public:
  explicit THandOverCounter(HWND target) {
    target_ = target;
    count_ = 0;
    hook_ = SetWindowsHookExW(WH_CALLWNDPROC, Seen, nullptr, GetCurrentThreadId());
  }
  ~THandOverCounter() { UnhookWindowsHookEx(hook_); }
  bool Hooked() const { return hook_ != nullptr; }
  int Count() const { return count_; }

 private:
  static LRESULT CALLBACK Seen(int code, WPARAM wParam, LPARAM lParam) {
    const auto* m = reinterpret_cast<const CWPSTRUCT*>(lParam);
    if (code == HC_ACTION && m->hwnd == target_ && m->message == WM_COPYDATA && m->wParam == 2050)
      ++count_;
    return CallNextHookEx(nullptr, code, wParam, lParam);
  }
  static HWND target_;
  static int count_;
  HHOOK hook_;
};
HWND THandOverCounter::target_ = nullptr;
int THandOverCounter::count_ = 0;

TEST_F(FrmLoginGameStart, ASecondAccountHandsItsGameToTheGameWindowThatAskedForIt) {
  // This process's own game window stands for the one of the first launcher, as its last tab
  // left it: hidden without a tray icon, the start window and the login page back.
  forms->Browser->Hide();
  forms->Browser->TrayIcon.Remove();
  FromHandle = static_cast<int32_t>(reinterpret_cast<intptr_t>(forms->Browser->Handle()));
  // The local start would give the same tab: the message itself tells the two roads apart.
  THandOverCounter handOvers(forms->Browser->Handle());
  ASSERT_TRUE(handOvers.Hooked());
  // A malformed caption ends the command before anything is sent or opened.
  EXPECT_TRUE(Command(L"app://loadgame:%ZZ|http://g.example/x"));
  EXPECT_EQ(Tabs().GetCount(), 0);
  EXPECT_EQ(handOvers.Count(), 0);
  EXPECT_TRUE(forms->Main->Visible());

  EXPECT_TRUE(Command(L"app://loadgame:%E7%8E%A9%E5%AE%B6%E4%BA%8C|http://g.example/two"));
  EXPECT_EQ(handOvers.Count(), 1);
  ASSERT_EQ(Tabs().GetCount(), 1);
  EXPECT_TRUE(Tab(0)->LockCaption);
  EXPECT_EQ(Tab(0)->Title, L"玩家二");
  EXPECT_EQ(NavigationsOf(0), std::vector<std::wstring>{L"http://g.example/two"});
  // The receiving game window came up as for a game started there; the sender's start window
  // closed (in a launcher of its own the process ends).
  EXPECT_TRUE(forms->Browser->Visible());
  EXPECT_FALSE(login->Visible());
  EXPECT_FALSE(forms->Main->Visible());
}

// A game window that answers 0 to every hand-over.
class TRefusingGameWindow : public TForm {
 public:
  TRefusingGameWindow() : TForm(L"TFFrmBrowser") {}
  int copies = 0;

 protected:
  LRESULT WndProc(UINT msg, WPARAM wParam, LPARAM lParam) override {
    if (msg == WM_COPYDATA) {
      copies++;
      return 0;
    }
    return TForm::WndProc(msg, wParam, lParam);
  }
};

int32_t HandleValue(HWND h) { return static_cast<int32_t>(reinterpret_cast<intptr_t>(h)); }

// No target, a window of another kind, or a game window that refuses: the game opens here.
TEST_F(FrmLoginGameStart, WhenTheHandOverIsNotTakenTheGameOpensHere) {
  TForm stranger(L"TSomeOtherWindow");
  stranger.Create();
  TRefusingGameWindow refusing;
  refusing.Create();
  const int32_t targets[] = {0, -1, 65535, HandleValue(stranger.Handle()),
                             HandleValue(refusing.Handle())};
  int expected = 0;
  for (int32_t target : targets) {
    FromHandle = target;
    if (!forms->Main->Visible()) forms->Main->Show();
    EXPECT_TRUE(Command(L"app://loadgame:x|http://g.example/here"));
    ASSERT_EQ(Tabs().GetCount(), ++expected) << target;
    EXPECT_TRUE(Tab(expected - 1)->LockCaption);
    EXPECT_FALSE(forms->Main->Visible()) << target;
  }
  EXPECT_EQ(refusing.copies, 1);
}

// The control refuses the game page's first navigation: the tab stays, and it is still the
// account's, for a game started here and for one a second launcher hands over. Its title is the
// caption, the page's titles do not replace it, and closing it asks the account question.
TEST_F(FrmLoginGameStart, AGameWhoseFirstNavigationFailsIsStillTheAccountsLockedTab) {
  struct TCase {
    const char* name;
    bool handOver;
    const wchar_t* command;
    const wchar_t* game;
    const wchar_t* caption;
  };
  const TCase cases[] = {
      {"started here", false, L"app://loadgame:%E7%8E%A9%E5%AE%B6%E4%B8%80|http://g.example/one",
       L"http://g.example/one", L"玩家一"},
      {"handed over", true, L"app://loadgame:%E7%8E%A9%E5%AE%B6%E4%BA%8C|http://g.example/two",
       L"http://g.example/two", L"玩家二"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    CloseAllTabs();
    if (!forms->Main->Visible()) forms->Main->Show();
    if (!login->Visible()) login->Show();
    FromHandle = -1;
    if (c.handOver) {
      forms->Browser->Hide();
      forms->Browser->TrayIcon.Remove();
      FromHandle = static_cast<int32_t>(reinterpret_cast<intptr_t>(forms->Browser->Handle()));
    }
    {
      ScopedScriptedWebEngines refusing(E_FAIL);
      EXPECT_TRUE(Command(c.command));
    }
    ASSERT_EQ(Tabs().GetCount(), 1);
    TScriptedWebEngine* game = TScriptedWebEngine::Of(Tab(0));
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(game->navigations, std::vector<std::wstring>{c.game});
    EXPECT_EQ(game->readyState, 0) << "the navigation was not refused";
    EXPECT_TRUE(Tab(0)->LockCaption);
    EXPECT_EQ(Tab(0)->Title, c.caption);
    game->RaiseTitleChange(L"无法显示此页");
    EXPECT_EQ(Tab(0)->Title, c.caption);
    EXPECT_TRUE(forms->Browser->Visible());
    EXPECT_FALSE(forms->Main->Visible());
    {
      TMessageBoxAnswerer answer(L"系统提示", IDCANCEL);
      Tabs().CloseTab(0);
      EXPECT_EQ(answer.Seen().text, std::wstring(L"确定要退出账号：") + c.caption + L"  ？");
    }
    EXPECT_EQ(Tabs().GetCount(), 1);
  }
}

TEST_F(FrmLoginGameStart, ExitGameHidesTheOverlayAndClosesTheStartWindow) {
  EXPECT_TRUE(Command(L"app://exitgame/"));
  EXPECT_FALSE(login->Visible());
  EXPECT_FALSE(forms->Main->Visible());
}

}  // namespace
