// The game window's screenshot (F12, "截图") and page zoom (Ctrl + wheel, Ctrl+=, Ctrl+-, Ctrl+0)
// as a real window in this process with scripted pages: the PNG file and the clipboard picture
// of the active page, folder names from hostile captions, a failing folder, resources over 200
// captures; the zoom asked of each page, clamped, per tab and again after a reload; and the
// system control taking (or refusing) the optical zoom.
#include <gtest/gtest.h>

#include <windows.h>
#include <psapi.h>

#include "core/Dpi.h"
#include "forms/FrmScreenshotNotice.h"
#include "platform/Application.h"
#include "platform/PageCapture.h"
#include "platform/WebBrowser.h"
#include "tests/win/GameWindowTestSupport.h"
#include "tests/win/TestSupport.h"
#include "tests/win/UITestHost.h"
#include "tools/common/ProcessFigures.h"
#include "ui/stdUIGraphics.h"
#include "ui/stdUILabel.h"
#include "ui/stdUIimage.h"

#include <memory>
#include <string>
#include <vector>

using namespace gamewindow;
using testsupport::ReadFileBytes;
using testsupport::TTempDir;
using testsupport::WaitMessageBox;
using testsupport::WriteFileBytes;

namespace {

// Posts a key-down with Ctrl (and Alt when asked) held in this thread's keyboard state, and lets
// the message loop take it as a typed key.
void PressCtrlKey(HWND target, WPARAM key, bool alt = false) {
  BYTE saved[256], state[256];
  GetKeyboardState(saved);
  memcpy(state, saved, sizeof(state));
  state[VK_CONTROL] |= 0x80;
  if (alt) state[VK_MENU] |= 0x80;
  SetKeyboardState(state);
  PostMessageW(target, WM_KEYDOWN, key, 1);
  Pump(10);
  SetKeyboardState(saved);
}

void Wheel(HWND target, int delta, bool ctrl) {
  PostMessageW(target, WM_MOUSEWHEEL, MAKEWPARAM(ctrl ? MK_CONTROL : 0, delta), MAKELPARAM(50, 50));
  Pump(10);
}

// The files of a folder (names only), none when it does not exist.
std::vector<std::wstring> FilesIn(const std::wstring& folder) {
  std::vector<std::wstring> names;
  WIN32_FIND_DATAW data;
  HANDLE find = FindFirstFileW((folder + L"\\*").c_str(), &data);
  if (find == INVALID_HANDLE_VALUE) return names;
  do {
    if (!(data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) names.push_back(data.cFileName);
  } while (FindNextFileW(find, &data));
  FindClose(find);
  return names;
}

bool IsDigits(const std::wstring& s, size_t from, size_t count) {
  if (s.size() < from + count) return false;
  for (size_t i = from; i < from + count; ++i)
    if (s[i] < L'0' || s[i] > L'9') return false;
  return true;
}

// yyyyMMdd_HHmmss_fff.png
bool LooksLikeShotName(const std::wstring& n) {
  return n.size() == 23 && IsDigits(n, 0, 8) && n[8] == L'_' && IsDigits(n, 9, 6) &&
         n[15] == L'_' && IsDigits(n, 16, 3) && n.compare(19, 4, L".png") == 0;
}

Gdiplus::ARGB Argb(COLORREF c) {
  return 0xFF000000u | (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c);
}

// The clipboard's CF_DIB: its header and the pixel (x, y) counted from the top, as ARGB (the
// fourth byte as alpha, as some readers take it).
struct TClipboardDib {
  bool present = false;
  BITMAPINFOHEADER header = {};
  std::vector<Gdiplus::ARGB> samples;  // at the requested points
};

TClipboardDib ReadClipboardDib(HWND owner, const std::vector<POINT>& points) {
  TClipboardDib out;
  if (!OpenClipboard(owner)) return out;
  HANDLE data = GetClipboardData(CF_DIB);
  const auto* p = data ? static_cast<const BYTE*>(GlobalLock(data)) : nullptr;
  if (p && GlobalSize(data) >= sizeof(BITMAPINFOHEADER)) {
    out.present = true;
    memcpy(&out.header, p, sizeof(out.header));
    const BITMAPINFOHEADER& h = out.header;
    const size_t row = static_cast<size_t>(h.biWidth) * 4;
    const size_t need = h.biSize + row * (h.biHeight < 0 ? -h.biHeight : h.biHeight);
    if (h.biBitCount == 32 && h.biCompression == BI_RGB && GlobalSize(data) >= need) {
      for (POINT pt : points) {
        const int y = h.biHeight > 0 ? h.biHeight - 1 - pt.y : pt.y;
        const BYTE* px = p + h.biSize + row * y + pt.x * 4;
        out.samples.push_back((static_cast<Gdiplus::ARGB>(px[3]) << 24) | (px[2] << 16) |
                              (px[1] << 8) | px[0]);
      }
    }
  }
  if (p) GlobalUnlock(data);
  CloseClipboard();
  return out;
}

void EmptyTheClipboard(HWND owner) {
  if (OpenClipboard(owner)) {
    EmptyClipboard();
    CloseClipboard();
  }
}

class ScreenshotTest : public GameWindowTest {
 protected:
  void SetUp() override {
    GameWindowTest::SetUp();
    FFrmBrowser->ScreenshotRoot = dir.Path() + L"Orvane";
    EmptyTheClipboard(hwnd());
  }
  void TearDown() override {
    FFrmBrowser->ScreenshotRoot.clear();
    if (FFrmBrowser->NoticeVisible()) FFrmBrowser->tmrNotice.OnTimer();
    GameWindowTest::TearDown();
  }
  std::wstring Folder(const std::wstring& name) const { return dir.Path() + L"Orvane\\" + name; }

  TTempDir dir;
};

}  // namespace

TEST_F(ScreenshotTest, F12SavesTheActivePageAtItsSizeAndPutsItOnTheClipboard) {
  AddTab(L"http://game.example/a", L"玩家一号");
  AddTab(L"http://game.example/b", L"玩家二号");
  TStdEmBrowser* page = FFrmBrowser->TabSet->GetPage(1);
  TScriptedWebEngine* engine = Engine(1);
  engine->pattern = true;
  const int w = page->Width(), h = page->Height();
  ASSERT_GT(w, 100);
  ASSERT_GT(h, 100);
  const size_t navigations = engine->navigations.size();
  const TSizeRect bounds = FFrmBrowser->TabSet->PageBounds();

  // The band's left end (the program icon) as the screen shows it; the tabs beside it animate
  // while their pages load.
  auto bandLeft = [this] {
    std::vector<COLORREF> pixels;
    for (int y = 2; y < 31; ++y)
      for (int x = 2; x < 31; ++x) pixels.push_back(ScreenPixel(hwnd(), x, y));
    return pixels;
  };
  const std::vector<COLORREF> bandBefore = bandLeft();

  PostMessageW(page->Handle(), WM_KEYDOWN, VK_F12, 1);
  Pump(20);
  EXPECT_EQ(bandLeft(), bandBefore) << "the notice drew outside its place";

  // One file, in the active account's folder only, named by the time of capture.
  EXPECT_TRUE(FilesIn(Folder(L"玩家一号")).empty());
  const std::vector<std::wstring> files = FilesIn(Folder(L"玩家二号"));
  ASSERT_EQ(files.size(), 1u);
  EXPECT_TRUE(LooksLikeShotName(files[0])) << files[0];
  const std::wstring path = Folder(L"玩家二号") + L"\\" + files[0];
  {
    Gdiplus::Bitmap shot(path.c_str());
    ASSERT_EQ(shot.GetLastStatus(), Gdiplus::Ok);
    EXPECT_EQ(static_cast<int>(shot.GetWidth()), w);
    EXPECT_EQ(static_cast<int>(shot.GetHeight()), h);
    // The page's four quadrants, corners included: the page alone, not the band.
    const POINT at[4] = {{0, 0}, {w - 1, 0}, {0, h - 1}, {w - 1, h - 1}};
    for (int i = 0; i < 4; ++i)
      EXPECT_EQ(PixelAt(&shot, at[i].x, at[i].y), Argb(TScriptedWebEngine::PatternColors[i])) << i;
  }
  // The same picture on the clipboard.
  const TClipboardDib dib =
      ReadClipboardDib(hwnd(), {{0, 0}, {w - 1, 0}, {0, h - 1}, {w - 1, h - 1}});
  ASSERT_TRUE(dib.present);
  EXPECT_EQ(dib.header.biWidth, w);
  EXPECT_EQ(dib.header.biHeight < 0 ? -dib.header.biHeight : dib.header.biHeight, h);
  ASSERT_EQ(dib.samples.size(), 4u);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(dib.samples[i], Argb(TScriptedWebEngine::PatternColors[i]));

  // The page is untouched: not reloaded, not navigated, not moved.
  EXPECT_EQ(engine->refreshes, 0);
  EXPECT_EQ(engine->navigations.size(), navigations);
  EXPECT_EQ(page->Width(), w);
  EXPECT_EQ(page->Height(), h);
  EXPECT_EQ(FFrmBrowser->TabSet->PageBounds().Width, bounds.Width);

  // The notice in the band says where it went; no message box.
  EXPECT_TRUE(FFrmBrowser->NoticeVisible());
  EXPECT_NE(FFrmBrowser->NoticeText().find(path), std::wstring::npos) << FFrmBrowser->NoticeText();
  EXPECT_EQ(WaitMessageBox(L"", 100).handle, nullptr);
  // It lies in the band, left of the toolbar, and goes after a while.
  const TRect notice = FFrmBrowser->img_notice->GetRect();
  EXPECT_LE(notice.Right, FFrmBrowser->GraphicsToolBar1->Left());
  EXPECT_GE(notice.Top, 0);
  EXPECT_LE(notice.Bottom, 32);
  // A restore narrows the band: the notice moves with the toolbar and keeps off the buttons.
  MakeNormal(40, 30, 900, 600);
  ASSERT_TRUE(FFrmBrowser->NoticeVisible());
  EXPECT_EQ(FFrmBrowser->img_notice->GetRect().Right, FFrmBrowser->GraphicsToolBar1->Left() - 6);
  FFrmBrowser->tmrNotice.OnTimer();
  EXPECT_FALSE(FFrmBrowser->NoticeVisible());
}

// In full-screen mode the page covers the band, notice included: the notice shows over the page
// instead, as the screen shows it, lets the mouse through to the game, and follows the mode.
TEST_F(ScreenshotTest, InFullScreenTheNoticeShowsOverThePage) {
  AddTab(L"http://game.example/", L"全屏");
  Engine(0)->pattern = true;
  TStdEmBrowser* page = FFrmBrowser->TabSet->GetPage(0);
  FFrmBrowser->SetFullScreen(true);
  Pump(50);
  const int sw = GetSystemMetrics(SM_CXSCREEN);
  ASSERT_EQ(page->Width(), sw);  // the page lies over the whole window, band included
  ASSERT_EQ(page->Top(), 0);

  // What the screen shows at a point, and what lies there for the mouse.
  auto screenPixel = [](int x, int y) {
    HDC screen = GetDC(nullptr);
    const COLORREF c = GetPixel(screen, x, y);
    ReleaseDC(nullptr, screen);
    return c;
  };
  const struct {
    bool failure;
    COLORREF back;
  } cases[] = {{true, RGB(0xFF, 0xE1, 0xDC)}, {false, RGB(0xFF, 0xF7, 0xD6)}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.failure ? "a failure" : "a saved picture");
    // A file standing where the screenshot folder would be makes the saving fail.
    const std::wstring blocker = dir.Path() + L"Orvane";
    if (c.failure) {
      ASSERT_TRUE(WriteFileBytes(blocker, "not a folder"));
    } else {
      DeleteFileW(blocker.c_str());
    }
    const std::wstring path = FFrmBrowser->TakeScreenshot();
    EXPECT_EQ(path.empty(), c.failure) << FFrmBrowser->NoticeText();
    Pump(50);
    ASSERT_TRUE(FFrmBrowser->NoticeVisible());
    if (!c.failure) {
      EXPECT_NE(FFrmBrowser->NoticeText().find(path), std::wstring::npos);
    }
    EXPECT_FALSE(FFrmBrowser->img_notice->Visible()) << "shown in the band, under the page";
    TFFrmScreenshotNotice* notice = FFrmBrowser->FullScreenNotice.get();
    ASSERT_NE(notice, nullptr);
    const HWND shown = notice->Handle();
    EXPECT_TRUE(IsWindowVisible(shown));
    EXPECT_EQ(GetParent(shown), hwnd());
    EXPECT_NE(GetActiveWindow(), shown);
    // Above the page among the game window's children.
    bool abovePage = false;
    for (HWND w = GetWindow(hwnd(), GW_CHILD); w; w = GetWindow(w, GW_HWNDNEXT)) {
      if (w == shown) abovePage = true;
      if (w == shown || w == page->Handle()) break;
    }
    EXPECT_TRUE(abovePage);
    // At the right of the screen under the full-screen bar (which comes down over the top of the
    // page when the mouse touches it), the whole text within the screen.
    RECT r = {}, bar = {};
    GetWindowRect(shown, &r);
    ASSERT_TRUE(FFrmFullScreen->Visible());
    GetWindowRect(FFrmFullScreen->Handle(), &bar);
    EXPECT_EQ(r.right, sw - TFFrmScreenshotNotice::kMargin);
    EXPECT_EQ(r.top, bar.bottom - bar.top + TFFrmScreenshotNotice::kMargin);
    EXPECT_GE(r.left, TFFrmScreenshotNotice::kMargin);
    EXPECT_EQ(notice->lab_notice->Caption(), FFrmBrowser->NoticeText());
    // The screen shows its border and background where the page lies under it.
    const int y = (r.top + r.bottom) / 2;
    EXPECT_EQ(screenPixel(r.right - 1, y), RGB(0xB8, 0xA8, 0x78));
    EXPECT_EQ(screenPixel(r.right - 3, y), c.back);
    EXPECT_EQ(screenPixel(r.left + 2, r.top + 1), c.back);
    // The mouse goes through to the game.
    EXPECT_NE(WindowFromPoint(POINT{r.right - 3, y}), shown);
  }

