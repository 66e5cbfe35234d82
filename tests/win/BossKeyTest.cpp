// The boss key Ctrl+Alt+B: the game window holds it system-wide; the hot-key message (posted, as
// any program could) hides every window of the launcher (message boxes of other threads too) and
// its notification icon and silences the game (a stand-in mixer), and brings back what should show
// by then: not what closed or was hidden meanwhile, but what was shown or handed over meanwhile;
// messages with other keys do nothing. Between processes: a launcher holds the key while it runs,
// one that finds the key taken runs on and still answers the message, one press hides and shows
// every launcher, the key passes to a running launcher when its holder ends, and orders between
// launchers count only from another launcher's game window.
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

#include <atomic>
#include <thread>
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

// A message box of this process by its title, shown or hidden; null when there is none.
HWND FindBox(const wchar_t* title) {
  for (HWND h = FindWindowW(L"#32770", title); h; h = FindWindowExW(nullptr, h, L"#32770", title)) {
    DWORD pid = 0;
    GetWindowThreadProcessId(h, &pid);
    if (pid == GetCurrentProcessId()) return h;
  }
  return nullptr;
}

BOOL CALLBACK TakeBox(HWND hwnd, LPARAM found) {
  DWORD pid = 0;
  GetWindowThreadProcessId(hwnd, &pid);
  wchar_t cls[16] = {};
  GetClassNameW(hwnd, cls, 16);
  if (pid != GetCurrentProcessId() || lstrcmpW(cls, L"#32770") != 0) return TRUE;
  *reinterpret_cast<HWND*>(found) = hwnd;
  return FALSE;
}

// Any message box of this process, shown or hidden; null when there is none.
HWND AnyBox() {
  HWND found = nullptr;
  EnumWindows(TakeBox, reinterpret_cast<LPARAM>(&found));
  return found;
}

// A thread of its own that shows a message box, as the update check does, and ends when it is
// answered. The box is answered at the end of the test if nobody did.
class TBoxThread {
 public:
  explicit TBoxThread(std::wstring title)
      : title_(std::move(title)), thread_([this] {
          MessageBoxW(nullptr, L"notice of another thread", title_.c_str(), MB_OK);
          done_ = true;
        }) {}
  ~TBoxThread() {
    while (!done_) {
      if (HWND box = FindBox(title_.c_str())) PostMessageW(box, WM_COMMAND, IDOK, 0);
      Sleep(20);
    }
    thread_.join();
  }
  // Its box once it exists (up to 5 s), else null.
  HWND Box() const {
    for (int i = 0; i < 250; ++i) {
      if (HWND box = FindBox(title_.c_str())) return box;
      Pump(20);
    }
    return nullptr;
  }
  bool Done() const { return done_; }

 private:
  std::wstring title_;
  std::atomic<bool> done_{false};
  std::thread thread_;
};

// Handles this thread's messages until `done` holds or `ms` pass; true when it held.
template <class F>
bool PumpUntil(F done, DWORD ms = 5000) {
  TStopwatch watch;
  while (!done()) {
    if (watch.Ms() > ms) return false;
    Pump(20);
  }
  return true;
}

// The boss key's message between launchers as the game windows of this program hear it.
LRESULT SendOrder(WPARAM order, LPARAM sender) {
  return SendMessageW(FFrmBrowser->Handle(), TBossKey::PeerMessage(), order, sender);
}

// Presses and releases Ctrl+Alt+B as the player does: the system gives it to whichever window
// holds the keys.
void PressBossKey() {
  const WORD keys[] = {VK_CONTROL, VK_MENU, 'B'};
  INPUT input[6] = {};
  for (int i = 0; i < 3; ++i) {
    input[i].type = INPUT_KEYBOARD;
    input[i].ki.wVk = keys[i];
    input[5 - i].type = INPUT_KEYBOARD;
    input[5 - i].ki.wVk = keys[i];
    input[5 - i].ki.dwFlags = KEYEVENTF_KEYUP;
  }
  SendInput(6, input, sizeof(INPUT));
}

