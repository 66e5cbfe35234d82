// The game window's frame, as a real window in this process: creation, the size handler's
// geometry, the position clamp, the resize zones, painting, the drag, the title buttons with the
// close question (a real message box, read and answered), and the editing keys handed to the page.
#include <gtest/gtest.h>

#include "core/Config.h"
#include "core/Geometry.h"
#include "platform/Application.h"
#include "tests/win/GameWindowTestSupport.h"
#include "tests/win/UITestHost.h"
#include "ui/stdUIGraphics.h"
#include "ui/stdUISkin.h"
#include "ui/stdUIbutton.h"
#include "ui/stdUIimage.h"

#include <stdexcept>
#include <string>
#include <vector>

using namespace gamewindow;

namespace {

// The element's picture shows the same pixels as the skin picture of that name.
bool ShowsSkin(TstdUIBase* element, const wchar_t* skinName) {
  TGPImage skin;
  LoadSkinImage(skinName, RT_RCDATA, skin);
  auto shown = element ? element->Image() : nullptr;
  if (!skin || !shown || skin->GetWidth() != shown->GetWidth() ||
      skin->GetHeight() != shown->GetHeight())
    return false;
  const TRect all{0, 0, static_cast<int32_t>(skin->GetWidth()),
                  static_cast<int32_t>(skin->GetHeight())};
  return PixelsOf(skin.get(), all) == PixelsOf(shown.get(), all);
}

RECT WorkArea() {
  RECT r = {};
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &r, 0);
  return r;
}

}  // namespace

