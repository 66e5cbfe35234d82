// A smoke of the launcher as a player meets it, watched from outside: the start window, the game
// window with real pages (one from the login, one handed over), full screen on and off, the tools
// menu, the cache cleaner, the add-account dialog and the desktop icon with its tip. After each
// step the process must still answer and the window must show its pictures (its pixels are not
// one flat colour).
//
// tools/test.sh runs this suite twice: with the other tests in the tailored Wine prefix, and
// alone in a plain one made by `wineboot` only (no font substitutes, default metrics), where the
// icon-title face is a substitute name GDI+ cannot open and GDI+ has no generic sans-serif family.
// With SMOKE_SHOT_DIR set (a Windows path) it saves the windows it checks there as PNG (the start
// window, the game window, the cache cleaner and the add-account dialog).
#include <gtest/gtest.h>

#include "FakeDesktopClient.h"
#include "TestSupport.h"
#include "core/Dpi.h"
#include "core/HandOver.h"
#include "forms/FrmBrowser.h"
#include "platform/Application.h"
#include "platform/Dpi.h"
#include "ui/stdUIFont.h"
#include "ui/stdUIGraphics.h"
#include "ui/stdUIToolbar.h"
#include "ui/stdUIbutton.h"
#include "ui/stdUIimage.h"

#include <cstdio>
#include <set>
#include <string>

using namespace testsupport;

namespace {

const wchar_t kTitle[] = L"KelmoOrvane登陆器";

bool Answers(HWND window) {
  DWORD_PTR result = 0;
  return SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 5000, &result) != 0;
}

