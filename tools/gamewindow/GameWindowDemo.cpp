// The game window outside the launcher, with scripted pages (Wine has no HTML engine): for the
// README pictures and the game-window benchmark. Not a test.
//
//   GameWindowDemo.exe --shots DIR   three tabs (one loading) and the tools menu open, then full
//                                    screen with its bar, then a screenshot's notice, then one in
//                                    full screen (over the page, under the bar). At each
//                                    stage it writes DIR\<stage>.ready and waits for
//                                    DIR\<stage>.taken (tools/gamewindow/shots.sh
//                                    takes the screenshot in between); it ends by itself.
//   GameWindowDemo.exe --bench [SECONDS]
//                                    prints the cost of one resize step of the 1920x1080 window
//                                    in a border drag (size handler and the paint it causes)
//                                    against the same step of a bare window below it (the floor
//                                    on this display), taken in turns; the pieces of a step that
//                                    composes the whole band; one full-window BitBlt (memory to
//                                    memory, and onto the window); full-quality resizes between
//                                    widths it had and to new widths; and the CPU time the process
//                                    uses with 10 idle tabs over SECONDS (default 10), scaled to
//                                    30 s.
//   GameWindowDemo.exe --long-session
//                                    opens and closes 500 tabs and hides and shows the game
//                                    window 200 times (to the notification area and back), and
//                                    prints private memory, GDI objects, user objects and handles
//                                    before and after, with the growth.
#include <windows.h>
#include <psapi.h>
#include <ocidl.h>
#include <shellapi.h>

#include "core/Config.h"
#include "forms/FrmAddAccount.h"
#include "forms/FrmBrowser.h"
#include "forms/FrmDeleteCache.h"
#include "forms/FrmFullScreen.h"
#include "platform/Application.h"
#include "platform/ScopedWin.h"
#include "platform/ScriptedWebEngine.h"
#include "platform/WindowPlacementStore.h"
#include "ui/stdUIGraphics.h"
#include "ui/stdUIFont.h"
#include "ui/stdUISkin.h"
#include "tools/common/ProcessFigures.h"
#include "tools/common/ShotStages.h"
#include "ui/stdUIimage.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {
using process_figures::ReadProcessFigures;
using process_figures::TProcessFigures;

using shots::PumpFor;
using shots::Stage;

// A stand-in for the game's picture in the page area (the real control renders nothing here).
LRESULT CALLBACK SceneProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg != WM_PAINT) return DefWindowProcW(hwnd, msg, wParam, lParam);
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(hwnd, &ps);
  RECT rc;  // the page's size (the stand-in is larger, so it covers the page at any size)
  GetClientRect(GetParent(hwnd), &rc);
  const int w = rc.right, h = rc.bottom;
  Gdiplus::Graphics g(dc);
  Gdiplus::LinearGradientBrush sky(Gdiplus::Point(0, 0), Gdiplus::Point(0, h),
                                   Gdiplus::Color(255, 28, 54, 92), Gdiplus::Color(255, 12, 20, 34));
  g.FillRectangle(&sky, 0, 0, w, h);
  Gdiplus::SolidBrush hill(Gdiplus::Color(255, 22, 40, 52));
  g.FillEllipse(&hill, -w / 4, h * 2 / 3, w, h);
  g.FillEllipse(&hill, w / 2, h * 3 / 4, w, h);
  g.SetTextRenderingHint(Gdiplus::TextRenderingHintAntiAliasGridFit);
  TFontFamilyRef family = ResolveFontFamily(L"WenQuanYi Micro Hei");
  if (auto font = MakeFont(family.get(), 30, Gdiplus::FontStyleBold)) {
    Gdiplus::SolidBrush text(Gdiplus::Color(230, 236, 226, 196));
    Gdiplus::StringFormat centre;
    centre.SetAlignment(Gdiplus::StringAlignmentCenter);
    centre.SetLineAlignment(Gdiplus::StringAlignmentCenter);
    g.DrawString(L"游戏画面（示意）", -1, font.get(),
                 Gdiplus::RectF(0, 0, static_cast<float>(w), static_cast<float>(h)),
                 &centre, &text);
  }
  EndPaint(hwnd, &ps);
  return 0;
}