  // Out of full screen the notice moves to the band; back in, over the page again.
  FFrmBrowser->SetFullScreen(false);
  EXPECT_TRUE(FFrmBrowser->NoticeVisible());
  EXPECT_TRUE(FFrmBrowser->img_notice->Visible());
  EXPECT_FALSE(FFrmBrowser->FullScreenNotice->Showing());
  FFrmBrowser->SetFullScreen(true);
  EXPECT_TRUE(FFrmBrowser->FullScreenNotice->Showing());
  EXPECT_FALSE(FFrmBrowser->img_notice->Visible());
  // Its time ends it there too.
  FFrmBrowser->tmrNotice.OnTimer();
  EXPECT_FALSE(FFrmBrowser->NoticeVisible());
  EXPECT_FALSE(FFrmBrowser->FullScreenNotice->Showing());
  FFrmBrowser->SetFullScreen(false);
}

TEST_F(ScreenshotTest, MenuEntrySitsBeforeExitAndTakesTheSamePicture) {
  ASSERT_GE(FFrmBrowser->pmNotify.Count(), 2);
  const int last = FFrmBrowser->pmNotify.Count() - 1;
  EXPECT_EQ(FFrmBrowser->pmNotify.Items(last), FFrmBrowser->N7);
  EXPECT_EQ(FFrmBrowser->pmNotify.Items(last - 1), FFrmBrowser->N8);
  EXPECT_EQ(FFrmBrowser->N8->Caption, L"截图");
  AddTab(L"http://game.example/", L"acc");
  Engine(0)->pattern = true;
  FFrmBrowser->N8->Click();
  EXPECT_EQ(FilesIn(Folder(L"acc")).size(), 1u);
  // Two captures within one millisecond keep both pictures.
  const std::wstring first = FFrmBrowser->TakeScreenshot();
  const std::wstring second = FFrmBrowser->TakeScreenshot();
  EXPECT_FALSE(first.empty());
  EXPECT_FALSE(second.empty());
  EXPECT_NE(first, second);
  EXPECT_EQ(FilesIn(Folder(L"acc")).size(), 3u);
}

