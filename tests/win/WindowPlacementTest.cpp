// The game window's placement across runs: the registry values read back (any type, size or
// content someone may have left there), the placement the window would save in each of its
// states, a fresh window opening with what was saved (fitted to this screen) or with the first-start
// default, saving only after the window was shown, and two real launcher processes one after the
// other (the second opens where the first was left).
#include <gtest/gtest.h>

#include <windows.h>

#include "core/Config.h"
#include "core/Geometry.h"
#include "platform/Application.h"
#include "platform/Monitors.h"
#include "platform/WindowPlacementStore.h"
#include "tests/win/GameWindowTestSupport.h"
#include "tests/win/PlayingLauncher.h"
#include "tests/win/TestSupport.h"

#include <memory>
#include <string>
#include <vector>

using namespace gamewindow;
using namespace testsupport;

namespace {

// SetDwords fills these by position, so the order must stay left, top, width, height, maximised,
// and both helper loops count to 5. The registry holds width and height, while
// TWindowPlacement::Bounds holds right and bottom edges.
const wchar_t* const kValueNames[] = {L"WindowLeft", L"WindowTop", L"WindowWidth", L"WindowHeight",
                                      L"WindowMaximized"};
// Written beside them: the window's monitor and its DPI.
const wchar_t* const kMonitorValueNames[] = {L"WindowMonitorLeft", L"WindowMonitorTop",
                                             L"WindowMonitorWidth", L"WindowMonitorHeight",
                                             L"WindowDpi"};

// The placement store pointed at an empty key of its own for the scope's life.
class ScopedPlacementKey {
 public:
  // The old path is copied before the global is changed, because the new path is built from it.
  // The subkey is deleted at once so that values left by an aborted run cannot be read as a saved
  // placement.
  ScopedPlacementKey() : saved_(PlacementRegistryKey) {
    PlacementRegistryKey = saved_ + L"\\Scoped";
    RegDeleteTreeW(HKEY_CURRENT_USER, PlacementRegistryKey.c_str());
  }
  ~ScopedPlacementKey() {
    // This must run while the global still names the scoped subkey; after the next line it would
    // delete the whole key the other tests use.
    RegDeleteTreeW(HKEY_CURRENT_USER, PlacementRegistryKey.c_str());
    PlacementRegistryKey = saved_;
  }
  // Writes a raw value of any type under the store's key.
  static void Set(const wchar_t* name, DWORD type, const void* data, DWORD size) {
    HKEY key = nullptr;
    // Creates the key when it is absent, so Set also works right after the constructor has deleted
    // it. A failing ASSERT returns only from Set; the calling test goes on.
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, PlacementRegistryKey.c_str(), 0, nullptr, 0,
                              KEY_SET_VALUE, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    RegSetValueExW(key, name, 0, type, static_cast<const BYTE*>(data), size);
    RegCloseKey(key);
  }
  static void SetDwords(int32_t left, int32_t top, int32_t width, int32_t height, int32_t max) {
    const int32_t values[] = {left, top, width, height, max};
    // Negative values are stored as their two's complement bits: a left edge of -1 becomes
    // 0xFFFFFFFF.
    for (int i = 0; i < 5; ++i) Set(kValueNames[i], REG_DWORD, &values[i], 4);
  }
  static void SetMonitorDwords(int32_t left, int32_t top, int32_t width, int32_t height,
                               int32_t dpi) {
    const int32_t values[] = {left, top, width, height, dpi};
    for (int i = 0; i < 5; ++i) Set(kMonitorValueNames[i], REG_DWORD, &values[i], 4);
  }
  // Gives 0 for a value that is missing or not a REG_DWORD, so a 0 from here does not prove that
  // anything is stored. Tests of absence use Has.
  static int32_t Get(const wchar_t* name) {
    DWORD data = 0, size = sizeof(data);
    RegGetValueW(HKEY_CURRENT_USER, PlacementRegistryKey.c_str(), name, RRF_RT_REG_DWORD, nullptr,
                 &data, &size);
    return static_cast<int32_t>(data);
  }
  static bool Has(const wchar_t* name) {
    // Without a data buffer the call only reports whether the value exists, whatever its type.
    return RegGetValueW(HKEY_CURRENT_USER, PlacementRegistryKey.c_str(), name, RRF_RT_ANY,
                        nullptr, nullptr, nullptr) == ERROR_SUCCESS;
  }

