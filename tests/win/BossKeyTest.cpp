// The boss key Ctrl+Alt+B: the game window holds it system-wide; the hot-key message (posted, as
// any program could) hides every window of the launcher and its notification icon and silences
// the game (a stand-in mixer), and brings everything back as it was; messages with other keys do
// nothing. Between processes: a launcher holds the key while it runs, and one that finds the key
// taken runs on and still answers the message.
#include <gtest/gtest.h>

#include <windows.h>

#include "core/Config.h"
#include "core/HandOver.h"
#include "platform/HotKey.h"
#include "tests/win/FakeMixer.h"
#include "tests/win/FakeShell.h"
#include "tests/win/GameWindowTestSupport.h"
#include "tests/win/PlayingLauncher.h"
#include "tests/win/TestSupport.h"

#include <vector>

using namespace gamewindow;
using namespace testsupport;

namespace {

LPARAM Keys(UINT modifiers, UINT key) { return MAKELPARAM(modifiers, key); }
const LPARAM kBossKey = Keys(MOD_CONTROL | MOD_ALT, 'B');

// Posts a hot-key message to `hwnd` and lets this thread's loop take it.
void PostHotKey(HWND hwnd, LPARAM keys) {
  PostMessageW(hwnd, WM_HOTKEY, TBossKey::kHotKeyId, keys);
  Pump(20);
}

BOOL CALLBACK CountVisible(HWND hwnd, LPARAM count) {
  if (IsWindowVisible(hwnd)) ++*reinterpret_cast<int*>(count);
  return TRUE;
}

// Visible top-level windows of this thread.
int VisibleWindowsHere() {
  int count = 0;
  EnumThreadWindows(GetCurrentThreadId(), CountVisible, reinterpret_cast<LPARAM>(&count));
  return count;
}

// A plain hidden window of this thread to hold hot keys for the tests.
struct TKeyHolder {
  TKeyHolder() { hwnd = CreateWindowW(L"STATIC", L"", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr); }
  ~TKeyHolder() {
    key.Unregister();
    DestroyWindow(hwnd);
  }
  bool Take() { return key.Register(hwnd, 1, TBossKey::kModifiers, TBossKey::kKey); }
  HWND hwnd = nullptr;
  THotKey key;
};

}  // namespace

TEST(HotKey, MatchesExactlyTheModifiersAndTheKeyItCarries) {
  struct {
    UINT modifiers, key;
    bool matches;
  } cases[] = {{MOD_CONTROL | MOD_ALT, 'B', true},
               {MOD_CONTROL | MOD_ALT | 0x4000 /* MOD_NOREPEAT */, 'B', true},
               {MOD_CONTROL, 'B', false},
               {MOD_ALT, 'B', false},
               {MOD_CONTROL | MOD_ALT | MOD_SHIFT, 'B', false},
               {MOD_CONTROL | MOD_ALT | MOD_WIN, 'B', false},
               {MOD_CONTROL | MOD_ALT, 'C', false},
               {MOD_CONTROL | MOD_ALT, 'b', false},
               {0, 0, false}};
  for (const auto& c : cases)
    EXPECT_EQ(THotKey::Matches(Keys(c.modifiers, c.key), MOD_CONTROL | MOD_ALT, 'B'), c.matches)
        << c.modifiers << " " << c.key;
}

TEST_F(GameWindowTest, BossKeyIsHeldByTheGameWindowAndOtherKeysDoNothing) {
  EXPECT_TRUE(FFrmBrowser->BossKey.Registered());
  TKeyHolder other;
  EXPECT_FALSE(other.Take()) << "the keys should be the game window's";
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_HOTKEY_ALREADY_REGISTERED));

  ScopedFakeMixer mixer;
  const LPARAM others[] = {Keys(MOD_CONTROL, 'B'), Keys(MOD_ALT, 'B'),
                           Keys(MOD_CONTROL | MOD_ALT | MOD_SHIFT, 'B'),
                           Keys(MOD_CONTROL | MOD_ALT, 'C'), Keys(0, 0)};
  for (LPARAM keys : others) {
    PostHotKey(hwnd(), keys);
    EXPECT_TRUE(FFrmBrowser->Visible()) << std::hex << keys;
    EXPECT_FALSE(FFrmBrowser->BossKey.Hidden());
  }
  EXPECT_FALSE(mixer->muted);
  EXPECT_EQ(mixer->writes, 0);
}