TEST_F(ScreenshotTest, HostileCaptionsMakeSafeFolders) {
  const struct {
    const wchar_t* caption;
    const wchar_t* folder;
  } cases[] = {
      {L"a\\b/c:d*e?f\"g<h>i|j", L"a_b_c_d_e_f_g_h_i_j"},
      {L"CON", L"_CON"},
      {L"..\\..\\escape.", L".._.._escape"},
  };
  for (const auto& c : cases) {
    const int index = AddTab(L"http://game.example/", c.caption);  // the active tab
    Engine(index)->pattern = true;
    const std::wstring path = FFrmBrowser->TakeScreenshot();
    EXPECT_EQ(path.rfind(Folder(c.folder) + L"\\", 0), 0u) << path;
    EXPECT_EQ(FilesIn(Folder(c.folder)).size(), 1u) << c.folder;
  }
  // Nothing was written outside the screenshot folder.
  EXPECT_TRUE(FilesIn(dir.Path()).empty());
  EXPECT_EQ(GetFileAttributesW((dir.Path() + L"escape").c_str()), INVALID_FILE_ATTRIBUTES);
}

TEST_F(ScreenshotTest, WithoutTheDocumentsDrawingTheWindowsPixelsAreCopied) {
  AddTab(L"http://game.example/", L"pixels");
  TStdEmBrowser* page = FFrmBrowser->TabSet->GetPage(0);
  Pump(20);
  // The engine draws nothing of its own (as the system control without a document): what the
  // page window shows is taken.
  const int w = page->Width(), h = page->Height();
  {
    HDC dc = GetDC(page->Handle());
    HBRUSH red = CreateSolidBrush(RGB(250, 10, 10)), blue = CreateSolidBrush(RGB(10, 10, 250));
    RECT left = {0, 0, w / 2, h}, right = {w / 2, 0, w, h};
    FillRect(dc, &left, red);
    FillRect(dc, &right, blue);
    DeleteObject(red);
    DeleteObject(blue);
    ReleaseDC(page->Handle(), dc);
  }
  const std::wstring path = FFrmBrowser->TakeScreenshot();
  ASSERT_FALSE(path.empty()) << FFrmBrowser->NoticeText();
  Gdiplus::Bitmap shot(path.c_str());
  ASSERT_EQ(shot.GetLastStatus(), Gdiplus::Ok);
  EXPECT_EQ(static_cast<int>(shot.GetWidth()), w);
  EXPECT_EQ(static_cast<int>(shot.GetHeight()), h);
  EXPECT_EQ(PixelAt(&shot, 2, h / 2), Argb(RGB(250, 10, 10)));
  EXPECT_EQ(PixelAt(&shot, w - 3, h / 2), Argb(RGB(10, 10, 250)));
}