 private:
  std::wstring saved_;
};

// The work area of the real primary monitor, in screen coordinates. Its left and top need not be 0
// (a taskbar may be docked there), so expectations are offset from wa.left and wa.top.
RECT WorkArea() {
  RECT r = {};
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &r, 0);
  return r;
}

// A game window made as the launcher makes it (hidden), and the application events pointed back
// at the shared one when it goes.
struct TFreshGameWindow {
  // The placement is already applied when this returns, without Show. Registry values and fake
  // monitors therefore have to be in place before the object is declared.
  TFreshGameWindow() : window(std::make_unique<TFFrmBrowser>()) { window->Create(); }
  ~TFreshGameWindow() {
    // Destroyed explicitly because a member would otherwise outlive the destructor's body, and the
    // events would be restored while this window still existed. A window that was shown saves its
    // placement here.
    window.reset();
    RestoreApplicationEvents();
  }
  TSizeRect Bounds() const {
    return {window->Left(), window->Top(), window->Width(), window->Height()};
  }
  std::unique_ptr<TFFrmBrowser> window;
};

// The first-start default: 62 % of the screen, centred, maximised.
void ExpectFirstStartDefault(const TFreshGameWindow& fresh) {
  const int sw = GetSystemMetrics(SM_CXSCREEN), sh = GetSystemMetrics(SM_CYSCREEN);
  // On a 1920 x 1080 screen, 1190.4 gives 1190 and 669.6 gives 670, so the window is expected at
  // left 365 and top 205.
  const int w = RoundHalfEven(sw * 0.62), h = RoundHalfEven(sh * 0.62);
  EXPECT_EQ(fresh.window->WindowState(), TWindowState::wsMaximized);
  // The centre is worked out from the 62 % size before the minimum is applied. On a small screen
  // the window is then wider or taller than w and h, but its corner does not move.
  EXPECT_EQ(fresh.window->Left(), RoundHalfEven((sw - w) / 2.0));
  EXPECT_EQ(fresh.window->Top(), RoundHalfEven((sh - h) / 2.0));
  EXPECT_EQ(fresh.window->Width(), std::max(w, TFFrmBrowser::kMinWidth));
  EXPECT_EQ(fresh.window->Height(), std::max(h, TFFrmBrowser::kMinHeight));
}

void ExpectBounds(const TSizeRect& r, int x, int y, int w, int h) {
  EXPECT_EQ(r.X, x);
  EXPECT_EQ(r.Y, y);
  EXPECT_EQ(r.Width, w);
  EXPECT_EQ(r.Height, h);
}

}  // namespace