TEST_F(GameWindowTest, CreationGivesCaptionStylesRestoredBoundsAndTheBandInOrder) {
  // A second game window, fresh from its creation steps (the shared one has been resized).
  auto fresh = std::make_unique<TFFrmBrowser>();
  fresh->Create();
  const HWND h = fresh->Handle();
  // Captioned like every launcher window from creation, while hidden too; own taskbar button.
  EXPECT_FALSE(IsWindowVisible(h));
  EXPECT_EQ(fresh->Caption(), L"KelmoOrvane登陆器");
  EXPECT_EQ(GetWindow(h, GW_OWNER), nullptr);
  const LONG_PTR style = GetWindowLongPtrW(h, GWL_STYLE);
  EXPECT_FALSE(style & WS_CAPTION);
  EXPECT_TRUE(style & WS_MINIMIZEBOX);
  EXPECT_TRUE(style & WS_MAXIMIZEBOX);

  // Opens maximised; its restored bounds are 62 % of the screen, centred, halves to even
  // (kept at the minimum size on a screen smaller than 1371 x 904).
  EXPECT_EQ(fresh->WindowState(), TWindowState::wsMaximized);
  const int sw = GetSystemMetrics(SM_CXSCREEN), sh = GetSystemMetrics(SM_CYSCREEN);
  const int w = RoundHalfEven(sw * 0.62), hh = RoundHalfEven(sh * 0.62);
  EXPECT_EQ(fresh->Width(), std::max(w, TFFrmBrowser::kMinWidth));
  EXPECT_EQ(fresh->Height(), std::max(hh, TFFrmBrowser::kMinHeight));
  EXPECT_EQ(fresh->Left(), RoundHalfEven((sw - w) / 2.0));
  EXPECT_EQ(fresh->Top(), RoundHalfEven((sh - hh) / 2.0));

  // The band's elements, bottom to top, at their creation places, with their tips.
  const std::vector<std::wstring> order = {L"img_Frmback", L"img_Frmline",  L"Btn_FrmClose",
                                           L"Btn_Frmrestore", L"Btn_Frmmin", L"img_icon",
                                           L"BrowserGraphics", L"GraphicsToolBar1"};
  TstdUIContainer& band = *fresh->UIcontainer;
  ASSERT_EQ(band.ElementCount(), order.size());
  for (size_t i = 0; i < order.size(); ++i) EXPECT_EQ(band.Element(i)->Name(), order[i]) << i;
  EXPECT_EQ(band.Name(), L"UIcontainer");
  EXPECT_EQ(band.BackColor(), 0xFFFFFFFFu);
  EXPECT_EQ(band.AttachRect(), (TRect{1, 1, fresh->Width() - 1, 100}));
  EXPECT_EQ(band.Element(0)->GetRect(), (TRect{0, 0, 6, 32}));
  EXPECT_EQ(static_cast<TstdUIimage*>(band.Element(0))->DrawStyle(), EnumGrid);
  EXPECT_EQ(static_cast<TstdUIimage*>(band.Element(0))->GridRect(), (TRect{2, 2, 4, 30}));
  EXPECT_EQ(band.Element(1)->GetRect(), (TRect{0, 28, sw, 29}));
  EXPECT_EQ(band.Element(2)->GetRect(), (TRect{0, 0, 39, 22}));
  EXPECT_EQ(band.Element(2)->TipText(), L"关闭");
  EXPECT_EQ(band.Element(3)->GetRect(), (TRect{0, 0, 27, 22}));
  EXPECT_EQ(band.Element(3)->TipText(), L"最大化/还原");
  EXPECT_EQ(band.Element(4)->TipText(), L"最小化");
  EXPECT_EQ(band.Element(5)->GetRect(), (TRect{5, 4, 29, 28}));
  EXPECT_EQ(band.Element(6)->GetRect(), (TRect{35, 0, 535, 32}));
  EXPECT_EQ(fresh->TabSet->PageBounds().Y, 100);
  EXPECT_EQ(fresh->TabSet->PageBounds().Height, fresh->Height() - 120);

  // The toolbar: five items, its surface as wide as they are.
  TstdUIToolbar& tb = *fresh->ToolBar1;
  struct {
    const wchar_t* name;
    const wchar_t* caption;
    uint8_t style;
    const wchar_t* hint;
  } items[] = {{L"tb_addaccount", L"登陆其他账号", 7, L"登陆其他账号"},
               {L"tb_fullscreen", L"", 3, L"全屏切换"},
               {L"tb_voice", L"", 3, L"游戏静音"},
               {L"tb_minimize", L"", 3, L"隐藏至托盘图标"},
               {L"tb_tool", L"", 11, L"常用工具"}};
  ASSERT_EQ(tb.ItemCount(), 5);
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(tb.Item(i).Name, items[i].name);
    EXPECT_EQ(tb.Item(i).Caption, items[i].caption);
    EXPECT_EQ(tb.Item(i).Style, items[i].style) << i;
    EXPECT_EQ(tb.Item(i).Hint, items[i].hint);
  }
  // Laid out when the window first shows, not before: no font is built for a hidden window.
  EXPECT_EQ(tb.Params().ItemsWidth, 0);
  EXPECT_FALSE(tb.Params().CaptionFont);
  fresh->ShowNoActivate();
  EXPECT_TRUE(tb.Params().CaptionFont);
  EXPECT_GT(tb.Params().ItemsWidth, 5 * 16);
  const TstdUIBase* toolbar = band.Element(7);
  EXPECT_EQ(toolbar->Width(), tb.Params().ItemsWidth);
  EXPECT_EQ(toolbar->Top(), 2);
  EXPECT_EQ(toolbar->Height(), 24);
  EXPECT_EQ(toolbar->Left() + toolbar->Width() + 6, band.Element(4)->Left());  // gap to minimise
  fresh->Hide();

  // The tools menu, captions exact (spaces included).
  const std::vector<std::wstring> captions = {L"刷新             F5", L"隐藏/恢复    F10",
                                              L"清除缓存", L"-", L"检查更新", L"版本号：V1.10",
                                              L"截图", L"退出"};
  ASSERT_EQ(fresh->pmNotify.Count(), 8);
  for (int i = 0; i < 8; ++i) EXPECT_EQ(fresh->pmNotify.Items(i)->Caption, captions[i]);
  EXPECT_FALSE(fresh->N6->OnClick);
  EXPECT_FALSE(fresh->TrayIcon.Present());
  fresh.reset();
  RestoreApplicationEvents();
}

