// The game window at 120, 144 and 192 DPI: the band, the frame, the page area and the minimum size
// in the window's pixels, the pictures drawn for its DPI, the hit tests at the scaled points, a
// WM_DPICHANGED to 96 and back giving the band a start at each DPI gives, the full-screen bar and
// the screenshot notice drawn for the window's DPI, and a placement saved at 96 DPI coming back at
// the same size in 96-DPI units. Sizes are computed with DpiScale, so every test holds at all
// three DPIs; the recorded pictures are compared at 144 only (LAUNCHER_RECORD_GOLDEN=1 records).
#include <gtest/gtest.h>

#include <windows.h>
#include <ocidl.h>

#include "core/Config.h"
#include "core/Dpi.h"
#include "core/Geometry.h"
#include "core/SkinScale.h"
#include "forms/FrmScreenshotNotice.h"
#include "platform/WindowPlacementStore.h"
#include "tests/win/GameWindowTestSupport.h"
#include "tests/win/GoldenPicture.h"
#include "tests/win/TestSupport.h"
#include "tests/win/UITestHost.h"
#include "ui/stdUIGraphics.h"
#include "ui/stdUILabel.h"
#include "ui/stdUIbutton.h"
#include "ui/stdUIimage.h"

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

using namespace gamewindow;
using namespace testsupport;

