// The game window's commands as a real window in this process: shortcuts sent as real key
// messages, full-screen mode with its saved state and bounds, the notification icon seen from the
// shell, hiding and restoring with the game sound muted meanwhile (a stand-in mixer), the tools
// menu, the add-account dialog's place, and the tab-set listeners with the account question.
#include <gtest/gtest.h>

#include <windows.h>
#include <shellapi.h>

#include "core/Config.h"
#include "core/Geometry.h"
#include "platform/Application.h"
#include "tests/win/FakeMixer.h"
#include "tests/win/FakeShell.h"
#include "tests/win/GameWindowTestSupport.h"
#include "tests/win/UITestHost.h"
#include "ui/stdUIGraphics.h"
#include "ui/stdUISkin.h"

#include <functional>
#include <string>
#include <vector>

using namespace gamewindow;

namespace {

// The shell knows an icon of (hwnd, id): changing it succeeds only for an icon it holds.
bool ShellHasIcon(HWND hwnd, UINT id) {
  NOTIFYICONDATAW data = {};
  data.cbSize = sizeof(data);
  data.hWnd = hwnd;
  data.uID = id;
  data.uFlags = NIF_TIP;
  lstrcpyW(data.szTip, L"点击打开KelmoOrvane登陆器");
  return Shell_NotifyIconW(NIM_MODIFY, &data) != FALSE;
}

// What Explorer's restart does to an icon: it is gone from the shell.
void ShellDropIcon(HWND hwnd, UINT id) {
  NOTIFYICONDATAW data = {};
  data.cbSize = sizeof(data);
  data.hWnd = hwnd;
  data.uID = id;
  Shell_NotifyIconW(NIM_DELETE, &data);
}

// Posts a key-down to `target` and lets the message loop take it, as typed keys arrive.
void PressKey(HWND target, WPARAM key) {
  PostMessageW(target, key == VK_F10 ? WM_SYSKEYDOWN : WM_KEYDOWN, key, 1);
  Pump(10);
}

// Holds a modifier key down in this thread's keyboard state for the scope's life.
class ScopedKeyDown {
 public:
  explicit ScopedKeyDown(int key) : key_(key) {
    GetKeyboardState(saved_);
    BYTE state[256];
    memcpy(state, saved_, sizeof(state));
    state[key] |= 0x80;
    SetKeyboardState(state);
  }
  ~ScopedKeyDown() { SetKeyboardState(saved_); }

 private:
  int key_;
  BYTE saved_[256] = {};
};

// Closes the open popup menu (Escape) from a thread timer while it runs its own loop, noting
// where it showed and whether the tools item looked pressed meanwhile.
struct TMenuWatch {
  static TMenuWatch*& Current() {
    static TMenuWatch* current = nullptr;
    return current;
  }
  RECT menuRect = {};
  bool seen = false;
  bool toolPushed = false;
  static VOID CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD) {
    HWND menu = FindWindowW(L"#32768", nullptr);
    TMenuWatch* w = Current();
    if (!w || !menu || !IsWindowVisible(menu) || w->seen) return;
    w->seen = true;
    GetWindowRect(menu, &w->menuRect);
    w->toolPushed = FFrmBrowser->ToolBar1->Item(4).Pushed;
    PostMessageW(TPopupMenu::OwnerWindow(), WM_KEYDOWN, VK_ESCAPE, 0);
  }
  TMenuWatch() {
    Current() = this;
    timer_ = SetTimer(nullptr, 0, 40, Tick);
  }
  ~TMenuWatch() {
    KillTimer(nullptr, timer_);
    Current() = nullptr;
  }
  UINT_PTR timer_;
};