TEST_F(GameWindowTest, SizeHandlerLaysOutBandButtonsToolbarTabBarAndPageArea) {
  const TstdUIBase* close = Element(L"Btn_FrmClose");
  const TstdUIBase* restore = Element(L"Btn_Frmrestore");
  const TstdUIBase* min = Element(L"Btn_Frmmin");
  const int toolbarWidth = FFrmBrowser->GraphicsToolBar1->Width();
  struct {
    int w, h;
  } sizes[] = {{850, 560}, {1000, 700}, {1277, 797}};
  for (const auto& s : sizes) {
    SCOPED_TRACE(std::to_string(s.w) + "x" + std::to_string(s.h));
    MakeNormal(1, 1, s.w, s.h);
    ASSERT_EQ(FFrmBrowser->Width(), s.w);
    EXPECT_EQ(FFrmBrowser->UIcontainer->AttachRect(), (TRect{1, 1, s.w - 1, 32}));
    EXPECT_EQ(Element(L"img_Frmback")->GetRect(), (TRect{0, 0, s.w - 1, 32}));
    EXPECT_EQ(close->Left(), s.w - 39);
    EXPECT_EQ(restore->Left(), s.w - 39 - 27);
    EXPECT_EQ(min->Left(), s.w - 39 - 54);
    EXPECT_EQ(FFrmBrowser->GraphicsToolBar1->Left(), s.w - 39 - 54 - toolbarWidth - 6);
    EXPECT_EQ(FFrmBrowser->BrowserGraphics->Width(),
              FFrmBrowser->GraphicsToolBar1->Left() - 35 - 6);
    const TSizeRect page = FFrmBrowser->TabSet->PageBounds();
    EXPECT_EQ(page.X, 2);
    EXPECT_EQ(page.Y, 32);
    EXPECT_EQ(page.Width, s.w - 4);
    EXPECT_EQ(page.Height, s.h - 34);
    EXPECT_TRUE(ShowsSkin(Element(L"Btn_Frmrestore"), L"Btn_FrmMax"));
  }
  // The active page takes the page area.
  AddTab(L"http://game.example/a");
  TStdEmBrowser* page = FFrmBrowser->TabSet->GetPage(0);
  EXPECT_EQ(page->Left(), 2);
  EXPECT_EQ(page->Top(), 32);
  EXPECT_EQ(page->Width(), 1277 - 4);
  // Maximised: the restore picture again; full screen: the whole window is the page's.
  FFrmBrowser->SetWindowState(TWindowState::wsMaximized);
  Pump(5);
  EXPECT_TRUE(ShowsSkin(Element(L"Btn_Frmrestore"), L"Btn_Frmrestore"));
  FFrmBrowser->SetFullScreen(true);
  Pump(5);
  const int sw = GetSystemMetrics(SM_CXSCREEN), sh = GetSystemMetrics(SM_CYSCREEN);
  EXPECT_EQ(page->Left(), 0);
  EXPECT_EQ(page->Top(), 0);
  EXPECT_EQ(page->Width(), sw);
  EXPECT_EQ(page->Height(), sh);
  FFrmBrowser->SetFullScreen(false);
  Pump(5);
  EXPECT_EQ(page->Top(), 32);
}