namespace {

TPicture BandOf(const TFFrmBrowser& form) {
  const TRect r = form.UIcontainer->AttachRect();
  return PictureOf(form.UIcontainer->Image().get(), {0, 0, r.Width(), r.Height()});
}

// ---- the windows ------------------------------------------------------------------------------

int S(int value) { return DpiScale(value, TestDpi()); }

// A game window of its own with two account tabs (loaded, the first active), not shown yet.
std::unique_ptr<TFFrmBrowser> GameWindowWithTwoTabs() {
  auto form = std::make_unique<TFFrmBrowser>();
  form->Create();
  TstdBrowser& tabs = *form->TabSet;
  const wchar_t* captions[] = {L"账号：冰川之剑", L"账号：晨星"};
  for (int i = 0; i < 2; ++i) {
    const int index = tabs.AddPage(L"http://game.example/s" + std::to_wstring(i), true);
    tabs.GetPage(index)->LockCaption = true;
    tabs.SetTabTitle(index, captions[i]);
    TScriptedWebEngine* engine = TScriptedWebEngine::Of(tabs.GetPage(index));
    engine->readyState = READYSTATE_COMPLETE;
    engine->busy = false;
  }
  for (int tick = 0; tick < 20 && tabs.AnimationTimer().Enabled(); ++tick) tabs.AnimationTick();
  tabs.ActivateTab(0);
  return form;
}

// Shown (it opens maximised), then restored at these bounds, as the 96-DPI pictures were taken.
void ShowRestored(TFFrmBrowser& form, int width, int height) {
  form.ShowNoActivate();
  Pump(30);
  form.SetWindowState(TWindowState::wsNormal);
  form.SetBounds(10, 10, width, height);
  Pump(30);
}

void SendDpiChanged(HWND hwnd, uint32_t dpi, RECT suggested) {
  SendMessageW(hwnd, WM_DPICHANGED, MAKEWPARAM(dpi, dpi), reinterpret_cast<LPARAM>(&suggested));
  Pump(20);
}

TSkinSize PictureSize(const TGPImage& image) {
  return image ? TSkinSize{static_cast<int32_t>(image->GetWidth()),
                           static_cast<int32_t>(image->GetHeight())}
               : TSkinSize{};
}

// The band of a window at `dpi` laid out for a window `w` x `h` pixels, as the size handler must
// leave it at that DPI.
void ExpectBandLaidOutFor(TFFrmBrowser& f, uint32_t dpi, int w, int h) {
  auto s = [dpi](int v) { return DpiScale(v, dpi); };
  EXPECT_EQ(f.Dpi(), dpi);
  EXPECT_EQ(f.UIcontainer->Dpi(), dpi);
  EXPECT_EQ(f.UIcontainer->AttachRect(), (TRect{s(1), s(1), w - s(1), s(32)}));
  EXPECT_EQ(f.img_Frmback->GetRect(), (TRect{0, 0, w - s(1), s(32)}));
  EXPECT_EQ(f.img_Frmback->GridRect(), DpiScale(TRect{2, 2, 4, 30}, dpi));
  EXPECT_EQ(PictureSize(f.img_Frmback->Image()), SkinPictureSize(6, 32, 1, dpi));
  EXPECT_EQ(f.img_Frmline->Top(), s(28));
  EXPECT_EQ(f.img_Frmline->Height(), SkinPictureSize(45, 1, 1, dpi).Height);
  EXPECT_EQ(f.img_icon->GetRect(), DpiScale(TRect{5, 4, 29, 28}, dpi));
  // Buttons of the pictures for this DPI (four looks each), from the right edge.
  const TSkinSize close = SkinPictureSize(156, 22, 4, dpi);
  const TSkinSize other = SkinPictureSize(108, 22, 4, dpi);
  EXPECT_EQ(PictureSize(f.Btn_FrmClose->Image()), close);
  EXPECT_EQ(f.Btn_FrmClose->GetRect(), (TRect{w - close.Width / 4, 0, w, close.Height}));
  EXPECT_EQ(f.Btn_Frmrestore->Width(), other.Width / 4);
  EXPECT_EQ(f.Btn_Frmrestore->Height(), other.Height);
  EXPECT_EQ(f.Btn_Frmrestore->Left(), f.Btn_FrmClose->Left() - other.Width / 4);
  EXPECT_EQ(f.Btn_Frmmin->Left(), f.Btn_Frmrestore->Left() - other.Width / 4);
  // The toolbar and the tab bar between them, kGap apart.
  EXPECT_EQ(f.GraphicsToolBar1->Top(), s(2));
  EXPECT_EQ(f.GraphicsToolBar1->Height(), s(24));
  EXPECT_EQ(f.GraphicsToolBar1->Left() + f.GraphicsToolBar1->Width() + s(6), f.Btn_Frmmin->Left());
  EXPECT_EQ(f.BrowserGraphics->Left(), f.img_icon->Left() + f.img_icon->Width() + s(6));
  EXPECT_EQ(f.BrowserGraphics->Height(), s(32));
  EXPECT_EQ(f.BrowserGraphics->Left() + f.BrowserGraphics->Width() + s(6),
            f.GraphicsToolBar1->Left());
  // The page area below the band, inside the border.
  const TSizeRect page = f.TabSet->PageBounds();
  EXPECT_EQ(page.X, s(2));
  EXPECT_EQ(page.Y, s(32));
  EXPECT_EQ(page.Width, w - s(4));
  EXPECT_EQ(page.Height, h - s(32) - s(2));
}

class DpiGameWindow : public GameWindowTest {
 protected:
  void SetUp() override {
    ASSERT_NE(TestDpi(), 96u) << "runs at other scalings only";
    GameWindowTest::SetUp();
  }
  void TearDown() override {
    RestoreApplicationEvents();
    GameWindowTest::TearDown();
  }
};

// The placement store pointed at an empty key of its own for the scope's life.
class ScopedPlacementKey {
 public:
  ScopedPlacementKey() : saved_(PlacementRegistryKey) {
    PlacementRegistryKey = saved_ + L"\\ScopedDpi";
    RegDeleteTreeW(HKEY_CURRENT_USER, PlacementRegistryKey.c_str());
  }
  ~ScopedPlacementKey() {
    RegDeleteTreeW(HKEY_CURRENT_USER, PlacementRegistryKey.c_str());
    PlacementRegistryKey = saved_;
  }

 private:
  std::wstring saved_;
};

}  // namespace