// Distinct colours of a rectangle of `window`'s client area as it shows (window null: the
// screen), read through a 32-bit DIB.
size_t ColoursIn(HWND window, const RECT& r) {
  const int w = r.right - r.left, h = r.bottom - r.top;
  if (w <= 0 || h <= 0) return 0;
  BITMAPINFO info = {};
  info.bmiHeader.biSize = sizeof(info.bmiHeader);
  info.bmiHeader.biWidth = w;
  info.bmiHeader.biHeight = -h;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  void* bits = nullptr;
  HDC source = GetDC(window);
  HDC memory = CreateCompatibleDC(source);
  HBITMAP dib = CreateDIBSection(source, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  std::set<uint32_t> colours;
  if (dib && bits) {
    HGDIOBJ old = SelectObject(memory, dib);
    BitBlt(memory, 0, 0, w, h, source, r.left, r.top, SRCCOPY);
    GdiFlush();
    for (int i = 0; i < w * h; ++i) colours.insert(static_cast<uint32_t*>(bits)[i] & 0xFFFFFF);
    SelectObject(memory, old);
    DeleteObject(dib);
  }
  DeleteDC(memory);
  ReleaseDC(window, source);
  return colours.size();
}

RECT ScreenRectOf(HWND window) {
  RECT r = {};
  GetWindowRect(window, &r);
  return r;
}

bool WaitVisible(HWND window, DWORD ms) {
  TStopwatch watch;
  while (!IsWindowVisible(window) && watch.Ms() < ms) PumpFor(20);
  return IsWindowVisible(window) != FALSE;
}

// Saves a window as it shows under SMOKE_SHOT_DIR, when that is set.
void Shot(HWND window, const wchar_t* name) {
  wchar_t dir[MAX_PATH] = {};
  const DWORD n = GetEnvironmentVariableW(L"SMOKE_SHOT_DIR", dir, MAX_PATH);
  if (n == 0 || n >= MAX_PATH) return;
  EXPECT_TRUE(SaveWindowPng(window, std::wstring(dir) + L"\\" + name + L".png")) << Narrow(name);
}

// Presses a key in another process's window as its message loop sees it.
void PostKey(HWND window, UINT key) {
  PostMessageW(window, WM_KEYDOWN, key, 1);
  PostMessageW(window, WM_KEYUP, key, 0xC0000001);
}

void PostClick(HWND window, POINT p) {
  PostMessageW(window, WM_MOUSEMOVE, 0, MAKELPARAM(p.x, p.y));
  PostMessageW(window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(p.x, p.y));
  PostMessageW(window, WM_LBUTTONUP, 0, MAKELPARAM(p.x, p.y));
}

POINT Centre(const RECT& r) { return {(r.left + r.right) / 2, (r.top + r.bottom) / 2}; }
RECT ToRECT(const TRect& r) { return {r.Left, r.Top, r.Right, r.Bottom}; }

// Where the game window's parts lie in its client area, taken from a game window made in this
// process at the same (maximised) size on the same screen with the same fonts: the toolbar's
// width follows the measured caption.
struct TBandLayout {
  RECT icon, tabs, toolbar, buttons;
  RECT addAccountItem, toolsDropDown;
};

TBandLayout MeasureBand() {
  TBandLayout out = {};
  // What this prefix gives: printed for whoever reads the log of the plain prefix's run.
  wchar_t family[LF_FACESIZE] = {};
  if (TFontFamilyRef f = ResolveFontFamily(IconTitleFaceName())) f->GetFamilyName(family);
  printf("icon-title face \"%s\" draws with \"%s\"\n", Narrow(IconTitleFaceName()).c_str(),
         Narrow(family).c_str());
  // The captions are Chinese: the family drawing them has Chinese glyphs (one is installed).
  EXPECT_TRUE(SystemFontSystem().DrawsChinese(family)) << Narrow(family);
  auto reference = std::make_unique<TFFrmBrowser>();
  reference->Create();
  reference->ShowNoActivate();  // lays out the toolbar and the band
  auto clientRect = [](const TstdUIBase* e) {
    // The band's container sits at (1, 1) of the client area.
    return e ? RECT{e->Left() + 1, e->Top() + 1, e->Left() + e->Width() + 1,
                    e->Top() + e->Height() + 1}
             : RECT{};
  };
  out.icon = clientRect(reference->img_icon);
  out.tabs = clientRect(reference->BrowserGraphics);
  out.toolbar = clientRect(reference->GraphicsToolBar1);
  const RECT min = clientRect(reference->Btn_Frmmin), close = clientRect(reference->Btn_FrmClose);
  out.buttons = {min.left, min.top, close.right, close.bottom};
  if (reference->ToolBar1) {
    out.addAccountItem = ToRECT(reference->ToolBar1->GetItemRect(0));
    const TRect tools = reference->ToolBar1->GetItemRect(4);
    out.toolsDropDown = {tools.Right - 6, tools.Top, tools.Right - 2, tools.Bottom};
  }
  reference->Hide();
  reference.reset();
  // The reference window's creation pointed the application events at it.
  Application.OnException = nullptr;
  Application.OnMessage = nullptr;
  Application.OnShortCut = nullptr;
  return out;
}

class Smoke : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(FindWindowW(L"TFFrmMain", nullptr), nullptr) << "a start window is left over";
  }
  void Start(TChildProcess& process, const std::wstring& exe, const std::wstring& params) {
    DWORD error = 0;
    ASSERT_TRUE(process.Start(exe, params, &error)) << "CreateProcess error " << error;
  }
  HWND WindowOf(const TChildProcess& process, const wchar_t* className) {
    for (const TWindowInfo& w : process.Windows())
      if (w.className == className) return w.handle;
    return nullptr;
  }
  // The band's icon, tabs, toolbar and buttons all show pictures.
  void ExpectBandDrawn(HWND game, const TBandLayout& band, const char* when) {
    SCOPED_TRACE(when);
    ASSERT_TRUE(Answers(game)) << "the launcher does not answer";
    PumpFor(300);  // its paint
    EXPECT_GE(ColoursIn(game, band.icon), 4u) << "no program icon";
    EXPECT_GE(ColoursIn(game, band.tabs), 4u) << "no tabs";
    EXPECT_GE(ColoursIn(game, band.toolbar), 4u) << "no toolbar";
    EXPECT_GE(ColoursIn(game, band.buttons), 4u) << "no title buttons";
  }
};