// Lays the stand-in over a page's window.
void AddScene(TStdEmBrowser* page) {
  static bool registered = false;
  if (!registered) {
    WNDCLASSW wc = {};
    wc.lpfnWndProc = SceneProc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = L"GameScene";
    RegisterClassW(&wc);
    registered = true;
  }
  CreateWindowW(L"GameScene", L"", WS_CHILD | WS_VISIBLE, 0, 0, 4000, 3000, page->Handle(),
                nullptr, GetModuleHandleW(nullptr), nullptr);
}

int AddTab(const std::wstring& address, const std::wstring& title, bool account, bool loading,
           bool scene) {
  TstdBrowser& tabs = *FFrmBrowser->TabSet;
  const int index = tabs.AddPage(address, true);
  TStdEmBrowser* page = tabs.GetPage(index);
  page->LockCaption = account;
  tabs.SetTabTitle(index, title);
  TScriptedWebEngine* engine = TScriptedWebEngine::Of(page);
  engine->RaiseBeforeNavigate(address);  // the loading animation starts
  if (!loading) {
    engine->readyState = READYSTATE_COMPLETE;
    engine->busy = false;
  }
  if (scene) AddScene(page);
  return index;
}

std::wstring g_dir;  // where the shot stages are announced (--shots)

void RunShots() {
  // A restored window of a laptop-sized screen's game at (20, 20), in 96-DPI units.
  FFrmBrowser->Show();
  FFrmBrowser->SetWindowState(TWindowState::wsNormal);
  FFrmBrowser->SetBounds(FFrmBrowser->Scaled(20), FFrmBrowser->Scaled(20),
                         FFrmBrowser->Scaled(1100), FFrmBrowser->Scaled(660));
  AddTab(L"http://game.example/s1", L"账号：冰川之剑", true, false, true);
  AddTab(L"http://game.example/s2", L"账号：晨星", true, false, true);
  AddTab(L"http://game.example/activity", L"活动页面", false, true, true);
  FFrmBrowser->TabSet->ActivateTab(0);
  PumpFor(1500);
  // The tools menu open with its first entry selected.
  shots::MenuStage(g_dir, 8, [] {
    TstdUIToolbar* tb = FFrmBrowser->ToolBar1.get();
    FFrmBrowser->ToolBarDropDownClick(tb, tb->ItemCount() - 1);  // until the menu closes
  });
  PumpFor(300);
  FFrmBrowser->SetFullScreen(true);
  PumpFor(300);
  Stage(g_dir, L"fullscreen");
  FFrmBrowser->SetFullScreen(false);
  // A screenshot (F12): the notice in the band says where the picture went.
  PumpFor(300);
  const std::wstring shot = FFrmBrowser->TakeScreenshot();
  PumpFor(300);
  Stage(g_dir, L"notice");
  // The same in full screen, where the page covers the band: the notice shows over the page.
  FFrmBrowser->SetFullScreen(true);
  PumpFor(300);
  const std::wstring fullScreenShot = FFrmBrowser->TakeScreenshot();
  PumpFor(300);
  Stage(g_dir, L"fullscreen-notice");
  FFrmBrowser->SetFullScreen(false);
  // The pictures are not kept: their files and the folders they made (when empty) go again.
  for (const std::wstring& file : {shot, fullScreenShot}) {
    if (file.empty()) continue;
    DeleteFileW(file.c_str());
    const std::wstring folder = file.substr(0, file.find_last_of(L'\\'));
    RemoveDirectoryW(folder.c_str());
    RemoveDirectoryW(folder.substr(0, folder.find_last_of(L'\\')).c_str());
  }
}