TEST_F(ScreenshotTest, FromTheTrayMenuAHiddenPageIsTakenOnlyWhenItDrawsItself) {
  AddTab(L"http://game.example/", L"tray");
  FFrmBrowser->HideToTray();
  // The document draws itself also while the window is hidden.
  Engine(0)->pattern = true;
  FFrmBrowser->N8->Click();
  EXPECT_EQ(FilesIn(Folder(L"tray")).size(), 1u) << FFrmBrowser->NoticeText();
  // Without that, a hidden window has no pixels to copy: nothing is written, and the notice
  // (seen once the window is back) says why.
  Engine(0)->pattern = false;
  EXPECT_TRUE(FFrmBrowser->TakeScreenshot().empty());
  EXPECT_EQ(FilesIn(Folder(L"tray")).size(), 1u);
  EXPECT_EQ(FFrmBrowser->NoticeText(), L"截图失败：游戏页面不在屏幕上");
  FFrmBrowser->RestoreFromTray();
  EXPECT_TRUE(FFrmBrowser->NoticeVisible());
}

TEST_F(ScreenshotTest, AFolderThatCannotBeMadeIsReportedOnceAndTheClipboardStillGetsThePicture) {
  // A file stands where the screenshot folder would be.
  ASSERT_TRUE(WriteFileBytes(dir.Path() + L"Orvane", "not a folder"));
  AddTab(L"http://game.example/", L"acc");
  Engine(0)->pattern = true;
  EXPECT_TRUE(FFrmBrowser->TakeScreenshot().empty());
  EXPECT_TRUE(FFrmBrowser->NoticeVisible());
  const std::wstring text = FFrmBrowser->NoticeText();
  EXPECT_EQ(text.rfind(L"截图未能保存：无法创建文件夹 ", 0), 0u) << text;
  EXPECT_NE(text.find(L"已复制到剪贴板"), std::wstring::npos) << text;
  EXPECT_EQ(WaitMessageBox(L"", 100).handle, nullptr);
  const int w = FFrmBrowser->TabSet->GetPage(0)->Width();
  const TClipboardDib dib = ReadClipboardDib(hwnd(), {{0, 0}});
  ASSERT_TRUE(dib.present);
  EXPECT_EQ(dib.header.biWidth, w);
  // The file is left as it was.
  EXPECT_EQ(ReadFileBytes(dir.Path() + L"Orvane"), "not a folder");
}