// Waits (handling sent messages) until `done` holds or `ms` pass; true when it held.
template <class F>
bool WaitUntil(F done, DWORD ms = 10000) {
  TStopwatch watch;
  while (!done()) {
    if (watch.Ms() > ms) return false;
    WaitHandlingSent(50);
  }
  return true;
}

// Nobody holds Ctrl+Alt+B right now (tried and let go at once).
bool KeysFree() {
  TKeyHolder probe;
  return probe.Take();
}

HWND WindowOf(const TChildProcess& process, const wchar_t* className) {
  for (const TWindowInfo& w : process.Windows())
    if (w.className == className) return w.handle;
  return nullptr;
}

bool ShowsWindowOf(const TChildProcess& process, const wchar_t* className) {
  for (const TWindowInfo& w : process.Windows())
    if (w.className == className && w.visible) return true;
  return false;
}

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
// hidden without an icon, the start window showing) stays hidden with everything else, and shows
// when the key brings everything back.
TEST_F(GameWindowTest, AHandOverWhileTheBossKeyHidesEverythingShowsNothingUntilTheKeyBringsItBack) {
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
  EXPECT_TRUE(FFrmBrowser->Visible()) << "the game handed over while hidden";
  DestroyWindow(other);

  // With the real start window and its login: the game comes up as for a game started here.
  FFrmBrowser->Hide();
  FFrmMain->Show();
  FFrmLogin->Show();
  PostHotKey(hwnd(), kBossKey);
  ASSERT_TRUE(FFrmBrowser->BossKey.Hidden());
  ASSERT_TRUE(BuildHandOverText(L"玩家三", L"http://game.example/c", GetTickCount(), text));
  data = {kHandOverMark, static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t)),
          const_cast<wchar_t*>(text.c_str())};
  EXPECT_EQ(SendMessageW(hwnd(), WM_COPYDATA, kHandOverMark, reinterpret_cast<LPARAM>(&data)), 1);
  EXPECT_FALSE(FFrmBrowser->Visible());
  EXPECT_FALSE(FFrmMain->Visible());
  PostHotKey(hwnd(), kBossKey);
  EXPECT_FALSE(FFrmBrowser->BossKey.Hidden());
  EXPECT_TRUE(FFrmBrowser->Visible());
  EXPECT_FALSE(FFrmMain->Visible());
  EXPECT_FALSE(FFrmLogin->Visible());
  TStdEmBrowser* active = FFrmBrowser->TabSet->GetPage(FFrmBrowser->TabSet->GetActiveIndex());
  ASSERT_NE(active, nullptr);
  EXPECT_EQ(active->Title, L"玩家三");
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

// Message boxes of any thread are hidden with the rest, also one that appears while everything is
// hidden (the update check's); one answered meanwhile does not come back, one still open does.
TEST_F(GameWindowTest, BossKeyHidesMessageBoxesOfEveryThreadAndBringsBackOnlyThoseStillOpen) {
  ScopedFakeMixer mixer;
  TBoxThread before(L"before the key");
  HWND first = before.Box();
  ASSERT_NE(first, nullptr);
  ASSERT_TRUE(PumpUntil([&] { return IsWindowVisible(first) != FALSE; }));
  PostHotKey(hwnd(), kBossKey);
  ASSERT_TRUE(FFrmBrowser->BossKey.Hidden());
  // Another thread's window takes the order when its thread gets to it.
  EXPECT_TRUE(PumpUntil([&] { return !IsWindowVisible(first); }, 1000))
      << "another thread's box shows while the key hides all";

  TBoxThread during(L"while hidden");
  HWND second = during.Box();
  ASSERT_NE(second, nullptr);
  Pump(4 * TWindowsHider::kWatchMs);
  EXPECT_FALSE(IsWindowVisible(second)) << "a box that appears while hidden must not show";

  // The first is answered meanwhile (as by its time-out or its thread's end).
  PostMessageW(first, WM_COMMAND, IDOK, 0);
  ASSERT_TRUE(PumpUntil([&] { return before.Done(); }));
  PostHotKey(hwnd(), kBossKey);
  EXPECT_FALSE(FFrmBrowser->BossKey.Hidden());
  EXPECT_TRUE(FFrmBrowser->Visible());
  EXPECT_EQ(FindBox(L"before the key"), nullptr) << "an answered box comes back";
  EXPECT_TRUE(PumpUntil([&] { return IsWindowVisible(second) != FALSE; }, 1000))
      << "the box still open comes back with the rest";
}