// While the next "系统提示" box of this thread is up, runs `change` once from inside the box's own
// message loop (a thread timer, as page scripts run meanwhile), then answers the box with
// `answer` and records its text.
struct TInsideQuestion {
  static TInsideQuestion*& Current() {
    static TInsideQuestion* current = nullptr;
    return current;
  }
  std::function<void()> change;
  int answer;
  std::vector<std::wstring> texts;
  bool busy = false;
  static VOID CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD) {
    TInsideQuestion* w = Current();
    HWND box = FindWindowW(L"#32770", L"系统提示");
    if (!w || w->busy || !box || GetWindowThreadProcessId(box, nullptr) != GetCurrentThreadId())
      return;
    w->busy = true;  // the change lets messages run: no second tick meanwhile
    if (w->change) {
      std::function<void()> change = std::move(w->change);
      w->change = nullptr;
      change();
    }
    wchar_t text[512] = {};
    GetDlgItemTextW(box, 0xFFFF, text, 512);
    w->texts.push_back(text);
    PostMessageW(box, WM_COMMAND, MAKEWPARAM(w->answer, BN_CLICKED), 0);
    KillTimer(nullptr, w->timer_);
  }
  TInsideQuestion(std::function<void()> changeInside, int answerWith)
      : change(std::move(changeInside)), answer(answerWith) {
    Current() = this;
    timer_ = SetTimer(nullptr, 0, 30, Tick);
  }
  ~TInsideQuestion() {
    KillTimer(nullptr, timer_);
    Current() = nullptr;
  }
  UINT_PTR timer_;
};

bool ItemShowsSkin(int index, const wchar_t* skinName) {
  TGPImage skin;
  LoadSkinImage(skinName, RT_RCDATA, skin);
  TGPImage icon = FFrmBrowser->ToolBar1->Item(index).Icon;
  if (!skin || !icon) return false;
  const TRect all{0, 0, static_cast<int32_t>(skin->GetWidth()),
                  static_cast<int32_t>(skin->GetHeight())};
  return PixelsOf(skin.get(), all) == PixelsOf(icon.get(), all);
}

// Window client point of the centre of a tab's rectangle (or its close button).
POINT TabPoint(int index, bool closeButton = false) {
  TStdEmBrowser* page = FFrmBrowser->TabSet->GetPage(index);
  const TSizeRect r = closeButton ? page->CloseRect : page->TabRect;
  TRect surface = FFrmBrowser->BrowserGraphics->GetRect();
  return POINT{1 + surface.Left + r.X + r.Width / 2, 1 + surface.Top + r.Y + r.Height / 2};
}

}  // namespace

TEST_F(GameWindowTest, ShortcutsAsRealKeyMessagesRefreshHideAndToggleFullScreen) {
  AddTab(L"http://game.example/");
  TScriptedWebEngine* engine = Engine(0);
  HWND page = FFrmBrowser->TabSet->GetPage(0)->Handle();
  // F5 reloads the active page, also when typed into the page.
  PressKey(hwnd(), VK_F5);
  PressKey(page, VK_F5);
  EXPECT_EQ(engine->refreshes, 2);
  {
    ScopedKeyDown ctrl(VK_CONTROL);
    PressKey(hwnd(), VK_F5);
  }
  EXPECT_EQ(engine->refreshes, 2) << "Ctrl+F5 is not the shortcut";

  // F11 toggles full-screen mode while the window is visible.
  PressKey(hwnd(), VK_F11);
  EXPECT_TRUE(IsFullScreen);
  EXPECT_TRUE(FFrmFullScreen->Visible());
  PressKey(hwnd(), VK_F11);
  EXPECT_FALSE(IsFullScreen);
  EXPECT_FALSE(FFrmFullScreen->Visible());

  // F10 hides to the notification area; typed again it cannot bring the window back.
  PressKey(hwnd(), VK_F10);
  EXPECT_FALSE(FFrmBrowser->Visible());
  EXPECT_TRUE(FFrmBrowser->TrayIcon.Present());
  PressKey(hwnd(), VK_F10);
  PressKey(hwnd(), VK_F11);
  EXPECT_FALSE(FFrmBrowser->Visible());
  EXPECT_FALSE(IsFullScreen);
}