TEST_F(GameWindowTest, BossKeyHidesEveryWindowAndBringsThemBackAsTheyWere) {
  ScopedFakeMixer mixer;
  AddTab(L"http://game.example/1", L"玩家一");
  AddTab(L"http://game.example/2", L"玩家二");
  FFrmBrowser->TabSet->ActivateTab(0);
  FFrmDeleteCache->Show();
  ASSERT_EQ(FFrmBrowser->WindowState(), TWindowState::wsMaximized);
  RECT before = {};
  GetWindowRect(hwnd(), &before);
  ASSERT_GE(VisibleWindowsHere(), 2);

  PostHotKey(hwnd(), kBossKey);
  EXPECT_TRUE(FFrmBrowser->BossKey.Hidden());
  EXPECT_EQ(VisibleWindowsHere(), 0);
  EXPECT_TRUE(mixer->muted);

  PostHotKey(hwnd(), kBossKey);
  EXPECT_FALSE(FFrmBrowser->BossKey.Hidden());
  EXPECT_TRUE(FFrmBrowser->Visible());
  EXPECT_TRUE(FFrmDeleteCache->Visible());
  EXPECT_EQ(FFrmBrowser->WindowState(), TWindowState::wsMaximized);
  RECT after = {};
  GetWindowRect(hwnd(), &after);
  EXPECT_TRUE(EqualRect(&before, &after));
  EXPECT_EQ(FFrmBrowser->TabSet->GetActiveIndex(), 0);
  EXPECT_EQ(FFrmBrowser->TabSet->GetCount(), 2);
  EXPECT_FALSE(mixer->muted);
  FFrmDeleteCache->Hide();

  // In full screen with the game muted by the player: full screen, its bar and the mute stay.
  mixer->muted = true;
  FFrmBrowser->TabSet->ActivateTab(1);
  FFrmBrowser->SetFullScreen(true);
  ASSERT_TRUE(FFrmFullScreen->Visible());
  PostHotKey(hwnd(), kBossKey);
  EXPECT_FALSE(FFrmFullScreen->Visible());
  EXPECT_FALSE(FFrmBrowser->Visible());
  mixer->muted = false;  // someone else turned the sound on meanwhile
  PostHotKey(hwnd(), kBossKey);
  EXPECT_TRUE(IsFullScreen);
  EXPECT_TRUE(FFrmFullScreen->Visible());
  EXPECT_TRUE(FFrmBrowser->Visible());
  EXPECT_EQ(FFrmBrowser->Left(), 0);
  EXPECT_EQ(FFrmBrowser->Width(), GetSystemMetrics(SM_CXSCREEN));
  EXPECT_EQ(FFrmBrowser->TabSet->GetActiveIndex(), 1);
  EXPECT_TRUE(mixer->muted) << "the sound as it was before the key";
  FFrmBrowser->SetFullScreen(false);
  EXPECT_EQ(FFrmBrowser->WindowState(), TWindowState::wsMaximized);
  EXPECT_EQ(mixer->opens, mixer->closes);
}

TEST_F(GameWindowTest, BossKeyHidesTheNotificationIconAndGivesItBackWithTheWindowStillInIt) {
  ScopedFakeMixer mixer;
  FFrmBrowser->HideToTray();
  ASSERT_TRUE(FFrmBrowser->TrayIcon.Present());
  ASSERT_TRUE(mixer->muted);

  PostHotKey(hwnd(), kBossKey);
  EXPECT_FALSE(FFrmBrowser->TrayIcon.Present());
  EXPECT_TRUE(mixer->muted);
  // An Explorer restart meanwhile does not bring the icon back.
  SendMessageW(hwnd(), TTrayIcon::TaskbarCreatedMessage(), 0, 0);
  EXPECT_FALSE(FFrmBrowser->TrayIcon.Present());

  PostHotKey(hwnd(), kBossKey);
  EXPECT_TRUE(FFrmBrowser->TrayIcon.Present());
  EXPECT_FALSE(FFrmBrowser->Visible()) << "it was in the notification area";
  EXPECT_TRUE(mixer->muted) << "still hidden in the notification area";
  // Restoring from the icon gives the sound from before the first hiding.
  SendMessageW(hwnd(), TFFrmBrowser::WM_NOTIFYICON, 0, WM_LBUTTONDOWN);
  EXPECT_TRUE(FFrmBrowser->Visible());
  EXPECT_FALSE(mixer->muted);
}

// Hidden in the notification area, hidden again by the boss key, and the shell refuses the icon
// when the key brings everything back: the game window comes back instead, with its sound.
TEST_F(GameWindowTest, BossKeyThatCannotGiveTheIconBackBringsTheGameWindowBack) {
  ScopedFakeMixer mixer;
  ScopedFakeShell shell;
  FFrmBrowser->HideToTray();
  ASSERT_TRUE(FFrmBrowser->TrayIcon.Present());
  PostHotKey(hwnd(), kBossKey);
  ASSERT_TRUE(FFrmBrowser->BossKey.Hidden());
  shell->refusals = 2;
  PostHotKey(hwnd(), kBossKey);
  EXPECT_FALSE(FFrmBrowser->TrayIcon.Present());
  EXPECT_TRUE(FFrmBrowser->Visible()) << "no icon to come back by";
  EXPECT_FALSE(mixer->muted);
}