// Pressed while the cleaner runs: its last message appears hidden, is answered hidden, and the
// finished dialog is not brought back (it would block the next 清除缓存 until closed by hand).
TEST_F(GameWindowTest, BossKeyDuringACleaningRunKeepsItsLastMessageHiddenAndNeverBringsTheDialogBack) {
  ScopedFakeMixer mixer;
  FFrmDeleteCache->Show();
  PostHotKey(hwnd(), kBossKey);
  ASSERT_TRUE(FFrmBrowser->BossKey.Hidden());
  ASSERT_FALSE(FFrmDeleteCache->Visible());
  // A helper watches the run's last message box and answers it while everything is hidden.
  std::atomic<bool> boxSeen{false}, boxShowed{false};
  std::atomic<bool> stop{false};
  std::thread answerer([&] {
    HWND box = nullptr;
    for (int i = 0; i < 1500 && !stop && !box; ++i) {
      box = AnyBox();
      if (!box) Sleep(10);
    }
    if (!box) return;
    boxSeen = true;
    for (int i = 0; i < 30; ++i) {  // 300 ms: the watch hides a box within 50
      if (i >= 10 && IsWindowVisible(box)) boxShowed = true;
      Sleep(10);
    }
    PostMessageW(box, WM_COMMAND, IDOK, 0);
  });
  FFrmDeleteCache->CleanCache();
  stop = true;
  answerer.join();
  EXPECT_TRUE(boxSeen) << "the run ends with a message";
  EXPECT_FALSE(boxShowed) << "the run's last message showed while the key hides everything";
  EXPECT_FALSE(FFrmDeleteCache->Running());
  PostHotKey(hwnd(), kBossKey);
  EXPECT_TRUE(FFrmBrowser->Visible());
  EXPECT_FALSE(FFrmDeleteCache->Visible()) << "the finished cleaner came back";
}

// What the program closes or hides while everything is hidden stays so; what it shows meanwhile
// waits for the key and then shows.
TEST_F(GameWindowTest, BossKeyBringsBackOnlyWhatIsStillMeantToShow) {
  ScopedFakeMixer mixer;
  FFrmMain->Hide();
  FFrmDeleteCache->Show();
  HWND closed = CreateWindowExW(0, L"STATIC", L"closed while hidden", WS_POPUP | WS_VISIBLE, 0, 0,
                                40, 40, nullptr, nullptr, nullptr, nullptr);
  HWND kept = CreateWindowExW(0, L"STATIC", L"kept while hidden", WS_POPUP | WS_VISIBLE, 50, 0,
                              40, 40, nullptr, nullptr, nullptr, nullptr);
  ASSERT_TRUE(closed && kept);
  PostHotKey(hwnd(), kBossKey);
  ASSERT_TRUE(FFrmBrowser->BossKey.Hidden());
  EXPECT_EQ(VisibleWindowsHere(), 0);

  FFrmDeleteCache->Hide();
  DestroyWindow(closed);
  FFrmMain->Show();
  Pump(4 * TWindowsHider::kWatchMs);
  EXPECT_FALSE(FFrmMain->Visible()) << "shown by the program while hidden: it waits for the key";
  EXPECT_TRUE(FFrmBrowser->BossKey.Windows().WillShow(FFrmMain->Handle()));
  EXPECT_FALSE(FFrmBrowser->BossKey.Windows().WillShow(FFrmDeleteCache->Handle()));

  PostHotKey(hwnd(), kBossKey);
  EXPECT_TRUE(FFrmBrowser->Visible());
  EXPECT_TRUE(IsWindowVisible(kept));
  EXPECT_FALSE(FFrmDeleteCache->Visible()) << "hidden by the program while hidden";
  EXPECT_TRUE(FFrmMain->Visible()) << "shown by the program while hidden";
  FFrmMain->Hide();
  DestroyWindow(kept);
}