TEST(PlacementStore, ReadsBackWhatWasSavedAndNothingFromValuesOfAnotherTypeOrSize) {
  ScopedPlacementKey key;
  TWindowPlacement placement;
  EXPECT_FALSE(LoadWindowPlacement(placement)) << "no key yet";
  TWindowPlacement saved;
  // A negative left edge is legal: it lies on a monitor to the left of the primary. These edges
  // make a window of 1000 x 660.
  saved.Bounds = {-300, 40, 700, 700};
  saved.Maximized = true;
  ASSERT_TRUE(SaveWindowPlacement(saved));
  ASSERT_TRUE(LoadWindowPlacement(placement));
  EXPECT_EQ(placement.Bounds, saved.Bounds);
  EXPECT_TRUE(placement.Maximized);

  // Each value in turn replaced by something unusable: the whole placement is unknown.
  const DWORD ok = 900;
  const wchar_t text[] = L"900";
  // The bytes 0x84 0x03 are 900 in little-endian order. The text, the binary and the QWORD entries
  // all carry this reasonable number, so only their type or size can be the reason for refusing
  // them.
  const BYTE twoBytes[] = {0x84, 0x03};
  const ULONGLONG eight = 900;
  // The first entry, 0, is left out of the table below because it is a valid left edge, top edge
  // and maximised flag; only a size may not be 0. As a signed number 0x80000000 is the lowest
  // 32-bit value. 100000 is refused for every name, even for the maximised flag.
  const DWORD absurd[] = {0, 0x80000000, 100000};
  for (const wchar_t* name : kValueNames) {
    SCOPED_TRACE(testing::Message() << std::string(name, name + wcslen(name)));
    struct {
      DWORD type;
      const void* data;
      DWORD size;
    } bad[] = {{REG_SZ, text, sizeof(text)},
               {REG_BINARY, twoBytes, 2},
               {REG_QWORD, &eight, 8},
               {REG_BINARY, &ok, 4},
               {REG_DWORD, &absurd[1], 4},
               {REG_DWORD, &absurd[2], 4}};
    for (const auto& b : bad) {
      ScopedPlacementKey::SetDwords(100, 100, 900, 600, 0);
      // Loading the good set first proves that the failure below comes from the single value
      // replaced next.
      ASSERT_TRUE(LoadWindowPlacement(placement));
      ScopedPlacementKey::Set(name, b.type, b.data, b.size);
      placement = TWindowPlacement();
      EXPECT_FALSE(LoadWindowPlacement(placement)) << "type " << b.type << " size " << b.size;
    }
    ScopedPlacementKey::SetDwords(100, 100, 900, 600, 0);
    RegDeleteKeyValueW(HKEY_CURRENT_USER, PlacementRegistryKey.c_str(), name);
    EXPECT_FALSE(LoadWindowPlacement(placement)) << "missing";
  }
  // A width or height of 0 is absurd too; a left edge of -1 is not.
  ScopedPlacementKey::SetDwords(-1, 100, 900, 600, 0);
  // Stored as 0xFFFFFFFF, this edge passes only if the range check treats it as signed; read as
  // unsigned it would be far above the refused 100000.
  EXPECT_TRUE(LoadWindowPlacement(placement));
  ScopedPlacementKey::Set(L"WindowHeight", REG_DWORD, &absurd[0], 4);
  EXPECT_FALSE(LoadWindowPlacement(placement));
}

TEST(PlacementStore, KeepsTheMonitorAndDpiBesideAndReadsPlacementsWithoutOrWithBadOnes) {
  ScopedPlacementKey key;
  TWindowPlacement saved;
  saved.Bounds = {1300, 20, 2300, 720};
  saved.Monitor = {1280, 0, 2760, 800};
  saved.Dpi = 144;
  ASSERT_TRUE(SaveWindowPlacement(saved));
  // Sizes, not edges, are stored: 2760 - 1280 gives the width 1480. The order is that of
  // kMonitorValueNames.
  const int32_t expected[] = {1280, 0, 1480, 800, 144};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(ScopedPlacementKey::Get(kMonitorValueNames[i]), expected[i]);
  TWindowPlacement placement;
  ASSERT_TRUE(LoadWindowPlacement(placement));
  EXPECT_EQ(placement.Bounds, saved.Bounds);
  EXPECT_EQ(placement.Monitor, saved.Monitor);
  EXPECT_EQ(placement.Dpi, 144u);
  // Any monitor value missing or of another type: the window's own values still count.
  for (const wchar_t* name : kMonitorValueNames) {
    SCOPED_TRACE(testing::Message() << name);
    ScopedPlacementKey::SetMonitorDwords(1280, 0, 1480, 800, 144);
    // The size is in bytes: three characters and the terminator, two bytes each. The text reads as
    // a plausible DPI, so it is the type that disqualifies it.
    ScopedPlacementKey::Set(name, REG_SZ, L"144", 8);
    placement = TWindowPlacement();
    ASSERT_TRUE(LoadWindowPlacement(placement));
    EXPECT_EQ(placement.Bounds, saved.Bounds);
    // The five monitor values count only as a group. One bad value drops the other four as well,
    // leaving a DPI of 0 and an empty rectangle, which mean unknown, while the load itself still
    // succeeds.
    EXPECT_EQ(placement.Dpi, 0u);
    EXPECT_FALSE(RectNotEmpty(placement.Monitor));
    RegDeleteKeyValueW(HKEY_CURRENT_USER, PlacementRegistryKey.c_str(), name);
    ASSERT_TRUE(LoadWindowPlacement(placement));
    EXPECT_EQ(placement.Dpi, 0u);
  }
  // Saved again without a monitor: no stale monitor values are left for other bounds.
  ScopedPlacementKey::SetMonitorDwords(1280, 0, 1480, 800, 144);
  // An empty monitor with DPI 0 makes the save delete the five values instead of leaving them. Old
  // ones would pair the new bounds with the wrong monitor and could rescale them at the next
  // start.
  saved.Monitor = {};
  saved.Dpi = 0;
  ASSERT_TRUE(SaveWindowPlacement(saved));
  for (const wchar_t* name : kMonitorValueNames) EXPECT_FALSE(ScopedPlacementKey::Has(name));
}