TEST_F(GameWindowTest, FullScreenReturnsToTheStateAndBoundsItCameFrom) {
  const int sw = GetSystemMetrics(SM_CXSCREEN), sh = GetSystemMetrics(SM_CYSCREEN);
  AddTab(L"http://game.example/");
  // From a normal window.
  MakeNormal(100, 80, 900, 600);
  FFrmBrowser->SetFullScreen(true);
  EXPECT_TRUE(IsFullScreen);
  EXPECT_EQ(FFrmBrowser->Left(), 0);
  EXPECT_EQ(FFrmBrowser->Width(), sw);
  EXPECT_EQ(FFrmBrowser->Height(), sh);
  EXPECT_TRUE(FFrmFullScreen->Visible());
  EXPECT_EQ(FFrmFullScreen->Left(), RoundHalfEven((sw - 338) / 2.0));
  EXPECT_EQ(FFrmFullScreen->Top(), 0);
  FFrmBrowser->SetFullScreen(false);
  EXPECT_FALSE(IsFullScreen);
  EXPECT_FALSE(FFrmFullScreen->Visible());
  EXPECT_EQ(FFrmBrowser->WindowState(), TWindowState::wsNormal);
  EXPECT_EQ(FFrmBrowser->Left(), 100);
  EXPECT_EQ(FFrmBrowser->Top(), 80);
  EXPECT_EQ(FFrmBrowser->Width(), 900);
  EXPECT_EQ(FFrmBrowser->Height(), 600);

  // From a maximised window, twice F11: maximised again, and a restore gives the old bounds.
  FFrmBrowser->SetWindowState(TWindowState::wsMaximized);
  Pump(5);
  const int maxW = FFrmBrowser->Width(), maxH = FFrmBrowser->Height();
  PressKey(hwnd(), VK_F11);
  EXPECT_EQ(FFrmBrowser->Width(), sw);
  PressKey(hwnd(), VK_F11);
  EXPECT_EQ(FFrmBrowser->WindowState(), TWindowState::wsMaximized);
  EXPECT_EQ(FFrmBrowser->Width(), maxW);
  EXPECT_EQ(FFrmBrowser->Height(), maxH);
  FFrmBrowser->SetWindowState(TWindowState::wsNormal);
  EXPECT_EQ(FFrmBrowser->Left(), 100);
  EXPECT_EQ(FFrmBrowser->Width(), 900);

  // Left through the bar's link: IsFullScreen is cleared, so the next F11 enters again.
  PressKey(hwnd(), VK_F11);
  ASSERT_TRUE(IsFullScreen);
  SendMessageW(FFrmFullScreen->Handle(), WM_LBUTTONUP, 0, MAKELPARAM(186, 25));
  EXPECT_FALSE(IsFullScreen);
  EXPECT_FALSE(FFrmFullScreen->Visible());
  EXPECT_EQ(FFrmBrowser->Width(), 900);
  PressKey(hwnd(), VK_F11);
  EXPECT_TRUE(IsFullScreen);
  FFrmBrowser->SetFullScreen(false);
}

TEST_F(GameWindowTest, TrayIconIsAddedOnHideRemovedOnRestoreAndReaddedAfterExplorerRestarts) {
  ScopedFakeMixer mixer;
  if (ShellHasIcon(hwnd(), 0)) FAIL() << "an icon is left from before";
  FFrmBrowser->HideToTray();
  const bool shellAnswers = ShellHasIcon(hwnd(), 0);
  if (!shellAnswers) GTEST_SKIP() << "this system has no notification area to ask";
  EXPECT_FALSE(FFrmBrowser->Visible());
  // Explorer restarted: it lost the icon and announces itself; the hidden window adds it again.
  ShellDropIcon(hwnd(), 0);
  ASSERT_FALSE(ShellHasIcon(hwnd(), 0));
  SendMessageW(hwnd(), TTrayIcon::TaskbarCreatedMessage(), 0, 0);
  EXPECT_TRUE(ShellHasIcon(hwnd(), 0));
  // A click on the icon restores the window and removes the icon.
  SendMessageW(hwnd(), TFFrmBrowser::WM_NOTIFYICON, 0, WM_LBUTTONDOWN);
  EXPECT_TRUE(FFrmBrowser->Visible());
  EXPECT_FALSE(ShellHasIcon(hwnd(), 0));
  // Other mouse actions on the icon do nothing; a restored window does not re-add on restart.
  SendMessageW(hwnd(), TFFrmBrowser::WM_NOTIFYICON, 0, WM_MOUSEMOVE);
  SendMessageW(hwnd(), TTrayIcon::TaskbarCreatedMessage(), 0, 0);
  EXPECT_FALSE(ShellHasIcon(hwnd(), 0));
  EXPECT_TRUE(FFrmBrowser->Visible());

  // Ways out: the session ends, the holder goes, a crash.
  FFrmBrowser->HideToTray();
  SendMessageW(hwnd(), WM_ENDSESSION, TRUE, 0);
  EXPECT_FALSE(ShellHasIcon(hwnd(), 0));
  {
    TTrayIcon icon;
    icon.Owner = hwnd();
    icon.Id = 7;
    icon.Tip = L"t";
    EXPECT_TRUE(icon.Add());
    EXPECT_TRUE(ShellHasIcon(hwnd(), 7));
  }
  EXPECT_FALSE(ShellHasIcon(hwnd(), 7));
  TTrayIcon crash;
  crash.Owner = hwnd();
  crash.Id = 8;
  crash.Add();
  TTrayIcon::RemoveAll();  // what the crash and terminate hooks run
  EXPECT_FALSE(ShellHasIcon(hwnd(), 8));
  EXPECT_FALSE(crash.Present());
  FFrmBrowser->RestoreFromTray();
}