// Another launcher's orders are outside input: only a live game window of another process gives
// them. Anything else, and any other order, changes nothing; a nudge to take the keys over while
// they are held does nothing either.
TEST_F(GameWindowTest, BossKeyOrdersCountOnlyFromAnotherLaunchersGameWindow) {
  ScopedFakeMixer mixer;
  HWND plain = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr,
                               nullptr);
  HWND gone = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr,
                              nullptr);
  DestroyWindow(gone);
  const LPARAM senders[] = {0,
                            reinterpret_cast<LPARAM>(plain),
                            reinterpret_cast<LPARAM>(gone),
                            reinterpret_cast<LPARAM>(hwnd()),  // this launcher's own
                            static_cast<LPARAM>(0x7FFF1234),
                            reinterpret_cast<LPARAM>(GetDesktopWindow())};
  for (LPARAM sender : senders) {
    EXPECT_EQ(SendOrder(TBossKey::kOrderHide, sender), 0) << std::hex << sender;
    EXPECT_FALSE(FFrmBrowser->BossKey.Hidden()) << std::hex << sender;
    EXPECT_TRUE(FFrmBrowser->Visible());
  }
  for (WPARAM order : {WPARAM(0), WPARAM(5), WPARAM(0x10001), ~WPARAM(0)}) {
    EXPECT_EQ(SendOrder(order, reinterpret_cast<LPARAM>(plain)), 0);
    EXPECT_FALSE(FFrmBrowser->BossKey.Hidden());
  }
  ASSERT_TRUE(FFrmBrowser->BossKey.Registered());
  EXPECT_EQ(SendOrder(TBossKey::kAskHolder, 0), 1) << "the holder says so";
  for (int i = 0; i < 100; ++i) SendOrder(TBossKey::kTakeOver, 0);
  EXPECT_TRUE(FFrmBrowser->BossKey.Registered());
  // Hidden, a stray order to show brings nothing back.
  PostHotKey(hwnd(), kBossKey);
  ASSERT_TRUE(FFrmBrowser->BossKey.Hidden());
  EXPECT_EQ(SendOrder(TBossKey::kOrderShow, reinterpret_cast<LPARAM>(plain)), 0);
  EXPECT_TRUE(FFrmBrowser->BossKey.Hidden());
  EXPECT_FALSE(FFrmBrowser->Visible());
  PostHotKey(hwnd(), kBossKey);
  EXPECT_TRUE(FFrmBrowser->Visible());
  DestroyWindow(plain);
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

// Two launchers, each with its own game window (as the add-account dialog's 否 or a second start
// from the shortcut make them): the first holds the keys, and one press hides both, the next shows
// both. A press that reaches the other one (posted to it) does the same to both.
TEST(BossKeyProcess, OnePressHidesAndShowsEveryLauncherWhicheverHoldsTheKey) {
  if (!KeysFree()) GTEST_SKIP() << "another program holds Ctrl+Alt+B";
  TPlayingLauncher first;
  HWND firstGame = first.GameWindow();
  ASSERT_NE(firstGame, nullptr);
  ASSERT_FALSE(KeysFree()) << "the first launcher should hold the keys";
  TPlayingLauncher second;
  HWND secondGame = second.GameWindow();
  ASSERT_NE(secondGame, nullptr);

  PressBossKey();
  EXPECT_TRUE(WaitUntil([&] { return first.VisibleWindows() == 0; })) << "the holder";
  EXPECT_TRUE(WaitUntil([&] { return second.VisibleWindows() == 0; }))
      << "the launcher without the keys stays visible";
  PressBossKey();
  EXPECT_TRUE(WaitUntil([&] { return IsWindowVisible(firstGame) && IsWindowVisible(secondGame); }));
  EXPECT_TRUE(IsMaximized(firstGame));
  EXPECT_TRUE(IsMaximized(secondGame));

  // The keys posted to the one that does not hold them: both go, both come back.
  PostMessageW(secondGame, WM_HOTKEY, TBossKey::kHotKeyId, kBossKey);
  EXPECT_TRUE(WaitUntil([&] { return first.VisibleWindows() == 0 && second.VisibleWindows() == 0; }));
  PressBossKey();
  EXPECT_TRUE(WaitUntil([&] { return IsWindowVisible(firstGame) && IsWindowVisible(secondGame); }));
  EXPECT_TRUE(first.Quit());
  EXPECT_TRUE(second.Quit());
}