TEST_F(ScreenshotTest, TwoHundredCapturesLeaveGdiObjectsHandlesAndMemoryFlat) {
  AddTab(L"http://game.example/", L"acc");
  Engine(0)->pattern = true;
  // Counted by trying handles where the system reports no counts (Wine).
  using process_figures::ReadProcessFigures;
  // Warm-up: the encoder, the notice's elements and font are made once.
  for (int i = 0; i < 10; ++i) ASSERT_FALSE(FFrmBrowser->TakeScreenshot().empty());
  Pump(10);
  const process_figures::TProcessFigures start = ReadProcessFigures();
  for (int i = 0; i < 200; ++i) {
    ASSERT_FALSE(FFrmBrowser->TakeScreenshot().empty()) << i << " " << FFrmBrowser->NoticeText();
    if (i % 20 == 0) Pump(1);
  }
  Pump(10);
  EXPECT_EQ(FilesIn(Folder(L"acc")).size(), 210u);
  const process_figures::TProcessFigures end = ReadProcessFigures();
  ASSERT_GT(start.GdiObjects, 0u);
  ASSERT_GT(start.UserObjects, 0u);
  ASSERT_GT(start.Handles, 0u);
  ASSERT_GT(start.PrivateMB, 0);
  EXPECT_LE(end.GdiObjects, start.GdiObjects + 3);
  EXPECT_LE(end.UserObjects, start.UserObjects + 3);
  EXPECT_LE(end.Handles, start.Handles + 5);
  EXPECT_LE(end.PrivateMB, start.PrivateMB * 1.05) << "private MB " << start.PrivateMB << " -> "
                                                    << end.PrivateMB;
}