TEST_F(GameWindowTest, PlacementIsTheRestoredBoundsWithTheStateFromBeforeFullScreenOrMinimising) {
  MakeNormal(120, 90, 1000, 640);
  // TRect holds edges: 120 + 1000 = 1120 and 90 + 640 = 730.
  const TRect restored{120, 90, 1120, 730};
  TWindowPlacement p = FFrmBrowser->CurrentPlacement();
  EXPECT_EQ(p.Bounds, restored);
  EXPECT_FALSE(p.Maximized);

  // Full screen from the normal state: the bounds from before it, normal.
  FFrmBrowser->SetFullScreen(true);
  ASSERT_TRUE(IsFullScreen);
  // Confirms that the live window has really left its old position, so the match below can only
  // come from remembered bounds.
  ASSERT_EQ(FFrmBrowser->Left(), 0);
  p = FFrmBrowser->CurrentPlacement();
  EXPECT_EQ(p.Bounds, restored);
  EXPECT_FALSE(p.Maximized);
  FFrmBrowser->SetFullScreen(false);
  EXPECT_EQ(FFrmBrowser->CurrentPlacement().Bounds, restored);

  // Maximised: the restored bounds stay those of the normal window.
  FFrmBrowser->SetWindowState(TWindowState::wsMaximized);
  Pump(5);
  ASSERT_EQ(FFrmBrowser->WindowState(), TWindowState::wsMaximized);
  p = FFrmBrowser->CurrentPlacement();
  EXPECT_EQ(p.Bounds, restored);
  EXPECT_TRUE(p.Maximized);
  // ... in full screen entered from there, and minimised from there.
  FFrmBrowser->SetFullScreen(true);
  p = FFrmBrowser->CurrentPlacement();
  EXPECT_EQ(p.Bounds, restored);
  EXPECT_TRUE(p.Maximized);
  FFrmBrowser->SetFullScreen(false);
  // Full screen was left first, so this minimises from the maximised state. The placement then has
  // to report maximised although the current state is wsMinimized; otherwise the next start would
  // lose it.
  FFrmBrowser->SetWindowState(TWindowState::wsMinimized);
  Pump(5);
  ASSERT_EQ(FFrmBrowser->WindowState(), TWindowState::wsMinimized);
  p = FFrmBrowser->CurrentPlacement();
  EXPECT_EQ(p.Bounds, restored);
  EXPECT_TRUE(p.Maximized);
  // Hidden in the notification area while maximised: the same.
  FFrmBrowser->SetWindowState(TWindowState::wsMaximized);
  FFrmBrowser->HideToTray();
  p = FFrmBrowser->CurrentPlacement();
  EXPECT_EQ(p.Bounds, restored);
  EXPECT_TRUE(p.Maximized);
  FFrmBrowser->RestoreFromTray();
}