// A second account handed over while the boss key hides the launcher (the game window itself was
// hidden without an icon, the start window showing) stays hidden with everything else.
TEST_F(GameWindowTest, AHandOverWhileTheBossKeyHidesEverythingShowsNothing) {
  ScopedFakeMixer mixer;
  FFrmBrowser->Hide();
  HWND other = CreateWindowExW(0, L"STATIC", L"start window stand-in", WS_POPUP | WS_VISIBLE, 0, 0,
                               50, 50, nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(other, nullptr);
  PostHotKey(hwnd(), kBossKey);
  ASSERT_TRUE(FFrmBrowser->BossKey.Hidden());
  const int tabs = FFrmBrowser->TabSet->GetCount();
  std::wstring text;
  ASSERT_TRUE(BuildHandOverText(L"玩家二", L"http://game.example/b", GetTickCount(), text));
  COPYDATASTRUCT data = {kHandOverMark, static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t)),
                         const_cast<wchar_t*>(text.c_str())};
  EXPECT_EQ(SendMessageW(hwnd(), WM_COPYDATA, kHandOverMark, reinterpret_cast<LPARAM>(&data)), 1);
  EXPECT_EQ(FFrmBrowser->TabSet->GetCount(), tabs + 1);
  EXPECT_FALSE(FFrmBrowser->Visible());
  EXPECT_FALSE(IsWindowVisible(other));
  PostHotKey(hwnd(), kBossKey);
  EXPECT_TRUE(IsWindowVisible(other));
  DestroyWindow(other);
}

TEST_F(GameWindowTest, BossKeyCanBeUsedWhileTheMixerCannotBeRead) {
  ScopedFakeMixer mixer;
  mixer->failAt = TFakeMixer::kGetDetails;
  PostHotKey(hwnd(), kBossKey);
  EXPECT_FALSE(FFrmBrowser->Visible());
  EXPECT_EQ(mixer->writes, 0) << "a state that cannot be read is not changed blindly";
  PostHotKey(hwnd(), kBossKey);
  EXPECT_TRUE(FFrmBrowser->Visible());
  EXPECT_EQ(mixer->writes, 0);
}

// ---- Between processes ---------------------------------------------------------------------------

TEST(BossKeyProcess, ALauncherHoldsTheKeyWhileItRunsAndAnswersItFromAnotherProcess) {
  {
    TKeyHolder probe;
    if (!probe.Take()) GTEST_SKIP() << "a game window of this test program holds the keys";
  }
  TPlayingLauncher launcher;
  HWND game = launcher.GameWindow();
  ASSERT_NE(game, nullptr);
  {
    TKeyHolder probe;
    EXPECT_FALSE(probe.Take()) << "the running launcher should hold Ctrl+Alt+B";
  }
  ASSERT_TRUE(IsMaximized(game));
  PostMessageW(game, WM_HOTKEY, TBossKey::kHotKeyId, kBossKey);
  TStopwatch watch;
  while (launcher.VisibleWindows() > 0 && watch.Ms() < 10000) WaitHandlingSent(50);
  EXPECT_EQ(launcher.VisibleWindows(), 0);
  PostMessageW(game, WM_HOTKEY, TBossKey::kHotKeyId, kBossKey);
  watch = TStopwatch();
  while (!IsWindowVisible(game) && watch.Ms() < 10000) WaitHandlingSent(50);
  EXPECT_TRUE(IsWindowVisible(game));
  EXPECT_TRUE(IsMaximized(game));
  EXPECT_TRUE(launcher.Quit());
  // Gone with it.
  TKeyHolder probe;
  EXPECT_TRUE(probe.Take());
}

TEST(BossKeyProcess, ALauncherThatFindsTheKeyTakenRunsOnAndStillAnswersThePostedKey) {
  // This program holds the keys (its own game window may hold them already: taken either way).
  TKeyHolder holder;
  ASSERT_TRUE(holder.Take() || GetLastError() == ERROR_HOTKEY_ALREADY_REGISTERED);
  TPlayingLauncher launcher;
  HWND game = launcher.GameWindow();
  ASSERT_NE(game, nullptr) << "the launcher did not get to its game window";
  WaitHandlingSent(500);
  EXPECT_TRUE(launcher.process.Running());
  PostMessageW(game, WM_HOTKEY, TBossKey::kHotKeyId, kBossKey);
  TStopwatch watch;
  while (IsWindowVisible(game) && watch.Ms() < 10000) WaitHandlingSent(50);
  EXPECT_FALSE(IsWindowVisible(game));
  PostMessageW(game, WM_HOTKEY, TBossKey::kHotKeyId, kBossKey);
  watch = TStopwatch();
  while (!IsWindowVisible(game) && watch.Ms() < 10000) WaitHandlingSent(50);
  EXPECT_TRUE(IsWindowVisible(game));
  EXPECT_TRUE(launcher.Quit());
}