// ---- page zoom ------------------------------------------------------------------------------

TEST_F(GameWindowTest, CtrlKeysZoomTheActivePageInTenPercentStepsClamped) {
  AddTab(L"http://game.example/", L"acc");
  TStdEmBrowser* page = FFrmBrowser->TabSet->GetPage(0);
  TScriptedWebEngine* engine = Engine(0);
  HWND target = page->Handle();
  EXPECT_EQ(page->Zoom(), 100);
  PressCtrlKey(target, VK_OEM_PLUS);
  PressCtrlKey(target, VK_OEM_PLUS);
  PressCtrlKey(hwnd(), VK_OEM_PLUS);  // on the window itself too
  EXPECT_EQ(engine->zooms, (std::vector<int>{110, 120, 130}));
  PressCtrlKey(target, VK_OEM_MINUS);
  EXPECT_EQ(page->Zoom(), 120);
  PressCtrlKey(target, '0');
  EXPECT_EQ(page->Zoom(), 100);
  EXPECT_EQ(engine->zooms.back(), 100);
  for (int i = 0; i < 20; ++i) PressCtrlKey(target, VK_OEM_PLUS);
  EXPECT_EQ(page->Zoom(), 200);
  EXPECT_EQ(engine->zooms.back(), 200);
  for (int i = 0; i < 20; ++i) PressCtrlKey(target, VK_OEM_MINUS);
  EXPECT_EQ(page->Zoom(), 50);
  EXPECT_EQ(engine->zooms.back(), 50);
  // Not zoom keys: without Ctrl, with Ctrl+Alt, another key.
  const size_t asked = engine->zooms.size();
  PostMessageW(target, WM_KEYDOWN, VK_OEM_PLUS, 1);
  Pump(10);
  PressCtrlKey(target, VK_OEM_PLUS, true);
  PressCtrlKey(target, '9');
  EXPECT_EQ(engine->zooms.size(), asked);
  EXPECT_EQ(page->Zoom(), 50);
}

TEST_F(GameWindowTest, CtrlWheelZoomsByWholeNotchesAndAPlainWheelDoesNot) {
  AddTab(L"http://game.example/", L"acc");
  TStdEmBrowser* page = FFrmBrowser->TabSet->GetPage(0);
  HWND target = page->Handle();
  Wheel(target, 120, true);
  EXPECT_EQ(page->Zoom(), 110);
  Wheel(target, -240, true);
  EXPECT_EQ(page->Zoom(), 90);
  for (int i = 0; i < 2; ++i) Wheel(target, 40, true);
  EXPECT_EQ(page->Zoom(), 90);
  Wheel(target, 40, true);
  EXPECT_EQ(page->Zoom(), 100);
  Wheel(target, 120, false);
  Wheel(target, -120, false);
  EXPECT_EQ(page->Zoom(), 100);
  for (int i = 0; i < 30; ++i) Wheel(target, -120, true);
  EXPECT_EQ(page->Zoom(), 50);
}