TEST_F(GameWindowTest, AFreshWindowOpensWithTheSavedPlacementFittedToTheScreenOrTheDefault) {
  ScopedPlacementKey key;
  const RECT wa = WorkArea();
  const int waW = wa.right - wa.left, waH = wa.bottom - wa.top;
  // The saved 1000 x 640 window must fit into the work area, since the off-screen case below
  // expects it to be moved without being shrunk.
  ASSERT_GE(waW, 1000);
  ASSERT_GE(waH, 640);
  {
    SCOPED_TRACE("nothing saved: the first-start default");
    TFreshGameWindow fresh;
    ExpectFirstStartDefault(fresh);
  }
  {
    SCOPED_TRACE("saved normal");
    ScopedPlacementKey::SetDwords(wa.left + 30, wa.top + 20, 1000, 640, 0);
    TFreshGameWindow fresh;
    EXPECT_EQ(fresh.window->WindowState(), TWindowState::wsNormal);
    ExpectBounds(fresh.Bounds(), wa.left + 30, wa.top + 20, 1000, 640);
    // Shown: it stays there, normal.
    fresh.window->Show();
    // Handles the messages that showing the window has queued, so that a late move or state change
    // would be caught by the checks below.
    Pump(5);
    EXPECT_EQ(fresh.window->WindowState(), TWindowState::wsNormal);
    ExpectBounds(fresh.Bounds(), wa.left + 30, wa.top + 20, 1000, 640);
  }
  {
    SCOPED_TRACE("saved maximised");
    // The window of the block before was shown and so saved its placement on destruction. Each
    // block writes its own values again before it makes a window.
    ScopedPlacementKey::SetDwords(wa.left + 30, wa.top + 20, 1000, 640, 1);
    TFreshGameWindow fresh;
    EXPECT_EQ(fresh.window->WindowState(), TWindowState::wsMaximized);
    // While the window is hidden, its bounds are the restored ones even in the maximised state.
    // Once it is shown maximised they are the maximised rectangle, as the two-monitor test
    // expects.
    ExpectBounds(fresh.Bounds(), wa.left + 30, wa.top + 20, 1000, 640);
  }
  {
    SCOPED_TRACE("off screen (a monitor that is gone): into the work area's nearest corner");
    ScopedPlacementKey::SetDwords(wa.right + 3000, wa.bottom + 2000, 1000, 640, 0);
    TFreshGameWindow fresh;
    EXPECT_EQ(fresh.window->WindowState(), TWindowState::wsNormal);
    // With a work area ending at 1920 x 1040 the saved corner is 4920, 3040. The window keeps its
    // size and is pulled back to 920, 400, with its right and bottom edges on those of the work
    // area.
    ExpectBounds(fresh.Bounds(), wa.right - 1000, wa.bottom - 640, 1000, 640);
  }
  {
    SCOPED_TRACE("larger than this screen: the work area");
    // Unlike the 100000 used further down, these sizes pass the load check, so the window is
    // fitted rather than reset to the default. The expectation holds on a work area of at most
    // 5000 x 4000.
    ScopedPlacementKey::SetDwords(-50, -50, 5000, 4000, 0);
    TFreshGameWindow fresh;
    ExpectBounds(fresh.Bounds(), wa.left, wa.top, waW, waH);
  }
  {
    SCOPED_TRACE("smaller than the minimum: grown to it");
    ScopedPlacementKey::SetDwords(wa.left + 10, wa.top + 10, 300, 200, 0);
    TFreshGameWindow fresh;
    ExpectBounds(fresh.Bounds(), wa.left + 10, wa.top + 10, TFFrmBrowser::kMinWidth,
                 TFFrmBrowser::kMinHeight);
  }
  {
    SCOPED_TRACE("huge values: the default");
    ScopedPlacementKey::SetDwords(10, 10, 100000, 100000, 0);
    TFreshGameWindow fresh;
    // The load refuses the whole placement here, so the valid position 10, 10 is dropped together
    // with the sizes.
    ExpectFirstStartDefault(fresh);
  }
  {
    SCOPED_TRACE("garbage: the default");
    ScopedPlacementKey::SetDwords(wa.left + 30, wa.top + 20, 1000, 640, 0);
    const wchar_t garbage[] = L"\x7FFF\x1234garbage";
    // Only this value is spoiled. The other four stay valid, yet none of them may be used.
    ScopedPlacementKey::Set(L"WindowLeft", REG_SZ, garbage, sizeof(garbage));
    TFreshGameWindow fresh;
    ExpectFirstStartDefault(fresh);
  }
}