TEST_F(DpiGameWindow, BandFrameAndPageAreaAreLaidOutInTheWindowsPixels) {
  const uint32_t dpi = TestDpi();
  auto form = GameWindowWithTwoTabs();
  const int w = S(1001), h = S(600);
  ShowRestored(*form, w, h);
  ASSERT_EQ(form->Width(), w);
  ASSERT_EQ(form->Height(), h);
  ExpectBandLaidOutFor(*form, dpi, w, h);
  // The restored window shows the maximise picture of this DPI.
  EXPECT_EQ(PictureSize(form->Btn_Frmrestore->Image()), SkinPictureSize(108, 22, 4, dpi));
  EXPECT_EQ(form->Btn_Frmrestore->Image(), form->BtnMaxPicture);
  if (dpi == 144) {
    EXPECT_TRUE(MatchesGolden(BandOf(*form), L"band-two-tabs-144"));
  }
}

TEST_F(DpiGameWindow, BorderIsAsWideAsTheBandsInset) {
  const int w = S(900), h = S(600);
  MakeNormal(20, 20, w, h);
  RedrawWindow(hwnd(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
  Pump(20);
  const COLORREF face = GetSysColor(COLOR_BTNFACE);
  // No page: the form colour from the border's inner edge on, on all four sides.
  for (int i = 0; i < S(1); ++i) {
    EXPECT_NE(ScreenPixel(hwnd(), i, h / 2), face) << i;
    EXPECT_NE(ScreenPixel(hwnd(), w - 1 - i, h / 2), face) << i;
    EXPECT_NE(ScreenPixel(hwnd(), w / 2, h - 1 - i), face) << i;
  }
  EXPECT_EQ(ScreenPixel(hwnd(), S(1), h / 2), face);
  EXPECT_EQ(ScreenPixel(hwnd(), w - 1 - S(1), h / 2), face);
  EXPECT_EQ(ScreenPixel(hwnd(), w / 2, h - 1 - S(1)), face);
}

TEST_F(DpiGameWindow, MinimumSizeIsTheMinimumInTheWindowsPixels) {
  const uint32_t dpi = TestDpi();
  if (dpi == 144) {
    EXPECT_EQ(S(TFFrmBrowser::kMinWidth), 1275);
    EXPECT_EQ(S(TFFrmBrowser::kMinHeight), 840);
  }
  struct {
    int w, h, ew, eh;
  } cases[] = {
      {100, 100, S(850), S(560)},
      {S(850) - 1, S(700), S(850), S(700)},
      {S(900), S(560) - 1, S(900), S(560)},
      {S(850), S(560), S(850), S(560)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
    MakeNormal(20, 20, c.w, c.h);
    EXPECT_EQ(FFrmBrowser->Width(), c.ew);
    EXPECT_EQ(FFrmBrowser->Height(), c.eh);
  }
  // A restore larger than the work area fills the work area.
  const TRect work = MonitorOfWindow(hwnd()).WorkArea;
  FFrmBrowser->SetBounds(10, 10, work.Width() + 1, S(600));
  EXPECT_EQ(FFrmBrowser->Left(), work.Left);
  EXPECT_EQ(FFrmBrowser->Width(), work.Width());
  EXPECT_EQ(FFrmBrowser->Height(), work.Height());
  // In full-screen mode too, the minimum.
  IsFullScreen = true;
  FFrmBrowser->SetBounds(0, 0, 100, 100);
  EXPECT_EQ(FFrmBrowser->Width(), S(850));
  EXPECT_EQ(FFrmBrowser->Height(), S(560));
  IsFullScreen = false;
}

TEST_F(DpiGameWindow, ResizeZonesBandDragAndButtonsAnswerAtScaledPoints) {
  const int W = S(1000), H = S(700), z = S(5);
  MakeNormal(100, 50, W, H);
  auto hit = [this](int x, int y) {
    POINT p = {x, y};
    ClientToScreen(hwnd(), &p);
    return SendMessageW(hwnd(), WM_NCHITTEST, 0, MAKELPARAM(p.x, p.y));
  };
  struct {
    int x, y;
    LRESULT code;
  } cases[] = {
      {0, 0, HTTOPLEFT},           {z - 1, z - 1, HTTOPLEFT},    {z, z, HTCLIENT},
      {W - z, H - z, HTBOTTOMRIGHT}, {W - z - 1, H - z - 1, HTCLIENT}, {W - z, z - 1, HTTOPRIGHT},
      {z - 1, H - z, HTBOTTOMLEFT}, {z, 0, HTTOP},               {W - z - 1, z - 1, HTTOP},
      {0, z, HTLEFT},              {z - 1, H - z - 1, HTLEFT},   {W - 1, z, HTRIGHT},
      {z, H - 1, HTBOTTOM},        {W / 2, z, HTCLIENT},         {W / 2, H / 2, HTCLIENT},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(hit(c.x, c.y), c.code) << c.x << "," << c.y;
    EXPECT_EQ(TFFrmBrowser::ResizeZone(c.x, c.y, W, H, z), c.code == HTCLIENT ? HTNOWHERE : c.code);
  }

  // The band's background drags the window; the icon and the buttons do not.
  auto pressAt = [this](int x, int y) {
    SendMessageW(hwnd(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
    std::vector<MSG> posted = TakePosted(hwnd());
    SendMessageW(hwnd(), WM_MOUSEMOVE, 0, MAKELPARAM(S(600), S(400)));
    SendMessageW(hwnd(), WM_LBUTTONUP, 0, MAKELPARAM(S(600), S(400)));
    TakePosted(hwnd());
    return posted;
  };
  auto isDrag = [](const std::vector<MSG>& posted) {
    return posted.size() == 2 && posted[1].message == WM_SYSCOMMAND && posted[1].wParam == 0xF012;
  };
  // Client point of an element's point: the band starts at the scaled inset.
  auto client = [](TstdUIBase* e, int dx, int dy) {
    return POINT{S(1) + e->Left() + dx, S(1) + e->Top() + dy};
  };
  TstdUIBase* icon = Element(L"img_icon");
  TstdUIBase* tabs = Element(L"BrowserGraphics");
  const int between = S(1) + (icon->Left() + icon->Width() + tabs->Left()) / 2;
  EXPECT_TRUE(isDrag(pressAt(between, S(10)))) << "band background between icon and tab bar";
  EXPECT_TRUE(isDrag(pressAt(S(1) + tabs->Left() + S(300), S(10)))) << "empty tab bar";
  const POINT iconCentre = client(icon, icon->Width() / 2, icon->Height() / 2);
  EXPECT_FALSE(isDrag(pressAt(iconCentre.x, iconCentre.y))) << "icon";
  for (const wchar_t* name : {L"Btn_FrmClose", L"Btn_Frmrestore", L"Btn_Frmmin"}) {
    TstdUIBase* b = Element(name);
    const POINT p = client(b, b->Width() / 2, b->Height() - 1);  // its lowest row
    EXPECT_TRUE(pressAt(p.x, p.y).empty()) << Narrow(name);
  }
  // A click on the maximise button maximises, on the minimise button minimises (at their
  // bottom-right pixels, which 96 DPI's buttons would not reach).
  TstdUIBase* restore = Element(L"Btn_Frmrestore");
  POINT p = client(restore, restore->Width() - 1, restore->Height() - 1);
  ClickAt(hwnd(), p.x, p.y);
  Pump(5);
  EXPECT_EQ(FFrmBrowser->WindowState(), TWindowState::wsMaximized);
  TstdUIBase* min = Element(L"Btn_Frmmin");
  p = client(min, min->Width() - 1, min->Height() - 1);
  ClickAt(hwnd(), p.x, p.y);
  Pump(5);
  EXPECT_EQ(FFrmBrowser->WindowState(), TWindowState::wsMinimized);
  FFrmBrowser->SetWindowState(TWindowState::wsMaximized);
  Pump(5);
}

TEST_F(DpiGameWindow, DpiChangedTo96AndBackGivesTheBandOfAStartAtEachDpi) {
  const uint32_t dpi = TestDpi();
  auto form = GameWindowWithTwoTabs();
  ShowRestored(*form, S(1001), S(600));
  const TPicture atStart = BandOf(*form);
  const TSizeRect pageAtStart = form->TabSet->PageBounds();
  ASSERT_GT(atStart.Width, 0);

  // To 96 DPI (a monitor at 100 %): the band a start at 96 DPI shows, as recorded.
  SendDpiChanged(form->Handle(), 96, {10, 10, 10 + 1001, 10 + 600});
  ASSERT_EQ(form->Width(), 1001);
  ASSERT_EQ(form->Height(), 600);
  ExpectBandLaidOutFor(*form, 96, 1001, 600);
  EXPECT_TRUE(MatchesGolden(BandOf(*form), L"band-normal-1001", TRecordAt::AnyDpi));
  // Narrower, as a drag on the new monitor goes on: the minimum is 96 DPI's now.
  form->SetBounds(10, 10, 100, 100);
  EXPECT_EQ(form->Width(), 850);
  EXPECT_EQ(form->Height(), 560);
  EXPECT_TRUE(MatchesGolden(BandOf(*form), L"band-normal-850", TRecordAt::AnyDpi));

  // And back: the band and the page area of the start at this DPI, pixel for pixel.
  SendDpiChanged(form->Handle(), dpi, {10, 10, 10 + S(1001), 10 + S(600)});
  ExpectBandLaidOutFor(*form, dpi, S(1001), S(600));
  const TSizeRect page = form->TabSet->PageBounds();
  EXPECT_EQ(page.X, pageAtStart.X);
  EXPECT_EQ(page.Y, pageAtStart.Y);
  EXPECT_EQ(page.Width, pageAtStart.Width);
  EXPECT_EQ(page.Height, pageAtStart.Height);
  const TPicture back = BandOf(*form);
  EXPECT_TRUE(back == atStart) << "the band after 96 and back differs from the band at the start";
  // Maximised and restored once more: the kept draws of the band's background are this DPI's.
  form->SetWindowState(TWindowState::wsMaximized);
  Pump(20);
  form->SetWindowState(TWindowState::wsNormal);
  form->SetBounds(10, 10, S(1001), S(600));
  Pump(20);
  EXPECT_TRUE(BandOf(*form) == atStart);
}

TEST_F(DpiGameWindow, FullScreenBarIsDrawnSlidesAndLinksAtTheGameWindowsDpi) {
  const uint32_t dpi = TestDpi();
  const int sw = GetSystemMetrics(SM_CXSCREEN);
  FFrmBrowser->SetFullScreen(true);
  Pump(10);
  TFFrmFullScreen& bar = *FFrmFullScreen;
  const int bw = S(338), bh = S(64);
  EXPECT_EQ(bar.BarDpi(), dpi);
  EXPECT_EQ(bar.Width(), bw);
  EXPECT_EQ(bar.Height(), bh);
  EXPECT_EQ(PictureSize(bar.Params.Surface.Image), SkinPictureSize(338, 64, 1, dpi));
  EXPECT_EQ(bar.Left(), RoundHalfEven((sw - bw) / 2.0));
  EXPECT_EQ(bar.Top(), 0);
  if (dpi == 144) {
    EXPECT_TRUE(MatchesGolden(PictureOf(bar.Params.Surface), L"fullscreen-bar-144"));
  }

  // Up in steps of the scaled 6 pixels until the scaled 4 are left; down again to 0.
  SetCursorPos(bar.Left() + 20, S(300));
  bar.Elapsed = 10000;
  std::vector<int> tops;
  for (int i = 0; i < 100 && bar.tmr1.Enabled(); ++i) {
    bar.tmr1Timer();
    tops.push_back(bar.Top());
  }
  ASSERT_FALSE(tops.empty());
  EXPECT_EQ(tops.back(), S(4) - bh);
  EXPECT_EQ(tops.front(), -S(6));
  const size_t steps = static_cast<size_t>((bh - S(4) + S(6) - 1) / S(6));
  EXPECT_EQ(tops.size(), steps + 1) << "steps and the tick that finds it at rest";
  bar.tmr1.SetEnabled(true);
  SetCursorPos(bar.Left() + 20, 1);
  for (int i = 0; i < 100 && bar.tmr1.Enabled(); ++i) bar.tmr1Timer();
  EXPECT_EQ(bar.Top(), 0);

  // The link at its scaled place, both ends included.
  const TRect link = DpiScale(TRect{186, 25, 318, 44}, dpi);
  struct {
    int x, y;
    bool in;
  } cases[] = {{link.Left, link.Top, true},          {link.Right - 1, link.Bottom - 1, true},
               {link.Left - 1, link.Top, false},     {link.Right, link.Bottom - 1, false},
               {link.Left, link.Top - 1, false},     {link.Left, link.Bottom, false}};
  for (const auto& c : cases)
    EXPECT_EQ(TFFrmFullScreen::InLink(c.x, c.y, dpi), c.in) << c.x << "," << c.y;
  // 96 DPI's far corner of the link lies inside it here: a release there leaves full screen.
  EXPECT_TRUE(TFFrmFullScreen::InLink(317, 43, 96));
  SendMessageW(bar.Handle(), WM_LBUTTONUP, 0, MAKELPARAM(link.Right - 1, link.Bottom - 1));
  EXPECT_FALSE(IsFullScreen);
  EXPECT_FALSE(bar.Visible());

  // The game window moved to a monitor at 96 DPI takes the bar along to that DPI.
  FFrmBrowser->SetFullScreen(true);
  RECT monitor{0, 0, sw, GetSystemMetrics(SM_CYSCREEN)};
  SendDpiChanged(FFrmBrowser->Handle(), 96, monitor);
  EXPECT_EQ(bar.BarDpi(), 96u);
  EXPECT_EQ(bar.Width(), 338);
  EXPECT_EQ(bar.Height(), 64);
  EXPECT_TRUE(MatchesGolden(PictureOf(bar.Params.Surface), L"fullscreen-bar-first-show",
                            TRecordAt::AnyDpi));
  SendDpiChanged(FFrmBrowser->Handle(), dpi, monitor);
  EXPECT_EQ(bar.BarDpi(), dpi);
  EXPECT_EQ(bar.Width(), bw);
  FFrmBrowser->SetFullScreen(false);
  Pump(10);
}

TEST_F(DpiGameWindow, ScreenshotNoticeBoxFontAndMarginsAreScaled) {
  const uint32_t dpi = TestDpi();
  MakeNormal(20, 20, S(1100), S(700));
  FFrmBrowser->TakeScreenshot();  // no page: the failure notice in the band
  ASSERT_TRUE(FFrmBrowser->NoticeVisible());
  TstdUIimage* box = FFrmBrowser->img_notice;
  TstdUIlabel* text = FFrmBrowser->lab_notice;
  EXPECT_EQ(text->Params().FontSize, S(12));
  EXPECT_GE(text->Height(), S(12));
  EXPECT_EQ(box->Width(), text->Width() + 2 * S(kNoticePadX));
  EXPECT_EQ(box->Height(), text->Height() + 2 * S(kNoticePadY));
  EXPECT_EQ(text->Left(), box->Left() + S(kNoticePadX));
  EXPECT_EQ(text->Top(), box->Top() + S(kNoticePadY));
  EXPECT_EQ(box->Left() + box->Width(), FFrmBrowser->GraphicsToolBar1->Left() - S(6));
  // The box's border as wide as the scale: the scaled pixel in from the edge is the background.
  Gdiplus::Image* picture = box->Image().get();
  const int b = S(1), mid = box->Height() / 2;
  ASSERT_TRUE(picture);
  EXPECT_EQ(PixelAt(picture, b - 1, mid), PixelAt(picture, 0, mid));
  EXPECT_NE(PixelAt(picture, b, mid), PixelAt(picture, 0, mid));
  EXPECT_EQ(PixelAt(picture, box->Width() - b, mid), PixelAt(picture, 0, mid));

  // In full screen over the page, the margins scaled too.
  FFrmBrowser->SetFullScreen(true);
  Pump(10);
  ASSERT_TRUE(FFrmBrowser->FullScreenNotice);
  TFFrmScreenshotNotice& over = *FFrmBrowser->FullScreenNotice;
  ASSERT_TRUE(over.Showing());
  EXPECT_EQ(over.lab_notice->Params().FontSize, S(12));
  RECT client{}, r{};
  GetClientRect(FFrmBrowser->Handle(), &client);
  GetWindowRect(over.Handle(), &r);
  MapWindowPoints(nullptr, FFrmBrowser->Handle(), reinterpret_cast<POINT*>(&r), 2);
  EXPECT_EQ(r.right, client.right - S(TFFrmScreenshotNotice::kMargin));
  EXPECT_EQ(r.top, FFrmFullScreen->Height() + S(TFFrmScreenshotNotice::kMargin));
  EXPECT_EQ(r.bottom - r.top, over.lab_notice->Height() + 2 * S(kNoticePadY));
  // The game window moved to a monitor at 96 DPI: the next notice over the page is 96 DPI's.
  RECT monitor{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
  SendDpiChanged(hwnd(), 96, monitor);
  FFrmBrowser->TakeScreenshot();
  EXPECT_EQ(over.lab_notice->Params().FontSize, 12);
  GetWindowRect(over.Handle(), &r);
  MapWindowPoints(nullptr, hwnd(), reinterpret_cast<POINT*>(&r), 2);
  GetClientRect(hwnd(), &client);
  EXPECT_EQ(r.right, client.right - TFFrmScreenshotNotice::kMargin);
  SendDpiChanged(hwnd(), dpi, monitor);
  FFrmBrowser->TakeScreenshot();
  EXPECT_EQ(over.lab_notice->Params().FontSize, S(12));
  FFrmBrowser->SetFullScreen(false);
  Pump(10);
}

TEST_F(DpiGameWindow, PlacementSavedAt96ComesBackAtItsSizeInDpiUnitsAndTheMinimumInPixels) {
  const uint32_t dpi = TestDpi();
  ScopedPlacementKey key;
  const TMonitorInfo monitor = PrimaryMonitor();
  const TRect work = monitor.WorkArea;
  ASSERT_EQ(monitor.Dpi, dpi);
  struct {
    uint32_t savedDpi;
    int x, y, w, h;
    int ex, ey, ew, eh;
  } cases[] = {
      // Saved while the monitor was at 100 %: the same size in 96-DPI units, as far from its
      // corner.
      {96, 100, 80, 900, 600, S(100), S(80), S(900), S(600)},
      // Saved at this DPI below its minimum: grown to the minimum in this DPI's pixels.
      {dpi, 40, 30, 700, 500, 40, 30, S(850), S(560)},
      // Saved at 96 DPI at 96 DPI's minimum: this DPI's minimum.
      {96, 40, 30, 850, 560, S(40), S(30), S(850), S(560)},
      // Saved at 96 DPI larger than the work area is once scaled: the work area.
      {96, 0, 0, DpiUnscale(work.Width(), dpi) + 10, DpiUnscale(work.Height(), dpi) + 10,
       work.Left - monitor.Bounds.Left, work.Top - monitor.Bounds.Top, work.Width(), work.Height()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.savedDpi) + ": " + std::to_string(c.w) + "x" +
                 std::to_string(c.h));
    TWindowPlacement saved;
    saved.Bounds = {monitor.Bounds.Left + c.x, monitor.Bounds.Top + c.y,
                    monitor.Bounds.Left + c.x + c.w, monitor.Bounds.Top + c.y + c.h};
    saved.Monitor = monitor.Bounds;
    saved.Dpi = c.savedDpi;
    ASSERT_TRUE(SaveWindowPlacement(saved));
    auto fresh = std::make_unique<TFFrmBrowser>();
    fresh->Create();
    EXPECT_EQ(fresh->WindowState(), TWindowState::wsNormal);
    EXPECT_EQ(fresh->Left(), monitor.Bounds.Left + c.ex);
    EXPECT_EQ(fresh->Top(), monitor.Bounds.Top + c.ey);
    EXPECT_EQ(fresh->Width(), c.ew);
    EXPECT_EQ(fresh->Height(), c.eh);
    fresh.reset();
    RestoreApplicationEvents();
  }
}

TEST_F(DpiGameWindow, DragStepsShowWhatComposingTheWholeBandShows) {
  auto form = GameWindowWithTwoTabs();
  ShowRestored(*form, S(1190), S(600));
  TstdUIContainer& band = *form->UIcontainer;
  SendMessageW(form->Handle(), WM_ENTERSIZEMOVE, 0, 0);
  EXPECT_TRUE(form->img_Frmback->QuickStretch());
  const int widths[] = {S(1190) + 1, S(1190), S(1213), S(1150), S(1150) + 1, S(1001), S(1220)};
  for (size_t i = 0; i < sizeof widths / sizeof widths[0]; ++i) {
    const int width = widths[i];
    const uint32_t composes = band.WholeComposes();
    SetWindowPos(form->Handle(), nullptr, 0, 0, width, S(600),
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    UpdateWindow(form->Handle());
    // Two tabs keep their places: a step moves the band's right-hand part instead of composing.
    // (At 120 DPI the band's background, made from the 150 % picture, has no run of equal columns
    // to copy from, and every step composes the whole band: the same pixels, at a whole compose's
    // cost.)
    if (i > 0 && TestDpi() != 120) {
      EXPECT_EQ(band.WholeComposes(), composes) << width;
    }
    const TPicture stepped = BandOf(*form);
    band.Redraw();  // the whole band, as composing it from scratch draws it
    EXPECT_TRUE(BandOf(*form) == stepped) << "width " << width;
  }
  SendMessageW(form->Handle(), WM_EXITSIZEMOVE, 0, 0);
  // Once the drag ends: the band of a plain resize to that width.
  const TPicture afterDrag = BandOf(*form);
  form->SetBounds(10, 10, S(900), S(600));
  form->SetBounds(10, 10, S(1220), S(600));
  Pump(10);
  EXPECT_TRUE(BandOf(*form) == afterDrag);
}

TEST_F(DpiGameWindow, ADpiChangeWhileHiddenIsLaidOutWhenTheWindowFirstShows) {
  // Moved to a monitor at 96 DPI before any game showed it: its first show is a 96-DPI start's.
  auto form = GameWindowWithTwoTabs();
  RECT r{};
  GetWindowRect(form->Handle(), &r);
  SendDpiChanged(form->Handle(), 96, r);
  EXPECT_FALSE(form->UIcontainer->Image()) << "a surface before the first show";
  ShowRestored(*form, 1001, 600);
  ExpectBandLaidOutFor(*form, 96, 1001, 600);
  EXPECT_TRUE(MatchesGolden(BandOf(*form), L"band-normal-1001", TRecordAt::AnyDpi));
}

TEST_F(DpiGameWindow, TheFirstNoticeOverThePageAfterAMoveTo96DpiIs96DpisNotice) {
  // The notice's window is made on the first notice in full-screen mode, as a child of a game
  // window that lies on a monitor at 96 DPI by then.
  TFFrmBrowser form;
  form.Create();
  form.ShowNoActivate();
  Pump(20);
  RECT monitor{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
  SendDpiChanged(form.Handle(), 96, monitor);
  form.SetFullScreen(true);
  form.TakeScreenshot();  // no page: the failure notice
  ASSERT_TRUE(form.FullScreenNotice && form.FullScreenNotice->Showing());
  EXPECT_EQ(form.FullScreenNotice->lab_notice->Params().FontSize, 12);
  EXPECT_EQ(form.lab_notice->Params().FontSize, 12);
  form.SetFullScreen(false);
  form.Hide();
}