TEST_F(GameWindowTest, ZoomBelongsToEachTabAndComesBackAfterAReload) {
  AddTab(L"http://game.example/a", L"one");
  AddTab(L"http://game.example/b", L"two");
  TstdBrowser& tabs = *FFrmBrowser->TabSet;
  tabs.ActivateTab(0);
  PressCtrlKey(tabs.GetPage(0)->Handle(), VK_OEM_PLUS);
  PressCtrlKey(tabs.GetPage(0)->Handle(), VK_OEM_PLUS);
  tabs.ActivateTab(1);
  PressCtrlKey(tabs.GetPage(1)->Handle(), VK_OEM_MINUS);
  EXPECT_EQ(tabs.GetPage(0)->Zoom(), 120);
  EXPECT_EQ(tabs.GetPage(1)->Zoom(), 90);
  EXPECT_EQ(Engine(0)->zooms, (std::vector<int>{110, 120}));
  EXPECT_EQ(Engine(1)->zooms, (std::vector<int>{90}));

  // F5 reloads tab 1 and asks for its 90 % again, and again when the new document completes
  // (the system control raises none for a reload, other engines may); tab 0 is not asked.
  tabs.ActivateTab(1);
  PostMessageW(hwnd(), WM_KEYDOWN, VK_F5, 1);
  Pump(10);
  EXPECT_EQ(Engine(1)->refreshes, 1);
  EXPECT_EQ(Engine(1)->zooms, (std::vector<int>{90, 90}));
  Engine(1)->RaiseDocumentComplete(L"http://game.example/b");
  EXPECT_EQ(Engine(1)->zooms, (std::vector<int>{90, 90, 90}));
  EXPECT_EQ(Engine(0)->zooms, (std::vector<int>{110, 120}));
  EXPECT_EQ(tabs.GetPage(1)->Zoom(), 90);
  // A frame's document is not the page's: nothing asked.
  ComPtr<IDispatch> frame = TScriptedWebEngine::NewFrame();
  Engine(1)->RaiseDocumentComplete(L"http://game.example/frame", frame.get());
  EXPECT_EQ(Engine(1)->zooms.size(), 3u);
  // A page at 100 % is left alone, reloaded or not.
  PressCtrlKey(tabs.GetPage(1)->Handle(), '0');
  const size_t asked = Engine(1)->zooms.size();
  Engine(1)->RaiseDocumentComplete(L"http://game.example/b");
  PostMessageW(hwnd(), WM_KEYDOWN, VK_F5, 1);
  Pump(10);
  EXPECT_EQ(Engine(1)->refreshes, 2);
  EXPECT_EQ(Engine(1)->zooms.size(), asked);
}

TEST(WebBrowserControl, OpticalZoomIsTakenOrItsRefusalIgnored) {
  // The system control (under Wine it has no HTML engine): the command goes to it, and whatever
  // it answers, the page keeps the zoom asked for and goes on working.
  TWebBrowser browser(nullptr);
  ASSERT_TRUE(browser.Application()) << "the system control was not created";
  std::vector<std::wstring> seen;
  browser.OnBeforeNavigate2 = [&seen](TWebBrowser*, IDispatch*, VARIANT* url, VARIANT*, VARIANT*,
                                      VARIANT*, VARIANT*, VARIANT_BOOL& cancel) {
    seen.push_back(VariantText(url));
    cancel = VARIANT_TRUE;
  };
  const HRESULT hr = browser.SetZoom(150);
  EXPECT_EQ(browser.Zoom(), 150) << std::hex << hr;
  browser.ApplyZoom();
  EXPECT_EQ(browser.Zoom(), 150);
  // Without a document there is nothing to draw: refused, not crashed.
  ScopedMemDC dc;
  EXPECT_TRUE(FAILED(browser.DrawContent(dc, 10, 10)));
  // The control still answers.
  browser.Navigate(L"app://after-zoom");
  const DWORD start = GetTickCount();
  while (seen.empty() && GetTickCount() - start < 3000) {
    Application.ProcessMessages();
    Sleep(5);
  }
  EXPECT_EQ(seen, (std::vector<std::wstring>{L"app://after-zoom"}));
}

// ---- pages at another display scale --------------------------------------------------------

// The control scales pages for the display by itself (the host says it is DPI-aware), so at
// 120, 144 or 192 DPI the player's zoom goes to it as it is: 110 % is 110, not 110 x 1.5, and a
// page at 100 % is left alone. Screenshots hold the page at the screen's own pixels.
class DpiPages : public ScreenshotTest {};