TEST_F(GameWindowTest, OnlyAWindowShownInThisRunSavesItsPlacementAtItsEnd) {
  // Declared before the windows and so destroyed after them: whatever the last window saves while
  // being destroyed still goes to the scoped key.
  ScopedPlacementKey key;
  { TFreshGameWindow never; }
  for (const wchar_t* name : kValueNames) EXPECT_FALSE(ScopedPlacementKey::Has(name));

  const RECT wa = WorkArea();
  {
    TFreshGameWindow shown;
    shown.window->Show();
    // With nothing saved, the window starts maximised by the first-start default. It has to be
    // normal before SetBounds for those bounds to become the restored ones.
    shown.window->SetWindowState(TWindowState::wsNormal);
    shown.window->SetBounds(wa.left + 40, wa.top + 30, 960, 620);
    Pump(5);
  }
  TWindowPlacement saved;
  ASSERT_TRUE(LoadWindowPlacement(saved));
  // The size 960 x 620 from the offset 40, 30 gives the right edge at 1000 and the bottom edge at
  // 650.
  EXPECT_EQ(saved.Bounds, (TRect{wa.left + 40, wa.top + 30, wa.left + 1000, wa.top + 650}));
  EXPECT_FALSE(saved.Maximized);

  // The session ends (the process may then be ended without destructors): saved at once.
  TFreshGameWindow ending;
  ending.window->Show();
  // This window opened with the bounds saved by the previous one, and maximising leaves them as
  // its restored bounds. That is why the same rectangle is expected at the end.
  ending.window->SetWindowState(TWindowState::wsMaximized);
  Pump(5);
  // TRUE says that the session is really ending. SendMessageW returns only after the window has
  // handled the message, and the window still exists at the next line, so the placement found
  // there was saved by the message and not by the destructor.
  SendMessageW(ending.window->Handle(), WM_ENDSESSION, TRUE, 0);
  ASSERT_TRUE(LoadWindowPlacement(saved));
  EXPECT_TRUE(saved.Maximized);
  EXPECT_EQ(saved.Bounds, (TRect{wa.left + 40, wa.top + 30, wa.left + 1000, wa.top + 650}));
}

// ---- Two launcher processes ---------------------------------------------------------------------

namespace {

// The launcher's own key (what a launcher started by a test reads), emptied before and after.
class ScopedLauncherPlacement {
 public:
  ScopedLauncherPlacement() { Clear(); }
  ~ScopedLauncherPlacement() { Clear(); }
  static constexpr const wchar_t* kKey = L"Software\\Orvane\\Launcher";
  static void Clear() {
    // Removes only the ten placement values and leaves the key, with anything else the launcher
    // keeps in it.
    for (const wchar_t* name : kValueNames) RegDeleteKeyValueW(HKEY_CURRENT_USER, kKey, name);
    for (const wchar_t* name : kMonitorValueNames)
      RegDeleteKeyValueW(HKEY_CURRENT_USER, kKey, name);
  }
  static bool Read(TWindowPlacement& placement) {
    // LoadWindowPlacement reads wherever the global points, so the global is switched to the
    // launcher's key for this one call and put back before returning.
    const std::wstring saved = PlacementRegistryKey;
    PlacementRegistryKey = kKey;
    const bool ok = LoadWindowPlacement(placement);
    PlacementRegistryKey = saved;
    return ok;
  }
};

}  // namespace