double Seconds(const LARGE_INTEGER& a, const LARGE_INTEGER& b, const LARGE_INTEGER& f) {
  return static_cast<double>(b.QuadPart - a.QuadPart) / static_cast<double>(f.QuadPart);
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

double FileTimeMs(const FILETIME& t) {
  return (static_cast<double>(t.dwHighDateTime) * 4294967296.0 + t.dwLowDateTime) / 10000.0;
}

double ProcessCpuMs() {
  FILETIME c, e, k, u;
  GetProcessTimes(GetCurrentProcess(), &c, &e, &k, &u);
  return FileTimeMs(k) + FileTimeMs(u);
}

double ThreadCpuMs() {  // the user-interface thread (this one)
  FILETIME c, e, k, u;
  GetThreadTimes(GetCurrentThread(), &c, &e, &k, &u);
  return FileTimeMs(k) + FileTimeMs(u);
}

// The floor of a resize step on this display: a bare top-level window of the same size with one
// child window in the place of the game page, whose size handler only moves that child and whose
// paint draws nothing. Any program's resize step costs at least this. Timed like the game window's
// step (SetWindowPos, the paint it causes, a pixel read); median in ms.
LRESULT CALLBACK BareWindowProc(HWND h, UINT msg, WPARAM w, LPARAM l) {
  switch (msg) {
    case WM_SIZE: {
      HWND child = GetWindow(h, GW_CHILD);
      if (child)
        SetWindowPos(child, nullptr, 2, 32, LOWORD(l) - 4, HIWORD(l) - 34,
                     SWP_NOZORDER | SWP_NOACTIVATE);
      return 0;
    }
    case WM_ERASEBKGND:
      return 1;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      BeginPaint(h, &ps);
      EndPaint(h, &ps);
      return 0;
    }
  }
  return DefWindowProcW(h, msg, w, l);
}