TEST_F(GameWindowTest, PositionChangesKeepTheMinimumSizeAndFitIntoTheWorkArea) {
  const RECT work = WorkArea();
  const int ww = work.right - work.left, wh = work.bottom - work.top;
  struct {
    bool fullScreen;
    int x, y, w, h;
    int ex, ey, ew, eh;
  } cases[] = {
      {false, 100, 100, 300, 200, 100, 100, 850, 560},
      {false, 100, 100, 849, 700, 100, 100, 850, 700},
      {false, 100, 100, 900, 559, 100, 100, 900, 560},
      {false, 10, 10, ww + 1, 600, work.left, work.top, ww, wh},
      {false, 10, 10, 900, wh + 1, work.left, work.top, ww, wh},
      {false, 0, 0, ww, wh, 0, 0, ww, wh},
      {true, 0, 0, ww + 100, wh + 100, 0, 0, ww + 100, wh + 100},
      {true, 0, 0, 100, 100, 0, 0, 850, 560},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h) + (c.fullScreen ? " full" : ""));
    MakeNormal(50, 50, 900, 600);
    IsFullScreen = c.fullScreen;
    FFrmBrowser->SetBounds(c.x, c.y, c.w, c.h);
    EXPECT_EQ(FFrmBrowser->Left(), c.ex);
    EXPECT_EQ(FFrmBrowser->Top(), c.ey);
    EXPECT_EQ(FFrmBrowser->Width(), c.ew);
    EXPECT_EQ(FFrmBrowser->Height(), c.eh);
    IsFullScreen = false;
  }
}

TEST_F(GameWindowTest, HitTestGivesResizeZonesCornersFirstOnlyForARestoredWindow) {
  const int W = 1000, H = 700;
  MakeNormal(100, 50, W, H);
  struct {
    int x, y;
    LRESULT code;
  } cases[] = {
      {0, 0, HTTOPLEFT},          {4, 4, HTTOPLEFT},         {5, 5, HTCLIENT},
      {W - 1, H - 1, HTBOTTOMRIGHT}, {W - 5, H - 5, HTBOTTOMRIGHT}, {W - 6, H - 6, HTCLIENT},
      {W - 1, 0, HTTOPRIGHT},     {W - 5, 4, HTTOPRIGHT},    {0, H - 1, HTBOTTOMLEFT},
      {4, H - 5, HTBOTTOMLEFT},   {5, 0, HTTOP},             {W - 6, 4, HTTOP},
      {0, 5, HTLEFT},             {4, H - 6, HTLEFT},        {W - 1, 5, HTRIGHT},
      {W - 5, H - 6, HTRIGHT},    {5, H - 1, HTBOTTOM},      {W - 6, H - 5, HTBOTTOM},
      {500, 300, HTCLIENT},       {500, 10, HTCLIENT},
  };
  auto hit = [this](int x, int y) {
    POINT p = {x, y};
    ClientToScreen(hwnd(), &p);
    return SendMessageW(hwnd(), WM_NCHITTEST, 0, MAKELPARAM(p.x, p.y));
  };
  for (const auto& c : cases) {
    EXPECT_EQ(hit(c.x, c.y), c.code) << c.x << "," << c.y;
    EXPECT_EQ(TFFrmBrowser::ResizeZone(c.x, c.y, W, H), c.code == HTCLIENT ? HTNOWHERE : c.code);
  }
  // Full screen and maximised: no resize cursor anywhere.
  IsFullScreen = true;
  EXPECT_EQ(hit(0, 0), HTCLIENT);
  IsFullScreen = false;
  FFrmBrowser->SetWindowState(TWindowState::wsMaximized);
  Pump(5);
  EXPECT_EQ(hit(0, 0), HTCLIENT);
  EXPECT_EQ(hit(FFrmBrowser->Width() - 1, FFrmBrowser->Height() - 1), HTCLIENT);
}