// The holder ends: the launcher still running takes the keys over, and the key works there.
TEST(BossKeyProcess, TheKeyPassesToARunningLauncherWhenItsHolderEnds) {
  if (!KeysFree()) GTEST_SKIP() << "another program holds Ctrl+Alt+B";
  TPlayingLauncher first;
  ASSERT_NE(first.GameWindow(), nullptr);
  TPlayingLauncher second;
  HWND secondGame = second.GameWindow();
  ASSERT_NE(secondGame, nullptr);
  ASSERT_FALSE(KeysFree());
  ASSERT_TRUE(first.Quit());
  // Taken over at once; a probe that finds the keys free for a few seconds means nobody did.
  EXPECT_TRUE(WaitUntil([&] { return !KeysFree(); }, 5000)) << "nobody took the keys over";
  PressBossKey();
  EXPECT_TRUE(WaitUntil([&] { return second.VisibleWindows() == 0; }));
  PressBossKey();
  EXPECT_TRUE(WaitUntil([&] { return IsWindowVisible(secondGame) != FALSE; }));
  EXPECT_TRUE(second.Quit());
  EXPECT_TRUE(WaitUntil([&] { return KeysFree(); }, 5000));
}

// The game window hidden without an icon, the start window showing; the key hides everything;
// then a second account hands its game over and ends. The key brings back the game (not the
// start window, as for a game started there).
TEST(BossKeyProcess, AGameHandedOverWhileEverythingIsHiddenShowsWhenTheKeyBringsItBack) {
  if (!KeysFree()) GTEST_SKIP() << "another program holds Ctrl+Alt+B";
  TChildProcess first;
  ASSERT_TRUE(first.Start(HostPath(SCRIPTED_LAUNCHER_EXE), L""));
  ASSERT_TRUE(WaitUntil([&] { return ShowsWindowOf(first, L"TFFrmMain") &&
                                     ShowsWindowOf(first, L"TFFrmLogin") &&
                                     WindowOf(first, L"TFFrmBrowser"); }, 30000));
  HWND game = WindowOf(first, L"TFFrmBrowser");
  ASSERT_FALSE(IsWindowVisible(game));
  ASSERT_TRUE(WaitUntil([&] { return !KeysFree(); }));
  PressBossKey();
  ASSERT_TRUE(WaitUntil([&] {
    for (const TWindowInfo& w : first.Windows())
      if (w.visible) return false;
    return true;
  }));

  SetEnvironmentVariableW(
      L"LAUNCHER_TEST_APP_COMMAND",
      L"app://loadgame:%E7%8E%A9%E5%AE%B6%E4%BA%8C|http://127.0.0.1:1/orvane/game.php?sid=2");
  TChildProcess second;
  const bool started = second.Start(
      HostPath(SCRIPTED_LAUNCHER_EXE),
      L"|Type=NewAccount|FromHandle=" +
          std::to_wstring(static_cast<int32_t>(reinterpret_cast<intptr_t>(game))) + L"|");
  SetEnvironmentVariableW(L"LAUNCHER_TEST_APP_COMMAND", nullptr);
  ASSERT_TRUE(started);
  ASSERT_TRUE(WaitUntil([&] { return !second.Running(); }, 30000)) << "the hand-over was not taken";
  EXPECT_FALSE(IsWindowVisible(game)) << "everything stays hidden until the key";

  PressBossKey();
  EXPECT_TRUE(WaitUntil([&] { return IsWindowVisible(game) != FALSE; }))
      << "the game handed over while hidden was lost";
  WaitHandlingSent(200);
  EXPECT_FALSE(ShowsWindowOf(first, L"TFFrmMain"));
  EXPECT_FALSE(ShowsWindowOf(first, L"TFFrmLogin"));
  // Ends the launcher's own way (its start window closes).
  PostMessageW(WindowOf(first, L"TFFrmMain"), WM_CLOSE, 0, 0);
  EXPECT_TRUE(first.WaitExit(20000));
}