TEST(PlacementProcess, TheSecondStartOpensWhereTheFirstWasLeftAndAsMaximisedAsItWas) {
  // Lives longer than both launcher objects, so the values are cleared only after the processes
  // have had their chance to save.
  ScopedLauncherPlacement clean;
  const RECT wa = WorkArea();
  const TRect moved{wa.left + 50, wa.top + 40, wa.left + 50 + 900, wa.top + 40 + 600};
  {
    TPlayingLauncher first;
    ASSERT_TRUE(first.started);
    HWND game = first.GameWindow();
    ASSERT_NE(game, nullptr);
    EXPECT_TRUE(IsMaximized(game)) << "a first start opens maximised";
    // The player restores the window and moves it.
    ShowWindow(game, SW_RESTORE);
    SetWindowPos(game, nullptr, moved.Left, moved.Top, moved.Width(), moved.Height(),
                 SWP_NOZORDER | SWP_NOACTIVATE);
    // The window belongs to another process, which needs time to carry out the restore and the
    // move before its state is checked.
    WaitHandlingSent(200);
    ASSERT_FALSE(IsMaximized(game));
    // The process has to be gone before the registry is read, because the placement is saved as
    // the launcher ends; an earlier read could find nothing or old values.
    ASSERT_TRUE(first.Quit()) << "the launcher did not end";
  }
  TWindowPlacement saved;
  ASSERT_TRUE(ScopedLauncherPlacement::Read(saved));
  EXPECT_EQ(saved.Bounds, moved);
  EXPECT_FALSE(saved.Maximized);
  {
    TPlayingLauncher second;
    HWND game = second.GameWindow();
    ASSERT_NE(game, nullptr);
    EXPECT_FALSE(IsMaximized(game));
    RECT r = {};
    GetWindowRect(game, &r);
    EXPECT_EQ((TRect{r.left, r.top, r.right, r.bottom}), moved);
    // Maximised now: the next start opens maximised over the same restored bounds.
    ShowWindow(game, SW_MAXIMIZE);
    WaitHandlingSent(200);
    ASSERT_TRUE(second.Quit());
  }
  ASSERT_TRUE(ScopedLauncherPlacement::Read(saved));
  // Maximising changes only the flag: the bounds saved are still those of the moved window, not
  // the maximised rectangle.
  EXPECT_EQ(saved.Bounds, moved);
  EXPECT_TRUE(saved.Maximized);
}

// ---- Two monitors (through the monitor seam) ------------------------------------------------------