TEST_F(GameWindowTest, PaintDrawsTheBorderLineRoundTheFormColourAndTheBand) {
  MakeNormal(20, 20, 900, 600);
  RedrawWindow(hwnd(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
  Pump(20);
  const COLORREF face = GetSysColor(COLOR_BTNFACE);
  // No page: the page area shows the form colour, one pixel inside the border too.
  EXPECT_EQ(ScreenPixel(hwnd(), 1, 300), face);
  EXPECT_EQ(ScreenPixel(hwnd(), 450, 598), face);
  // The border line (the skin pen over the form colour) on all four sides.
  for (POINT p : {POINT{0, 300}, POINT{899, 300}, POINT{450, 599}, POINT{450, 0}})
    EXPECT_NE(ScreenPixel(hwnd(), p.x, p.y), face) << p.x << "," << p.y;
  // The band is the container's picture, not the form colour.
  EXPECT_NE(ScreenPixel(hwnd(), 33, 10), face);
}

TEST_F(GameWindowTest, DragStartsOnTheBandBackgroundAndTheEmptyTabBarOnly) {
  auto pressAt = [this](int x, int y) {
    SendMessageW(hwnd(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
    std::vector<MSG> posted = TakePosted(hwnd());
    SendMessageW(hwnd(), WM_MOUSEMOVE, 0, MAKELPARAM(600, 400));  // release away from it
    SendMessageW(hwnd(), WM_LBUTTONUP, 0, MAKELPARAM(600, 400));
    TakePosted(hwnd());
    return posted;
  };
  auto isDrag = [](const std::vector<MSG>& posted) {
    return posted.size() == 2 && posted[0].message == WM_LBUTTONUP && posted[0].lParam == 0 &&
           posted[1].message == WM_SYSCOMMAND && posted[1].wParam == 0xF012;
  };
  MakeNormal(20, 20, 1000, 700);
  const int closeX = 1 + Element(L"Btn_FrmClose")->Left() + 10;
  EXPECT_TRUE(isDrag(pressAt(32, 10))) << "band background between icon and tab bar";
  EXPECT_TRUE(isDrag(pressAt(36 + 100, 10))) << "empty tab bar";
  EXPECT_FALSE(isDrag(pressAt(15, 15))) << "icon";
  EXPECT_TRUE(pressAt(closeX, 10).empty()) << "close button";
  EXPECT_TRUE(pressAt(500, 300).empty()) << "page area";

  // Maximised: dragged on version 6 and later only.
  FFrmBrowser->SetWindowState(TWindowState::wsMaximized);
  Pump(5);
  const DWORD major = OsVersion.dwMajorVersion;
  OsVersion.dwMajorVersion = 5;
  EXPECT_TRUE(pressAt(32, 10).empty());
  OsVersion.dwMajorVersion = 6;
  EXPECT_TRUE(isDrag(pressAt(32, 10)));
  OsVersion.dwMajorVersion = major;
}

TEST_F(GameWindowTest, TitleButtonsMinimiseToggleMaximiseAndCloseAfterTheQuestion) {
  DrivenClock clock;
  auto centre = [](const wchar_t* name) {
    TRect r = Element(name)->GetRect();
    return POINT{1 + (r.Left + r.Right) / 2, 1 + (r.Top + r.Bottom) / 2};
  };
  POINT p = centre(L"Btn_Frmrestore");
  ClickAt(hwnd(), p.x, p.y);
  EXPECT_EQ(FFrmBrowser->WindowState(), TWindowState::wsNormal);
  p = centre(L"Btn_Frmrestore");
  ClickAt(hwnd(), p.x, p.y);
  EXPECT_EQ(FFrmBrowser->WindowState(), TWindowState::wsMaximized);
  // A double click on the empty tab bar toggles too.
  SendMessageW(hwnd(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(150, 10));
  TakePosted(hwnd());
  SendMessageW(hwnd(), WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(150, 10));
  EXPECT_EQ(FFrmBrowser->WindowState(), TWindowState::wsNormal);
  TakePosted(hwnd());
  p = centre(L"Btn_Frmmin");
  ClickAt(hwnd(), p.x, p.y);
  EXPECT_TRUE(IsIconic(hwnd()));
  FFrmBrowser->SetWindowState(TWindowState::wsMaximized);
  Pump(5);

  // Close: the question; Cancel keeps everything open.
  FFrmMain->Show();
  {
    TQuestionAnswerer cancel(IDCANCEL);
    p = centre(L"Btn_FrmClose");
    ClickAt(hwnd(), p.x, p.y);
    auto q = cancel.Questions();
    ASSERT_EQ(q.size(), 1u);
    EXPECT_EQ(q[0].text, L"窗口即将关闭，确定要退出吗？");
    EXPECT_EQ(q[0].owner, hwnd());
    EXPECT_TRUE(q[0].information);
  }
  EXPECT_TRUE(FFrmBrowser->Visible());
  EXPECT_TRUE(FFrmMain->Visible());
  // OK closes the start window (which ends the launcher) and the game window.
  {
    TQuestionAnswerer ok(IDOK);
    ClickAt(hwnd(), p.x, p.y);
    EXPECT_EQ(ok.Questions().size(), 1u);
  }
  EXPECT_FALSE(FFrmMain->Visible());
  EXPECT_FALSE(FFrmBrowser->Visible());
}

namespace {
// A scripted page whose control answers the editing keys as a test says.
class TKeyEngine : public TScriptedWebEngine {
 public:
  HRESULT TranslateAccelerator(MSG* msg) override {
    Seen().push_back(msg->message == WM_KEYDOWN ? msg->wParam : 0);
    if (Answer() == E_UNEXPECTED) throw std::runtime_error("control failed");
    return Answer();
  }
  static std::vector<WPARAM>& Seen() {
    static std::vector<WPARAM> seen;
    return seen;
  }
  static HRESULT& Answer() {
    static HRESULT answer = S_OK;
    return answer;
  }
};

std::wstring WindowText(HWND h) {
  wchar_t text[64] = {};
  GetWindowTextW(h, text, 64);
  return text;
}
}  // namespace

TEST_F(GameWindowTest, EditingKeysGoToThePageControlAndNeverActOnTheWindow) {
  SetWebEngineFactory([] { return std::make_unique<TKeyEngine>(); });
  AddTab(L"http://game.example/");
  SetWebEngineFactory([] { return std::make_unique<TScriptedWebEngine>(); });
  TStdEmBrowser* page = FFrmBrowser->TabSet->GetPage(0);
  // A text field inside the page, caret at the end.
  HWND field = CreateWindowW(L"EDIT", L"abc", WS_CHILD | WS_VISIBLE, 0, 0, 100, 20,
                             page->Handle(), nullptr, GetModuleHandleW(nullptr), nullptr);
  ASSERT_TRUE(field);
  auto type = [](HWND target, WPARAM key) {
    SendMessageW(target, EM_SETSEL, 3, 3);
    TKeyEngine::Seen().clear();
    PostMessageW(target, WM_KEYDOWN, key, 1);
    Pump(10);
  };
  // Taken by the control: not dispatched as well.
  TKeyEngine::Answer() = S_OK;
  type(field, VK_BACK);
  EXPECT_EQ(TKeyEngine::Seen(), std::vector<WPARAM>{VK_BACK});
  EXPECT_EQ(WindowText(field), L"abc");
  // Not taken: translated and dispatched at once, so Backspace deletes in the field.
  TKeyEngine::Answer() = S_FALSE;
  type(field, VK_BACK);
  ASSERT_FALSE(TKeyEngine::Seen().empty());
  EXPECT_EQ(TKeyEngine::Seen()[0], static_cast<WPARAM>(VK_BACK));
  EXPECT_EQ(WindowText(field), L"ab");
  // Every editing key is offered; others are not.
  for (WPARAM key : {VK_TAB, VK_RETURN, VK_LEFT, VK_RIGHT, VK_DELETE}) {
    type(field, key);
    ASSERT_FALSE(TKeyEngine::Seen().empty()) << key;
    EXPECT_EQ(TKeyEngine::Seen()[0], key);
  }
  type(field, VK_F2);
  EXPECT_TRUE(TKeyEngine::Seen().empty());
  // A window outside the page: left alone.
  type(hwnd(), VK_BACK);
  EXPECT_TRUE(TKeyEngine::Seen().empty());
  // A failing control is swallowed; the key still reaches the field.
  TKeyEngine::Answer() = E_UNEXPECTED;
  type(field, VK_BACK);
  EXPECT_FALSE(TKeyEngine::Seen().empty());
  EXPECT_EQ(WindowText(field), L"a");
  DestroyWindow(field);
}