// One resize step of window h to width x height, with the paint it causes and a pixel read
// (Wine hands drawing to the X server and returns at once; the read waits for it); ms.
// sizeOnly (may be null) receives the part spent in SetWindowPos with the size handler.
double ResizeStep(HWND h, HDC sync, int width, int height, double* sizeOnly = nullptr) {
  LARGE_INTEGER f, a, m, b;
  QueryPerformanceFrequency(&f);
  QueryPerformanceCounter(&a);
  SetWindowPos(h, nullptr, 0, 0, width, height, SWP_NOZORDER | SWP_NOMOVE | SWP_NOACTIVATE);
  QueryPerformanceCounter(&m);
  RedrawWindow(h, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
  GetPixel(sync, width / 2, 10);
  QueryPerformanceCounter(&b);
  if (sizeOnly) *sizeOnly = Seconds(a, m, f) * 1000;
  return Seconds(a, b, f) * 1000;
}

// The bare window of the floor at (left, top), width x height, shown; null when it cannot be made.
HWND MakeBareWindow(int left, int top, int width, int height) {
  WNDCLASSW wc = {};
  wc.lpfnWndProc = BareWindowProc;
  wc.hInstance = GetModuleHandleW(nullptr);
  wc.lpszClassName = L"BareResizeFloor";
  RegisterClassW(&wc);
  HWND h = CreateWindowExW(0, wc.lpszClassName, L"floor", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN,
                           left, top, width, height, nullptr, nullptr, wc.hInstance, nullptr);
  if (h)
    CreateWindowExW(0, L"STATIC", L"", WS_CHILD | WS_VISIBLE, 2, 32, width - 4, height - 34, h,
                    nullptr, wc.hInstance, nullptr);
  return h;
}

void RunBench(int seconds) {
  LARGE_INTEGER f;
  QueryPerformanceFrequency(&f);
  FFrmBrowser->Show();
  FFrmBrowser->SetWindowState(TWindowState::wsNormal);
  // The game window at 1920x1080 at the top of the display, and the bare window of the floor, the
  // same size, below it (tools/bench_gamewindow.sh makes the display tall enough for both without
  // overlap): their steps are taken in turn in one loop, so the load of this shared machine
  // weighs on both alike.
  const int sw = 1920, sh = 1080;
  FFrmBrowser->SetBounds(0, 0, sw, sh);
  for (int i = 0; i < 2; ++i)
    AddTab(L"http://game.example/" + std::to_wstring(i), L"账号", true, false, false);
  const HWND bare = MakeBareWindow(0, sh + 20, sw, sh);
  PumpFor(800);
  const HWND h = FFrmBrowser->Handle();

  // One resize step: a one-pixel change of width, the size handler and the paint it causes,
  // timed as the steps of a border drag (the system's sizing loop announces itself to the window
  // first and says when it ends). The steps of the two windows are taken in turns of 20, each
  // window the active one during its turn, as a window being dragged is (under Wine a step of an
  // inactive window costs several times more).
  std::vector<double> step, blit, sizeOnly, bareStep;
  ScopedGetDC sync(h), bareSync(bare);
  auto activate = [](HWND w) {
    SetForegroundWindow(w);
    SetActiveWindow(w);
    PumpFor(150);
  };
  SendMessageW(h, WM_ENTERSIZEMOVE, 0, 0);
  const uint32_t composesBefore = FFrmBrowser->UIcontainer->WholeComposes();
  for (int turn = 0, i = 0; turn < 6; ++turn) {
    activate(h);
    for (int k = 0; k < 20; ++k, ++i) {
      double size = 0;
      step.push_back(ResizeStep(h, sync, sw - (i % 2), sh, &size));
      sizeOnly.push_back(size);
      Application.ProcessMessages();
    }
    if (!bare) continue;
    activate(bare);
    for (int k = 0; k < 20; ++k) {
      bareStep.push_back(ResizeStep(bare, bareSync, sw - (k % 2), sh));
      Application.ProcessMessages();
    }
  }
  const uint32_t dragComposes = FFrmBrowser->UIcontainer->WholeComposes() - composesBefore;
  activate(h);
  // The end of the drag: the full-quality frame, once.
  LARGE_INTEGER endA, endB;
  QueryPerformanceCounter(&endA);
  SendMessageW(h, WM_EXITSIZEMOVE, 0, 0);
  GetPixel(sync, sw / 2, 10);
  QueryPerformanceCounter(&endB);
  const double dragEnd = Seconds(endA, endB, f) * 1000;
  // The same steps without a sizing loop (a program or the system resizing the window): every
  // step full quality.
  std::vector<double> plainStep;
  for (int i = 0; i < 30; ++i) {
    plainStep.push_back(ResizeStep(h, sync, sw - (i % 2), sh));
    Application.ProcessMessages();
  }
  // Steps outside a drag to a width the window has not had before (a snap, a program's resize):
  // the full-quality frame at a new size, every time.
  std::vector<double> newStep;
  for (int i = 0; i < 20; ++i) {
    newStep.push_back(ResizeStep(h, sync, sw - 2 - i, sh));
    Application.ProcessMessages();
  }
  // The size handler's pieces, timed one by one with the calls it makes (widths alternating as
  // above); each piece ends with GdiFlush so work handed on to the display is counted.
  // The band image is timed alone, then again inside the compose, which draws every element.
  const char* pieceNames[] = {"band surface (SetAttachRect)", "band nine-grid image alone",
                              "tab bar (SetTabBarWidth)",     "page bounds (child windows)",
                              "band compose (all elements)",  "band present"};
  const int kPieces = sizeof(pieceNames) / sizeof(pieceNames[0]);
  std::vector<std::vector<double>> pieces(kPieces);
  {
    TFFrmBrowser& fb = *FFrmBrowser;
    SendMessageW(h, WM_ENTERSIZEMOVE, 0, 0);  // timed as the steps of a drag
    for (int i = 0; i < 40; ++i) {
      // In the window's pixels at its DPI, as the size handler places them.
      const int w = sw - (i % 2), band = fb.Scaled(32), in = fb.Scaled(1);
      LARGE_INTEGER t[kPieces + 1];
      int k = 0;
      QueryPerformanceCounter(&t[k++]);
      fb.UIcontainer->SetAttachRect({in, in, w - in, band});
      GdiFlush();
      QueryPerformanceCounter(&t[k++]);
      if (fb.img_Frmback) {
        fb.img_Frmback->Move(0, 0, w - in, band, false);
        fb.img_Frmback->Redraw();
      }
      GdiFlush();
      QueryPerformanceCounter(&t[k++]);
      fb.TabSet->SetTabBarWidth(fb.BrowserGraphics->Width() + (i % 2 ? 1 : -1));
      QueryPerformanceCounter(&t[k++]);
      LockWindowUpdate(h);
      fb.TabSet->SetPageBounds(2 * in, band, w - 4 * in, sh - band - 2 * in - (i % 2));
      LockWindowUpdate(nullptr);
      GdiFlush();
      QueryPerformanceCounter(&t[k++]);
      fb.UIcontainer->Redraw();
      QueryPerformanceCounter(&t[k++]);
      fb.UIcontainer->Present();
      GetPixel(sync, sw / 2, 10);
      QueryPerformanceCounter(&t[k++]);
      for (int p = 0; p < kPieces; ++p) pieces[p].push_back(Seconds(t[p], t[p + 1], f) * 1000);
      Application.ProcessMessages();
    }
    SendMessageW(h, WM_EXITSIZEMOVE, 0, 0);
  }
  // A full-window BitBlt of the same size, 1920x1080: (a) between two screen-compatible memory
  // bitmaps; (b) from such a bitmap onto the game window itself, which is what a full repaint of
  // the window costs under this display (the DC is not clipped by the page windows, so all of it
  // reaches the window). Both end with a pixel read, as the step does.
  std::vector<double> blitOnto;
  {
    ScopedGetDC dc(h);
    ScopedMemDC src(dc), dst(dc);
    ScopedGdiObj<HBITMAP> srcBmp(CreateCompatibleBitmap(dc, sw, sh));
    ScopedGdiObj<HBITMAP> dstBmp(CreateCompatibleBitmap(dc, sw, sh));
    ScopedSelectObject selSrc(src, srcBmp), selDst(dst, dstBmp);
    PatBlt(src, 0, 0, sw, sh, WHITENESS);
    for (int i = 0; i < 60; ++i) {
      LARGE_INTEGER a, b;
      QueryPerformanceCounter(&a);
      BitBlt(dst, 0, 0, sw, sh, src, 0, 0, SRCCOPY);
      GetPixel(dst, sw / 2, 10);
      QueryPerformanceCounter(&b);
      blit.push_back(Seconds(a, b, f) * 1000);
    }
    HDC window = GetDCEx(h, nullptr, DCX_CACHE);  // no DCX_CLIPCHILDREN: the whole window
    for (int i = 0; window && i < 60; ++i) {
      LARGE_INTEGER a, b;
      PatBlt(src, 0, 0, 1, 1, (i % 2) ? BLACKNESS : WHITENESS);  // the pixels change every time
      QueryPerformanceCounter(&a);
      BitBlt(window, 0, 0, sw, sh, src, 0, 0, SRCCOPY);
      GetPixel(window, sw / 2, 10);
      QueryPerformanceCounter(&b);
      blitOnto.push_back(Seconds(a, b, f) * 1000);
    }
    if (window) ReleaseDC(h, window);
  }
  RedrawWindow(h, nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW);
  PumpFor(200);
  const double s = Median(step), b = Median(blit), bo = Median(blitOnto);
  std::printf("game window %dx%d on a %dx%d display\n", sw, sh, GetSystemMetrics(SM_CXSCREEN),
              GetSystemMetrics(SM_CYSCREEN));
  std::printf("resize step (size handler + paint): median %.3f ms (of which SetWindowPos with "
              "the size handler %.3f ms)\n", s, Median(sizeOnly));
  std::printf("  steps that composed the whole band: %u of %zu\n",
              static_cast<unsigned>(dragComposes), step.size());
  std::printf("  size handler pieces when the whole band is composed (a drag's first step), "
              "medians:\n");
  for (int p = 0; p < kPieces; ++p)
    std::printf("    %-36s %.3f ms\n", pieceNames[p], Median(pieces[p]));
  std::printf("full-window BitBlt %dx%d, memory to memory: median %.3f ms\n", sw, sh, b);
  std::printf("full-window BitBlt %dx%d, onto the window:  median %.3f ms\n", sw, sh, bo);
  std::printf("ratio step / BitBlt onto the window: %.2f (target <= 1); step / memory BitBlt: "
              "%.1f\n", bo > 0 ? s / bo : 0.0, b > 0 ? s / b : 0.0);
  const double floor = Median(bareStep);
  std::printf("floor: a bare window's resize step (one child moved, nothing painted), taken in "
              "turn with the steps above: median %.3f ms = %.2f BitBlts onto the window\n",
              floor, bo > 0 ? floor / bo : 0.0);
  auto floors = [floor](double ms) { return floor > 0 ? ms / floor : 0.0; };
  std::printf("resize step of a border drag with two tabs: %.2f floors (target <= 1.5)\n",
              floors(s));
  std::printf("resize outside a drag between sizes the window has had (widths alternating, full "
              "quality): %.3f ms = %.2f floors (target <= 5)\n",
              Median(plainStep), floors(Median(plainStep)));
  std::printf("full-quality frame at a new size: the drag's end %.3f ms = %.2f floors; a step "
              "outside a drag to a new width %.3f ms = %.2f floors (target <= 15)\n",
              dragEnd, floors(dragEnd), Median(newStep), floors(Median(newStep)));
  if (bare) DestroyWindow(bare);

  // Ten idle tabs: every animation ends, then the process should sleep in its message loop.
  for (int i = 2; i < 10; ++i) AddTab(L"http://game.example/" + std::to_wstring(i), L"账号", true, false, false);
  PumpFor(2000);
  const double cpu0 = ProcessCpuMs(), ui0 = ThreadCpuMs();
  int wakeups = 0;
  const DWORD end = GetTickCount() + static_cast<DWORD>(seconds) * 1000;
  SetTimer(nullptr, 0, static_cast<UINT>(seconds) * 1000, nullptr);  // wakes the loop at the end
  MSG msg;
  while (static_cast<LONG>(end - GetTickCount()) > 0 && GetMessageW(&msg, nullptr, 0, 0) > 0)
  {
    ++wakeups;
    Application.HandleMessage(msg);
  }
  const double cpu = ProcessCpuMs() - cpu0, ui = ThreadCpuMs() - ui0;
  std::printf("10 idle tabs: %.1f ms CPU in %d s = %.1f ms per 30 s (target <= 10); the "
              "user-interface thread %.1f ms and %d messages; tab animation timer %s\n",
              cpu, seconds, cpu * 30.0 / seconds, ui, wakeups,
              FFrmBrowser->TabSet->AnimationTimer().Enabled() ? "RUNNING" : "stopped");
  std::fflush(stdout);
}

// ---- Long session -------------------------------------------------------------------------------

// One figure at the start and the end of the long session (tools/common/ProcessFigures.h says how
// each is read), with its growth against the bound.
void PrintGrowth(const char* what, double start, double end, const char* unit) {
  const double growth = start > 0 ? (end - start) / start * 100.0 : 0.0;
  std::printf("  %-16s start %8.1f%s  end %8.1f%s  growth %+6.2f %% (bound +5 %%)\n", what, start,
              unit, end, unit, growth);
}

void RunLongSession() {
  const int kTabs = 500, kShows = 200;
  FFrmBrowser->Show();
  AddTab(L"http://game.example/account", L"账号：冰川之剑", true, false, false);
  // A page opened by the game: it loads (the animation runs), gets its title, then closes.
  auto openAndClose = [](int i) {
    TstdBrowser& tabs = *FFrmBrowser->TabSet;
    const int index = AddTab(L"http://game.example/page" + std::to_wstring(i), L"", false, true, false);
    TStdEmBrowser* page = tabs.GetPage(index);
    TScriptedWebEngine* engine = TScriptedWebEngine::Of(page);
    engine->RaiseTitleChange(L"活动页面 " + std::to_wstring(i));
    PumpFor(1);
    engine->readyState = READYSTATE_COMPLETE;
    engine->busy = false;
    engine->RaiseDocumentComplete(L"http://game.example/page" + std::to_wstring(i));
    tabs.CloseTab(index);
  };
  auto hideAndShow = [] {
    FFrmBrowser->HideToTray();
    PumpFor(1);
    FFrmBrowser->RestoreFromTray();
    PumpFor(1);
  };
  // One round of each first: what the first use of each makes once is not growth.
  openAndClose(-1);
  hideAndShow();
  PumpFor(500);
  const TProcessFigures start = ReadProcessFigures();
  for (int i = 0; i < kTabs; ++i) openAndClose(i);
  for (int i = 0; i < kShows; ++i) hideAndShow();
  PumpFor(500);
  const TProcessFigures end = ReadProcessFigures();
  std::printf("long session: %d tabs opened and closed (scripted pages), the game window hidden "
              "to the notification area and shown %d times\n", kTabs, kShows);
  PrintGrowth("private memory", start.PrivateMB, end.PrivateMB, " MB");
  PrintGrowth("GDI objects", start.GdiObjects, end.GdiObjects, "   ");
  PrintGrowth("user objects", start.UserObjects, end.UserObjects, "   ");
  PrintGrowth("handles", start.Handles, end.Handles, "   ");
  if (start.GdiCounted || start.UserCounted || start.HandlesCounted) {
    // The counts must see what they count: one more bitmap, window and event each.
    HBITMAP bitmap = CreateBitmap(1, 1, 1, 32, nullptr);
    HWND window =
        CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
    HANDLE event = CreateEventW(nullptr, FALSE, FALSE, nullptr);
    const TProcessFigures more = ReadProcessFigures();
    const TProcessFigures now = end;
    DeleteObject(bitmap);
    DestroyWindow(window);
    CloseHandle(event);
    std::printf("  (the system reports no counts here: GDI objects and handles counted by trying "
                "every handle value, user objects as this process's windows; a new bitmap, "
                "window and event are seen: %s)\n",
                more.GdiObjects > now.GdiObjects && more.UserObjects > now.UserObjects &&
                        more.Handles > now.Handles
                    ? "yes"
                    : "NO");
  }
  const bool within = end.PrivateMB <= start.PrivateMB * 1.05 &&
                      end.GdiObjects <= start.GdiObjects * 1.05 &&
                      end.UserObjects <= start.UserObjects * 1.05 && end.Handles <= start.Handles * 1.05;
  std::printf("every figure within +5 %% of the start: %s\n", within ? "yes" : "NO");
  std::fflush(stdout);
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  std::wstring mode = argc > 1 ? argv[1] : L"";
  // The demo's window keeps its placement apart from the launcher's (and starts from none):
  // its fixed shot size must never become where the real game window opens.
  PlacementRegistryKey = L"Software\\Orvane\\LauncherDemo";
  RegDeleteTreeW(HKEY_CURRENT_USER, PlacementRegistryKey.c_str());
  ScopedOleInit ole;
  ScopedGdiplus gdiplus;
  ScopedSkinObjects skin;
  Application.Initialize();
  Application.SetTitle(L"Game window demo");
  {
    ScopedScriptedWebEngines scripted;
    Application.CreateForm(&FFrmBrowser);
    Application.CreateForm(&FFrmFullScreen);
    Application.CreateForm(&FFrmAddAccount);
    Application.CreateForm(&FFrmDeleteCache);
    if (mode == L"--shots" && argc > 2) {
      g_dir = argv[2];
      RunShots();
    } else if (mode == L"--long-session") {
      RunLongSession();
    } else if (mode == L"--bench") {
      RunBench(argc > 2 ? std::max(1, _wtoi(argv[2])) : 10);
    } else {
      AddTab(L"http://game.example/1", L"账号：冰川之剑", true, false, true);
      FFrmBrowser->Show();
      Application.Run();
    }
    Application.DestroyForms();
  }
  return 0;
}