TEST_F(Smoke, StartWindowShowsItsPictureAndAnswers) {
  TChildProcess launcher;
  ASSERT_NO_FATAL_FAILURE(Start(launcher, LauncherExe(), L""));
  HWND start = launcher.WaitForWindow(L"TFFrmMain", 15000);
  ASSERT_NE(start, nullptr);
  ASSERT_TRUE(WaitVisible(start, 10000));
  ASSERT_NE(launcher.WaitForWindow(L"TFFrmDeleteCache", 15000), nullptr);
  PumpFor(500);
  EXPECT_TRUE(Answers(start));
  // The picture drawn for the prefix's DPI decides the size (1055 x 588 at 96).
  const uint32_t dpi = SystemDpi();
  printf("display scaling: %u DPI\n", static_cast<unsigned>(dpi));
  const RECT shown = ScreenRectOf(start);
  EXPECT_EQ(shown.right - shown.left, DpiScale(1055, dpi));
  EXPECT_EQ(shown.bottom - shown.top, DpiScale(588, dpi));
  // A layered window: read from the screen.
  EXPECT_GE(ColoursIn(nullptr, ScreenRectOf(start)), 16u);
  Shot(start, L"start-window");
  PostMessageW(start, WM_CLOSE, 0, 0);
  ASSERT_TRUE(launcher.WaitExit(10000));
  EXPECT_EQ(launcher.ExitCode(), 0u);
}

TEST_F(Smoke, GameWindowWithHandedOverPageFullScreenToolsMenuCacheCleanerAndAddAccount) {
  const std::wstring portal = DemoPortalBase();
  ASSERT_FALSE(portal.empty()) << "no demo portal";
  const TBandLayout band = MeasureBand();
  TTempDir cache;
  // The cleaner works in a cache folder of its own (named as the system names the browser's).
  const std::wstring cacheFolder = cache.Path() + L"INetCache\\";
  CreateDirectoryW(cacheFolder.c_str(), nullptr);
  TCacheFolderValue cacheValue;
  cacheValue.Set(REG_SZ, cacheFolder);

  // The launcher logs in (scripted login page) and opens the game in a window of its own.
  SetEnvironmentVariableW(L"LAUNCHER_TEST_APP_COMMAND",
                          (L"app://loadgame:%E7%8E%A9%E5%AE%B6%E4%B8%80|" + portal +
                           L"/orvane/game.php?server=1&user=a")
                              .c_str());
  TChildProcess launcher;
  ASSERT_NO_FATAL_FAILURE(
      Start(launcher, HostPath(SCRIPTED_LAUNCHER_EXE), L"|Type=NewAccount|FromHandle=0|"));
  SetEnvironmentVariableW(L"LAUNCHER_TEST_APP_COMMAND", nullptr);
  TStopwatch watch;
  HWND game = launcher.WaitForWindow(L"TFFrmBrowser", 15000);
  ASSERT_NE(game, nullptr);
  ASSERT_TRUE(WaitVisible(game, 20000)) << "the game window never showed";
  // The start window hides once the game's page has been added.
  HWND start = WindowOf(launcher, L"TFFrmMain");
  ASSERT_NE(start, nullptr);
  watch = TStopwatch();
  while (IsWindowVisible(start) && watch.Ms() < 10000) PumpFor(20);
  ASSERT_FALSE(IsWindowVisible(start)) << "the game's page was never added";

  // A second account's game handed over, as a second launcher does.
  std::wstring text;
  ASSERT_TRUE(BuildHandOverText(L"玩家二", portal + L"/orvane/game.php?server=1&user=b",
                                GetTickCount(), text));
  COPYDATASTRUCT data = {kHandOverMark, static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t)),
                         const_cast<wchar_t*>(text.c_str())};
  DWORD_PTR answer = 0;
  ASSERT_TRUE(SendMessageTimeoutW(game, WM_COPYDATA, kHandOverMark,
                                  reinterpret_cast<LPARAM>(&data), SMTO_ABORTIFHUNG, 5000, &answer));
  EXPECT_EQ(answer, 1u);
  ExpectBandDrawn(game, band, "with two tabs");
  Shot(game, L"game-window");

  // Full screen on and off: the full-screen bar shows, and goes again.
  HWND bar = WindowOf(launcher, L"TFFrmFullScreen");
  ASSERT_NE(bar, nullptr);
  PostKey(game, VK_F11);
  watch = TStopwatch();
  while (!IsWindowVisible(bar) && launcher.Running() && watch.Ms() < 10000) PumpFor(20);
  ASSERT_TRUE(launcher.Running()) << "ended on entering full screen";
  EXPECT_TRUE(IsWindowVisible(bar)) << "no full screen";
  EXPECT_TRUE(Answers(game));
  PostKey(game, VK_F11);
  watch = TStopwatch();
  while (IsWindowVisible(bar) && launcher.Running() && watch.Ms() < 10000) PumpFor(20);
  ASSERT_TRUE(launcher.Running()) << "ended on leaving full screen";
  EXPECT_FALSE(IsWindowVisible(bar)) << "still in full screen";
  ExpectBandDrawn(game, band, "after full screen");

  // The tools menu from the toolbar; its third entry (清除缓存) opens the cache cleaner.
  PostClick(game, Centre(band.toolsDropDown));
  HWND menu = nullptr;
  watch = TStopwatch();
  while (!(menu = FindWindowW(L"#32768", nullptr)) || !IsWindowVisible(menu)) {
    ASSERT_LT(watch.Ms(), 10000.0) << "the tools menu did not open";
    PumpFor(50);
  }
  EXPECT_GE(ColoursIn(nullptr, ScreenRectOf(menu)), 3u);
  for (int i = 0; i < 3; ++i) PostKey(menu, VK_DOWN);
  PostKey(menu, VK_RETURN);
  HWND cleaner = WindowOf(launcher, L"TFFrmDeleteCache");
  ASSERT_NE(cleaner, nullptr);
  ASSERT_TRUE(WaitVisible(cleaner, 10000)) << "the cache cleaner did not show";
  PumpFor(500);
  EXPECT_TRUE(Answers(cleaner));
  // Its notice when done (an empty cache folder: nothing or little to clean).
  const TMessageBoxView notice = WaitMessageBox(L"系统提示", 10000);
  ASSERT_NE(notice.handle, nullptr) << "the cache cleaner never finished";
  PumpFor(300);
  EXPECT_GE(ColoursIn(cleaner, {0, 0, 343, 126}), 8u);
  Shot(cleaner, L"cache-cleaner");  // its notice over it (the window goes with the notice)
  AnswerMessageBox(notice.handle, IDOK);
  EXPECT_TRUE(Answers(cleaner));
  PostMessageW(cleaner, WM_CLOSE, 0, 0);
  watch = TStopwatch();
  while (IsWindowVisible(cleaner) && watch.Ms() < 10000) PumpFor(50);
  ExpectBandDrawn(game, band, "after the cache cleaner");

  // The add-account dialog under its toolbar item.
  PostClick(game, Centre(band.addAccountItem));
  HWND addAccount = WindowOf(launcher, L"TFFrmAddAccount");
  ASSERT_NE(addAccount, nullptr);
  ASSERT_TRUE(WaitVisible(addAccount, 10000)) << "the add-account dialog did not show";
  PumpFor(500);
  EXPECT_TRUE(Answers(addAccount));
  EXPECT_GE(ColoursIn(nullptr, ScreenRectOf(addAccount)), 8u);
  Shot(addAccount, L"add-account");
  PostMessageW(addAccount, WM_CLOSE, 0, 0);
  PumpFor(300);
  ExpectBandDrawn(game, band, "after the add-account dialog");
  EXPECT_TRUE(launcher.Running());
}