TEST_F(GameWindowTest, APlacementOnTheSecondMonitorReopensThereAtItsSizeAndMaximisedThere) {
  ScopedPlacementKey key;
  // Put in place before any window is made, as the fitting and the saved monitor both depend on
  // it. It stays for the whole test, so both later starts see the same two monitors.
  ScopedFakeMonitors monitors(TwoMonitors());
  const TRect onSecond{1300, 20, 2750, 720};  // 1450 x 700: wider than the primary
  {
    TFreshGameWindow shown;
    shown.window->Show();
    shown.window->SetWindowState(TWindowState::wsNormal);
    shown.window->SetBounds(onSecond.Left, onSecond.Top, onSecond.Width(), onSecond.Height());
    Pump(5);
  }
  TWindowPlacement saved;
  ASSERT_TRUE(LoadWindowPlacement(saved));
  EXPECT_EQ(saved.Bounds, onSecond);
  EXPECT_EQ(saved.Monitor, kSecondBounds);
  EXPECT_EQ(saved.Dpi, 96u);
  {
    TFreshGameWindow fresh;
    EXPECT_EQ(fresh.window->WindowState(), TWindowState::wsNormal);
    // The primary is 1280 wide, so fitting to it would have cut the width of 1450. The full size
    // proves that the second monitor's work area was used.
    ExpectBounds(fresh.Bounds(), 1300, 20, 1450, 700);
    fresh.window->Show();
    Pump(5);
    ExpectBounds(fresh.Bounds(), 1300, 20, 1450, 700);
    // Maximised there at the end of this run.
    fresh.window->SetWindowState(TWindowState::wsMaximized);
    Pump(5);
    ExpectBounds(fresh.Bounds(), kSecondWork.Left, kSecondWork.Top, kSecondWork.Width(),
                 kSecondWork.Height());
  }
  ASSERT_TRUE(LoadWindowPlacement(saved));
  EXPECT_TRUE(saved.Maximized);
  // The window was on show maximised when it ended, yet the normal bounds are saved beside the
  // flag. The next block relies on this when it returns to the normal state.
  EXPECT_EQ(saved.Bounds, onSecond);
  {
    TFreshGameWindow fresh;
    fresh.window->Show();
    Pump(5);
    EXPECT_EQ(fresh.window->WindowState(), TWindowState::wsMaximized);
    ExpectBounds(fresh.Bounds(), kSecondWork.Left, kSecondWork.Top, kSecondWork.Width(),
                 kSecondWork.Height());
    fresh.window->SetWindowState(TWindowState::wsNormal);
    Pump(5);
    ExpectBounds(fresh.Bounds(), 1300, 20, 1450, 700);
  }
}

TEST_F(GameWindowTest, APlacementOnASecondMonitorThatIsGoneOrRescaledIsFitted) {
  ScopedPlacementKey key;
  ScopedPlacementKey::SetDwords(1300, 20, 1450, 700, 0);
  // The monitor starts at 1280, 0 and measures 1480 x 800 at 96 DPI. The windows below are never
  // shown and so save nothing, which keeps these values in force for the next block too.
  ScopedPlacementKey::SetMonitorDwords(1280, 0, 1480, 800, 96);
  {
    SCOPED_TRACE("the second monitor gone: into the primary's work area");
    TMonitorInfo primary = TwoMonitors()[0];
    ScopedFakeMonitors one({primary});
    TFreshGameWindow fresh;
    // The width 1450 is cut to the primary's 1280, which forces the left edge to 0. Vertically 20
    // + 700 fits, so the top and the height stay.
    ExpectBounds(fresh.Bounds(), 0, 20, 1280, 700);
  }
  {
    SCOPED_TRACE("the second monitor at 150 %: 1.5 times the size, as far from its corner");
    ScopedPlacementKey::SetDwords(1300, 20, 900, 500, 0);
    ScopedFakeMonitors rescaled(TwoMonitors(144));
    TFreshGameWindow fresh;
    // The scale is 144 / 96 = 1.5. The distance from the monitor's corner grows from 20, 20 to 30,
    // 30, giving 1280 + 30 = 1310 and 30; the size 900 x 500 becomes 1350 x 750, which still fits
    // a height of 800.
    ExpectBounds(fresh.Bounds(), 1310, 30, 1350, 750);
  }
  {
    SCOPED_TRACE("saved by an older version (no monitor): kept where it was");
    ScopedPlacementKey::SetDwords(1300, 20, 900, 600, 0);
    // The values written at the top of the test would otherwise still apply and scale this window
    // by 1.5. Without a saved DPI there is no ratio to scale by, so position and size are taken as
    // they are.
    for (const wchar_t* name : kMonitorValueNames)
      RegDeleteKeyValueW(HKEY_CURRENT_USER, PlacementRegistryKey.c_str(), name);
    ScopedFakeMonitors rescaled(TwoMonitors(144));
    TFreshGameWindow fresh;
    ExpectBounds(fresh.Bounds(), 1300, 20, 900, 600);
  }
}