// A shell that refuses the icon: one more try, and when that fails too the window is not hidden
// with no way back but minimised, its sound untouched, and no icon is claimed or left behind.
TEST_F(GameWindowTest, ARefusedTrayIconIsTriedOnceMoreAndNeverLeavesTheWindowLost) {
  struct TCase {
    const char* name;
    int refusals;
    bool hidden;
    std::vector<DWORD> calls;
  };
  const TCase cases[] = {
      {"accepted at once", 0, true, {NIM_ADD}},
      {"accepted on the second try", 1, true, {NIM_ADD, NIM_DELETE, NIM_ADD}},
      {"refused twice", 2, false, {NIM_ADD, NIM_DELETE, NIM_ADD, NIM_DELETE}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    ScopedFakeMixer mixer;
    ScopedFakeShell shell;
    shell->refusals = c.refusals;
    FFrmBrowser->OnPmNotifyClick(FFrmBrowser->N2);
    EXPECT_EQ(shell->calls, c.calls);
    EXPECT_EQ(FFrmBrowser->Visible(), !c.hidden);
    EXPECT_EQ(FFrmBrowser->TrayIcon.Present(), c.hidden);
    EXPECT_EQ(shell->holds, c.hidden);
    EXPECT_EQ(mixer->muted, c.hidden);
    if (!c.hidden) {
      EXPECT_TRUE(IsIconic(hwnd())) << "minimised instead: its taskbar button brings it back";
      FFrmBrowser->SetWindowState(TWindowState::wsMaximized);
      continue;
    }
    FFrmBrowser->RestoreFromTray();
    EXPECT_FALSE(shell->holds);
    EXPECT_FALSE(mixer->muted);
  }
  // In full screen a refused icon takes the full-screen bar away too (it floats above all).
  {
    ScopedFakeMixer mixer;
    ScopedFakeShell shell;
    FFrmBrowser->SetFullScreen(true);
    ASSERT_TRUE(FFrmFullScreen->Visible());
    shell->refusals = 2;
    FFrmBrowser->HideToTray();
    EXPECT_TRUE(IsIconic(hwnd()));
    EXPECT_FALSE(FFrmFullScreen->Visible());
    FFrmBrowser->SetFullScreen(false);
    FFrmBrowser->SetWindowState(TWindowState::wsMaximized);
  }
  // The shell restarts while the game is hidden and refuses the icon then: the window comes back.
  ScopedFakeMixer mixer;
  ScopedFakeShell shell;
  FFrmBrowser->HideToTray();
  ASSERT_FALSE(FFrmBrowser->Visible());
  shell->holds = false;  // the new shell knows nothing of the icon
  shell->refusals = 2;
  SendMessageW(hwnd(), TTrayIcon::TaskbarCreatedMessage(), 0, 0);
  EXPECT_TRUE(FFrmBrowser->Visible());
  EXPECT_FALSE(FFrmBrowser->TrayIcon.Present());
  EXPECT_FALSE(shell->holds);
  EXPECT_FALSE(mixer->muted);
  // One refusal only: the icon is back and the game stays hidden.
  FFrmBrowser->HideToTray();
  shell->holds = false;
  shell->refusals = 1;
  SendMessageW(hwnd(), TTrayIcon::TaskbarCreatedMessage(), 0, 0);
  EXPECT_FALSE(FFrmBrowser->Visible());
  EXPECT_TRUE(FFrmBrowser->TrayIcon.Present());
  EXPECT_TRUE(shell->holds);
  FFrmBrowser->RestoreFromTray();
}

TEST_F(GameWindowTest, HidingMutesTheGameAndRestoringPutsTheEarlierStateBack) {
  ScopedFakeMixer mixer;
  // Sound on: muted while hidden, on again after.
  FFrmBrowser->HideToTray();
  EXPECT_TRUE(mixer->muted);
  FFrmBrowser->RestoreFromTray();
  EXPECT_FALSE(mixer->muted);
  // Muted before: stays muted, also when someone unmuted it while hidden.
  mixer->muted = true;
  FFrmBrowser->HideToTray();
  mixer->muted = false;
  FFrmBrowser->RestoreFromTray();
  EXPECT_TRUE(mixer->muted);
  // The state cannot be read: nothing is changed on either side.
  mixer->muted = false;
  mixer->failAt = TFakeMixer::kGetDetails;
  FFrmBrowser->HideToTray();
  mixer->failAt = TFakeMixer::kNone;
  EXPECT_FALSE(mixer->muted);
  mixer->muted = true;  // changed meanwhile by someone else: left so
  FFrmBrowser->RestoreFromTray();
  EXPECT_TRUE(mixer->muted);
  EXPECT_EQ(mixer->opens, mixer->closes);
  EXPECT_TRUE(FFrmBrowser->Visible());
}

TEST_F(GameWindowTest, SoundItemTogglesTheMuteAndShowsItsState) {
  TstdUIToolbar* tb = FFrmBrowser->ToolBar1.get();
  {
    ScopedFakeMixer mixer;
    FFrmBrowser->ToolBarItemClick(tb, 2);
    EXPECT_TRUE(mixer->muted);
    EXPECT_TRUE(ItemShowsSkin(2, L"tb_voiceclose"));
    // Muted, hidden and restored: still muted, the item still says so.
    FFrmBrowser->HideToTray();
    FFrmBrowser->RestoreFromTray();
    EXPECT_TRUE(mixer->muted);
    EXPECT_TRUE(ItemShowsSkin(2, L"tb_voiceclose"));
    FFrmBrowser->ToolBarItemClick(tb, 2);
    EXPECT_FALSE(mixer->muted);
    EXPECT_TRUE(ItemShowsSkin(2, L"tb_voiceopen"));
    // A state that cannot be read is not toggled blindly.
    mixer->failAt = TFakeMixer::kGetDetails;
    FFrmBrowser->ToolBarItemClick(tb, 2);
    EXPECT_EQ(mixer->writes, 2);
  }
  // No audio device (the real system here): the same icon again, nothing changed.
  FFrmBrowser->ToolBarItemClick(tb, 2);
  EXPECT_TRUE(ItemShowsSkin(2, L"tb_voiceopen"));
}

TEST_F(GameWindowTest, MenusShowAtTheirPlacesAndTheToolsItemLooksPressedMeanwhile) {
  TstdUIToolbar* tb = FFrmBrowser->ToolBar1.get();
  {
    TMenuWatch watch;
    FFrmBrowser->ToolBarDropDownClick(tb, 4);
    ASSERT_TRUE(watch.seen);
    const TRect item = tb->GetItemScreenRect(4);
    EXPECT_EQ(watch.menuRect.left, item.Left);
    EXPECT_EQ(watch.menuRect.top, item.Bottom);
    EXPECT_TRUE(watch.toolPushed);
  }
  EXPECT_FALSE(tb->Item(4).Pushed);
  {
    // Only the tools item drops the menu down.
    TMenuWatch watch;
    FFrmBrowser->ToolBarDropDownClick(tb, 0);
    EXPECT_FALSE(watch.seen);
  }
  {
    // Right button on the notification icon: the menu at the cursor.
    SetCursorPos(300, 200);
    TMenuWatch watch;
    SendMessageW(hwnd(), TFFrmBrowser::WM_NOTIFYICON, 0, WM_RBUTTONDOWN);
    ASSERT_TRUE(watch.seen);
    EXPECT_EQ(watch.menuRect.left, 300);
    EXPECT_EQ(watch.menuRect.top, 200);
  }
}

TEST_F(GameWindowTest, MenuCommandsRefreshHideRestoreCleanAndExitAfterRestoring) {
  ScopedFakeMixer mixer;
  FFrmBrowser->OnPmNotifyClick(FFrmBrowser->N1);  // no tab: nothing
  AddTab(L"http://game.example/");
  FFrmBrowser->OnPmNotifyClick(FFrmBrowser->N1);
  EXPECT_EQ(Engine(0)->refreshes, 1);
  FFrmBrowser->OnPmNotifyClick(FFrmBrowser->N2);
  EXPECT_FALSE(FFrmBrowser->Visible());
  EXPECT_TRUE(FFrmBrowser->TrayIcon.Present());
  FFrmBrowser->OnPmNotifyClick(FFrmBrowser->N2);
  EXPECT_TRUE(FFrmBrowser->Visible());
  EXPECT_FALSE(FFrmBrowser->TrayIcon.Present());
  {
    // The cleaner runs to its end over the test prefix's cache and reports once in a box.
    TQuestionAnswerer ok(IDOK);
    FFrmBrowser->OnPmNotifyClick(FFrmBrowser->N3);
    EXPECT_EQ(ok.Questions().size(), 1u);
  }
  EXPECT_FALSE(FFrmDeleteCache->Visible());
  // Exit from the hidden window: restored first, then asked; Cancel leaves it visible.
  FFrmBrowser->HideToTray();
  {
    TQuestionAnswerer cancel(IDCANCEL);
    FFrmBrowser->N7->Click();
    auto q = cancel.Questions();
    ASSERT_EQ(q.size(), 1u);
    EXPECT_EQ(q[0].text, L"窗口即将关闭，确定要退出吗？");
  }
  EXPECT_TRUE(FFrmBrowser->Visible());
  EXPECT_FALSE(FFrmBrowser->TrayIcon.Present());
  EXPECT_FALSE(mixer->muted);
}

TEST_F(GameWindowTest, AddAccountDialogHangsFromTheBottomRightOfItsItem) {
  MakeNormal(60, 40, 1000, 700);
  TstdUIToolbar* tb = FFrmBrowser->ToolBar1.get();
  FFrmBrowser->ToolBarItemClick(tb, 0);
  const TRect item = tb->GetItemScreenRect(0);
  EXPECT_TRUE(FFrmAddAccount->Visible());
  EXPECT_EQ(FFrmAddAccount->Left() + FFrmAddAccount->Width(), item.Right);
  EXPECT_EQ(FFrmAddAccount->Top(), item.Bottom);
  FFrmAddAccount->Hide();
}

TEST_F(GameWindowTest, TabListenersActivateOnPressCloseAndKeepAccountCaptions) {
  AddTab(L"http://game.example/1", L"账号一");
  AddTab(L"http://game.example/2");
  AddTab(L"http://game.example/3");
  TstdBrowser& tabs = *FFrmBrowser->TabSet;
  ASSERT_EQ(tabs.GetActiveIndex(), 2);
  // A press activates (before any release).
  POINT p = TabPoint(0);
  SendMessageW(hwnd(), WM_MOUSEMOVE, 0, MAKELPARAM(p.x, p.y));
  SendMessageW(hwnd(), WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(p.x, p.y));
  EXPECT_EQ(tabs.GetActiveIndex(), 0);
  SendMessageW(hwnd(), WM_RBUTTONUP, 0, MAKELPARAM(p.x, p.y));

  // Titles: pages' titles show, except "about:blank" and on an account's tab.
  Engine(1)->RaiseTitleChange(L"活动页面");
  EXPECT_EQ(tabs.GetPage(1)->Title, L"活动页面");
  Engine(1)->RaiseTitleChange(L"about:blank");
  EXPECT_EQ(tabs.GetPage(1)->Title, L"活动页面");
  Engine(0)->RaiseTitleChange(L"游戏首页");
  EXPECT_EQ(tabs.GetPage(0)->Title, L"账号一");

  // A pop-up tab closes without a question: by its close button, or when the page asks.
  TQuestionAnswerer cancel(IDCANCEL);
  p = TabPoint(2, true);
  SendMessageW(hwnd(), WM_MOUSEMOVE, 0, MAKELPARAM(p.x, p.y));
  SendMessageW(hwnd(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(p.x, p.y));
  SendMessageW(hwnd(), WM_LBUTTONUP, 0, MAKELPARAM(p.x, p.y));
  ASSERT_EQ(tabs.GetCount(), 2);
  Engine(1)->RaiseWindowClosing();
  Pump(10);
  ASSERT_EQ(tabs.GetCount(), 1);
  EXPECT_TRUE(cancel.Questions().empty());

  // The account's tab asks with its caption; Cancel keeps it.
  p = TabPoint(0, true);
  SendMessageW(hwnd(), WM_MOUSEMOVE, 0, MAKELPARAM(p.x, p.y));
  SendMessageW(hwnd(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(p.x, p.y));
  SendMessageW(hwnd(), WM_LBUTTONUP, 0, MAKELPARAM(p.x, p.y));
  auto q = cancel.Questions();
  ASSERT_EQ(q.size(), 1u);
  EXPECT_EQ(q[0].text, L"确定要退出账号：账号一  ？");
  EXPECT_EQ(q[0].owner, hwnd());
  EXPECT_TRUE(q[0].information);
  EXPECT_EQ(tabs.GetCount(), 1);
  EXPECT_TRUE(FFrmBrowser->Visible());
}

// While the account question is up the pages go on: a pop-up closes itself or a new one opens,
// and the tabs move. OK closes the account that was asked about, never the tab that now has its
// old place.
TEST_F(GameWindowTest, TheAccountQuestionClosesTheTabItAskedAboutWhileTheTabsChange) {
  struct TCase {
    const char* name;
    bool popUpFirst;  // tabs: [pop-up,] 账号一, 账号二
    bool askSecond;   // the question is about 账号二 (else 账号一); 账号一 is active
    bool openPopUp;   // inside the question 账号一's page opens a pop-up (else the first closes)
    std::vector<std::wstring> titlesAfter;
  };
  const TCase cases[] = {
      {"a pop-up to its left closes itself", true, false, false, {L"账号二"}},
      {"a new pop-up opens to its left", false, true, true, {L"账号一", L"新建标签"}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    TstdBrowser& tabs = *FFrmBrowser->TabSet;
    if (c.popUpFirst) AddTab(L"http://game.example/pop");
    const int first = AddTab(L"http://game.example/1", L"账号一");
    const int second = AddTab(L"http://game.example/2", L"账号二");
    tabs.ActivateTab(first);  // a pop-up opens right after the active tab
    TScriptedWebEngine* popUp = c.popUpFirst ? Engine(0) : nullptr;
    TScriptedWebEngine* opener = Engine(first);
    const POINT p = TabPoint(c.askSecond ? second : first, true);
    {
      TInsideQuestion inside([&] {
        if (c.openPopUp)
          opener->RaiseNewWindow2();
        else
          popUp->RaiseWindowClosing();
      }, IDOK);
      SendMessageW(hwnd(), WM_MOUSEMOVE, 0, MAKELPARAM(p.x, p.y));
      SendMessageW(hwnd(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(p.x, p.y));
      SendMessageW(hwnd(), WM_LBUTTONUP, 0, MAKELPARAM(p.x, p.y));
      const std::wstring asked = c.askSecond ? L"账号二" : L"账号一";
      ASSERT_EQ(inside.texts, std::vector<std::wstring>{L"确定要退出账号：" + asked + L"  ？"});
      EXPECT_FALSE(inside.change) << "the change did not run inside the question";
    }
    std::vector<std::wstring> titles;
    for (int i = 0; i < tabs.GetCount(); ++i) titles.push_back(tabs.GetPage(i)->Title);
    EXPECT_EQ(titles, c.titlesAfter);
    // Back to no tabs for the next case, without questions.
    for (int i = 0; i < tabs.GetCount(); ++i) tabs.GetPage(i)->LockCaption = false;
    while (tabs.GetCount() > 0) tabs.CloseTab(0);
    FFrmBrowser->Show();
    FFrmMain->Hide();
    FFrmLogin->Hide();
  }
}

TEST_F(GameWindowTest, LastTabClosedHidesTheGameWindowAndShowsTheStartWindowAndLogin) {
  AddTab(L"http://game.example/1", L"账号一");
  AddTab(L"http://game.example/2");
  // Even from full screen: the bar goes too.
  FFrmBrowser->SetFullScreen(true);
  TstdBrowser& tabs = *FFrmBrowser->TabSet;
  tabs.CloseTab(1);
  EXPECT_TRUE(FFrmBrowser->Visible());
  {
    TQuestionAnswerer ok(IDOK);
    tabs.CloseTab(0);
    EXPECT_EQ(ok.Questions().size(), 1u);
  }
  EXPECT_EQ(tabs.GetCount(), 0);
  EXPECT_FALSE(FFrmBrowser->Visible());
  EXPECT_FALSE(FFrmFullScreen->Visible());
  EXPECT_FALSE(IsFullScreen);
  EXPECT_FALSE(FFrmBrowser->TrayIcon.Present());
  EXPECT_TRUE(FFrmMain->Visible());
  EXPECT_TRUE(FFrmLogin->Visible());
}