TEST_F(Smoke, DesktopIconAndItsTipShowAndAnswer) {
  TFakeDesktop desktop;
  ASSERT_TRUE(desktop.Start({L"回收站", kTitle}, kTitle)) << desktop.Failure();
  ASSERT_TRUE(desktop.Command(L"icons"));
  TChildProcess icon;
  ASSERT_NO_FATAL_FAILURE(Start(icon, LauncherExe(), L"|Type=CreateDeskIcon|"));
  HWND tip = icon.WaitForWindow(L"TFFrmDeskTip", 15000);
  ASSERT_NE(tip, nullptr);
  ASSERT_TRUE(WaitVisible(tip, 10000));
  HWND window = WindowOf(icon, L"TFFrmDeskIcon");
  ASSERT_NE(window, nullptr);
  ASSERT_TRUE(WaitVisible(window, 10000));
  PumpFor(500);
  EXPECT_TRUE(Answers(window));
  EXPECT_TRUE(Answers(tip));
  EXPECT_GE(ColoursIn(nullptr, ScreenRectOf(tip)), 8u);
  EXPECT_GE(ColoursIn(nullptr, ScreenRectOf(window)), 4u);
  PostMessageW(window, WM_CLOSE, 0, 0);
  ASSERT_TRUE(icon.WaitExit(10000));
  EXPECT_EQ(icon.ExitCode(), 0u);
}

}  // namespace