TEST_F(DpiPages, ThePlayersZoomGoesToTheControlAsItIsAtTheSystemsScale) {
  ASSERT_NE(testsupport::TestDpi(), 96u);
  AddTab(L"http://game.example/a", L"acc");
  TStdEmBrowser* page = FFrmBrowser->TabSet->GetPage(0);
  TScriptedWebEngine* engine = Engine(0);
  EXPECT_EQ(page->OpticalZoom(), 100);
  PressCtrlKey(page->Handle(), VK_OEM_PLUS);
  PressCtrlKey(page->Handle(), VK_OEM_PLUS);
  Wheel(page->Handle(), -120, true);
  EXPECT_EQ(engine->zooms, (std::vector<int>{110, 120, 110}));
  EXPECT_EQ(page->OpticalZoom(), 110);
  // A new document asks for the zoom again, as it is.
  engine->RaiseDocumentComplete(L"http://game.example/a");
  EXPECT_EQ(engine->zooms.back(), 110);
  PressCtrlKey(page->Handle(), '0');
  EXPECT_EQ(engine->zooms.back(), 100);
  const size_t asked = engine->zooms.size();
  engine->RaiseDocumentComplete(L"http://game.example/a");
  PostMessageW(hwnd(), WM_KEYDOWN, VK_F5, 1);
  Pump(10);
  EXPECT_EQ(engine->zooms.size(), asked) << "a page at 100 % needs nothing at the system's DPI";
}

TEST_F(DpiPages, AMoveToAMonitorOfAnotherScaleSendsEachPageItsZoomAgain) {
  AddTab(L"http://game.example/a", L"acc");
  TStdEmBrowser* first = FFrmBrowser->TabSet->GetPage(0);
  PressCtrlKey(first->Handle(), VK_OEM_PLUS);
  PressCtrlKey(first->Handle(), VK_OEM_PLUS);
  ASSERT_EQ(first->Zoom(), 120);
  AddTab(L"http://game.example/b", L"acc2");
  const size_t askedFirst = Engine(0)->zooms.size(), askedSecond = Engine(1)->zooms.size();
  const uint32_t dpi = testsupport::TestDpi();
  for (uint32_t to : {96u, dpi}) {
    RECT suggested{};
    GetWindowRect(hwnd(), &suggested);
    suggested.right = suggested.left + DpiScale(1000, to);
    suggested.bottom = suggested.top + DpiScale(700, to);
    SendMessageW(hwnd(), WM_DPICHANGED, MAKEWPARAM(to, to), reinterpret_cast<LPARAM>(&suggested));
    Pump(10);
  }
  // Twice each: once per change, whatever the zoom (a page at 100 % on a monitor of the system's
  // scale is told so too, after a stay on another one).
  ASSERT_EQ(Engine(0)->zooms.size(), askedFirst + 2);
  EXPECT_EQ(Engine(0)->zooms.back(), first->OpticalZoom());
  EXPECT_EQ(first->OpticalZoom(), 120) << "Wine gives every monitor the system's DPI";
  ASSERT_EQ(Engine(1)->zooms.size(), askedSecond + 2);
  EXPECT_EQ(Engine(1)->zooms.back(), 100);
}

TEST_F(DpiPages, F12TakesThePageAtTheScreensOwnPixels) {
  AddTab(L"http://game.example/a", L"玩家一号");
  TStdEmBrowser* page = FFrmBrowser->TabSet->GetPage(0);
  Engine(0)->pattern = true;
  RECT client{};
  ASSERT_TRUE(GetClientRect(page->Handle(), &client));
  const int w = client.right, h = client.bottom;
  EXPECT_EQ(page->Width(), w);
  EXPECT_EQ(page->Height(), h);
  PostMessageW(page->Handle(), WM_KEYDOWN, VK_F12, 1);
  std::vector<std::wstring> files;
  for (int i = 0; i < 100 && files.empty(); ++i) {  // a loaded machine may take a while
    Pump(20);
    files = FilesIn(Folder(L"玩家一号"));
  }
  ASSERT_EQ(files.size(), 1u);
  Gdiplus::Bitmap shot((Folder(L"玩家一号") + L"\\" + files[0]).c_str());
  ASSERT_EQ(shot.GetLastStatus(), Gdiplus::Ok);
  EXPECT_EQ(static_cast<int>(shot.GetWidth()), w);
  EXPECT_EQ(static_cast<int>(shot.GetHeight()), h);
  // Each quadrant's edges land where the page has them (a picture scaled after taking it would
  // blur or move the seams between them).
  const int mx = w / 2, my = h / 2;
  const POINT at[8] = {{0, 0}, {mx - 1, my - 1}, {w - 1, 0}, {mx, my - 1},
                       {0, h - 1}, {mx - 1, my}, {w - 1, h - 1}, {mx, my}};
  for (int i = 0; i < 8; ++i)
    EXPECT_EQ(PixelAt(&shot, at[i].x, at[i].y), Argb(TScriptedWebEngine::PatternColors[i / 2]))
        << at[i].x << "," << at[i].y;
  FFrmBrowser->tmrNotice.OnTimer();
}
