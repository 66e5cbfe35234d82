// The start window and its login overlay at other display scalings: the picture drawn for the
// DPI, the hot rectangles at scaled points, the overlay's place and size, and a DPI change that
// leaves the window as a start at the new DPI would have made it. The suites named Dpi* run in
// the prefixes at 120, 144 and 192 DPI; StartWindowScale runs at 96 (the mapping itself, and a
// change to 144 and back from a start at 96).
#include <gtest/gtest.h>

#include "core/Dpi.h"
#include "forms/FrmLogin.h"
#include "forms/FrmMain.h"
#include "platform/AppIcon.h"
#include "platform/Application.h"
#include "platform/ScopedWin.h"
#include "platform/ScriptedWebEngine.h"
#include "platform/WebBrowser.h"
#include "GoldenPicture.h"
#include "TestSupport.h"
#include "ui/SkinScaled.h"
#include "ui/stdUISkin.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

using testsupport::FirstDifference;
using testsupport::LoadGolden;
using testsupport::MatchesGolden;
using testsupport::ScreenPicture;
using testsupport::TPicture;
using testsupport::PumpFor;
using testsupport::TakePosted;
using testsupport::TestDpi;

namespace {

// The hot rectangles in 96-DPI units, both bounds inclusive, in the order that decides.
struct THot {
  int X0, X1, Y0, Y1;
  TFFrmMain::THotRect Rect;
};
const THot kHot[] = {
    {960, 978, 155, 172, TFFrmMain::hrMinimize},    {988, 1006, 155, 172, TFFrmMain::hrClose},
    {412, 504, 218, 249, TFFrmMain::hrOfficialSite}, {530, 622, 218, 249, TFFrmMain::hrTopUp},
    {648, 740, 218, 249, TFFrmMain::hrForum},        {766, 858, 218, 249, TFFrmMain::hrService},
    {884, 976, 218, 249, TFFrmMain::hrGuide},
};

// Whether the pixel p of a window at `dpi` has its centre inside the 96-DPI span [first, last + 1)
// of an inclusive range, a centre on the span's start going to the pixel before (halves go up).
// Written with integers: first < (p + 1/2) * 96 / dpi <= last + 1.
bool CentreInSpan(int p, int first, int last, uint32_t dpi) {
  const int64_t centre = (2 * int64_t{p} + 1) * 96;
  return 2 * int64_t{first} * dpi < centre && centre <= 2 * (int64_t{last} + 1) * dpi;
}


// What a window shows on the screen, over the plain backdrop (see StartWindowAtDpi), as far as the
// screen reaches: its pixels from the window's top-left corner, clipped to the screen. (Wine gives
// a layered window's own device context no pixels: they are read from the screen.)
TPicture ShotOf(HWND hwnd) {
  RECT r{};
  GetWindowRect(hwnd, &r);
  r.right = std::min<LONG>(r.right, GetSystemMetrics(SM_CXSCREEN));
  r.bottom = std::min<LONG>(r.bottom, GetSystemMetrics(SM_CYSCREEN));
  if (r.left < 0 || r.top < 0) return TPicture{};
  return ScreenPicture(r);
}

// The top-left width x height of a shot (a window's picture where the screen cuts it off).
TPicture Cropped(const TPicture& shot, int width, int height) {
  if (width >= shot.Width && height >= shot.Height) return shot;
  TPicture out;
  out.Width = std::min(width, shot.Width);
  out.Height = std::min(height, shot.Height);
  for (int y = 0; y < out.Height; ++y)
    for (int x = 0; x < out.Width; ++x)
      out.Pixels.push_back(shot.Pixels[static_cast<size_t>(y) * shot.Width + x]);
  return out;
}

// A start window and its overlay made in this process with scripted pages, as the launcher makes
// them; the start window stands on its own spot of the display, where no other window of the
// tests lies. The overlay's page shows nothing but the window colour, which is the colour key:
// the start window's picture shows through it.
class StartWindowAtDpi : public testing::Test {
 protected:
  void SetUp() override {
    // One plain window (the system's frame colour) behind the start window, whatever other
    // tests left on the screen: its soft edges blend with what lies behind them.
    backdrop_ = CreateWindowExW(WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE, L"STATIC", L"",
                                WS_POPUP | SS_BLACKRECT, 0, 0, GetSystemMetrics(SM_CXSCREEN),
                                GetSystemMetrics(SM_CYSCREEN), nullptr, nullptr, nullptr, nullptr);
    ShowWindow(backdrop_, SW_SHOWNOACTIVATE);
    FFrmMain = &main_;
    main_.Create();
    FFrmLogin = &login_;
    login_.Create();
    main_.SetPos(kLeft, kTop);
    main_.Show();
    PumpFor(50);
  }
  void TearDown() override {
    login_.Hide();
    main_.Hide();
    FFrmLogin = nullptr;
    FFrmMain = nullptr;
    DestroyWindow(backdrop_);
  }
  // Sends the DPI change the system would send, with the start window's new rectangle.
  void ChangeDpi(uint32_t dpi) {
    RECT suggested{kLeft, kTop, kLeft + DpiScale(1055, dpi), kTop + DpiScale(588, dpi)};
    SendMessageW(main_.Handle(), WM_DPICHANGED, MAKEWPARAM(dpi, dpi),
                 reinterpret_cast<LPARAM>(&suggested));
    Settle();
  }
  void Settle() { PumpFor(50); }
  // The start window's pixels on the screen. The overlay steps aside meanwhile: its page is the
  // scripted stand-in, which shows nothing of its own (its place and size are checked instead).
  TPicture StartWindowShot() {
    const bool shown = login_.Visible();
    if (shown) ShowWindow(login_.Handle(), SW_HIDE);
    PumpFor(50);
    TPicture shot = ShotOf(main_.Handle());
    if (shown) ShowWindow(login_.Handle(), SW_SHOWNOACTIVATE);
    PumpFor(20);
    return shot;
  }
  // The overlay placed over the framed area, as its timer does once the page is there.
  void PlaceOverlay() {
    login_.Placed = true;
    main_.PlaceLogin();
    Settle();
  }
  // The hidden statistics page, as the window makes it once it is up (without loading it).
  void MakeStatisticsPage() { main_.embdwb1 = std::make_unique<TWebBrowser>(main_.Handle()); }
  void ExpectGeometryAt(uint32_t dpi) {
    SCOPED_TRACE(testing::Message() << "at " << dpi << " DPI");
    if (main_.embdwb1) {
      // 89 x 41 at (40, -56), edge by edge.
      const TRect page = DpiScale(TRect{40, -56, 129, -15}, dpi);
      EXPECT_EQ(main_.embdwb1->Left(), page.Left);
      EXPECT_EQ(main_.embdwb1->Top(), page.Top);
      EXPECT_EQ(main_.embdwb1->Width(), page.Width());
      EXPECT_EQ(main_.embdwb1->Height(), page.Height());
    }
    EXPECT_EQ(main_.Dpi(), dpi);
    EXPECT_EQ(main_.Width(), DpiScale(1055, dpi));
    EXPECT_EQ(main_.Height(), DpiScale(588, dpi));
    EXPECT_EQ(login_.Dpi(), dpi);
    EXPECT_EQ(login_.Width(), DpiScale(730, dpi));
    EXPECT_EQ(login_.Height(), DpiScale(320, dpi));
    if (login_.Placed) {
      EXPECT_EQ(login_.Left(), main_.Left() + DpiScale(304, dpi));
      EXPECT_EQ(login_.Top(), main_.Top() + DpiScale(268, dpi));
    } else {
      EXPECT_EQ(login_.Left(), -DpiScale(730, dpi));
      EXPECT_EQ(login_.Top(), -DpiScale(320, dpi));
    }
    RECT page{};
    GetWindowRect(GetWindow(login_.Handle(), GW_CHILD), &page);
    EXPECT_EQ(page.right - page.left, DpiScale(730, dpi));
    EXPECT_EQ(page.bottom - page.top, DpiScale(320, dpi));
  }

  static const int kLeft = 8, kTop = 8;
  HWND backdrop_ = nullptr;
  ScopedScriptedWebEngines scripted_;  // in force while the overlay is made
  TFFrmMain main_;
  TFFrmLogin login_;
};

// At 96 DPI itself the window shows the picture as the skin has it, pixel for pixel; at another
// DPI the picture of that DPI.
TPicture PictureShot(uint32_t dpi) {
  TPicture shot;
  TGPImage image = LoadSkinImageForDpi(L"bg", static_cast<int32_t>(dpi));
  if (!image) return shot;
  shot.Width = static_cast<int>(image->GetWidth());
  shot.Height = static_cast<int>(image->GetHeight());
  return shot;
}

}  // namespace

// ---- at 96 DPI -----------------------------------------------------------------------------------

// Every pixel along each rectangle's rows and columns, a few beyond each end too: a pixel is hot
// exactly when its centre lies inside the range's pixel span in 96-DPI units. So the scaled
// ranges keep both ends inclusive at 96, move with the picture at every scale and never reach
// into a neighbour.
TEST(StartWindowScale, HotRectanglesTakeThePixelsWhoseCentresLieInTheirSpan) {
  for (uint32_t dpi : {96u, 120u, 144u, 168u, 192u}) {
    for (const THot& hot : kHot) {
      SCOPED_TRACE(testing::Message() << dpi << " DPI, rectangle " << hot.Rect);
      const int midX = (DpiScale(hot.X0, dpi) + DpiScale(hot.X1 + 1, dpi) - 1) / 2;
      const int midY = (DpiScale(hot.Y0, dpi) + DpiScale(hot.Y1 + 1, dpi) - 1) / 2;
      int hits = 0;
      for (int x = DpiScale(hot.X0, dpi) - 3; x <= DpiScale(hot.X1 + 1, dpi) + 2; ++x) {
        const bool in = CentreInSpan(x, hot.X0, hot.X1, dpi);
        hits += in;
        EXPECT_EQ(TFFrmMain::HotRectAt(x, midY, dpi) == hot.Rect, in) << "x " << x;
      }
      EXPECT_EQ(hits, DpiScale(hot.X1 + 1, dpi) - DpiScale(hot.X0, dpi));
      for (int y = DpiScale(hot.Y0, dpi) - 3; y <= DpiScale(hot.Y1 + 1, dpi) + 2; ++y)
        EXPECT_EQ(TFFrmMain::HotRectAt(midX, y, dpi) == hot.Rect,
                  CentreInSpan(y, hot.Y0, hot.Y1, dpi))
            << "y " << y;
    }
  }
  // At 96 the bounds are the written ones.
  EXPECT_EQ(TFFrmMain::HotRectAt(978, 172, 96), TFFrmMain::hrMinimize);
  EXPECT_EQ(TFFrmMain::HotRectAt(979, 172, 96), TFFrmMain::hrNone);
  // At 144 the minimise range 960..978 is 1440..1468, the official site's 412..504 is 618..757.
  EXPECT_EQ(TFFrmMain::HotRectAt(1440, 233, 144), TFFrmMain::hrMinimize);
  EXPECT_EQ(TFFrmMain::HotRectAt(1468, 259, 144), TFFrmMain::hrMinimize);
  EXPECT_EQ(TFFrmMain::HotRectAt(1469, 259, 144), TFFrmMain::hrNone);
  EXPECT_EQ(TFFrmMain::HotRectAt(1439, 240, 144), TFFrmMain::hrNone);
  EXPECT_EQ(TFFrmMain::HotRectAt(757, 374, 144), TFFrmMain::hrOfficialSite);
  EXPECT_EQ(TFFrmMain::HotRectAt(758, 374, 144), TFFrmMain::hrNone);
  EXPECT_EQ(TFFrmMain::HotRectAt(757, 375, 144), TFFrmMain::hrNone);
}

// From a start at 96 to 144 DPI and back: at 144 the window shows the 150 % picture as a start at
// 144 does (the picture recorded there), back at 96 exactly what it showed at the start, and the
// overlay is sized and placed for each DPI on the way.
TEST_F(StartWindowAtDpi, ChangeTo144AndBackShowsWhatAStartAtEachShows) {
  if (TestDpi() != 96) GTEST_SKIP() << "the start at 96 DPI";
  login_.Show();
  PlaceOverlay();
  MakeStatisticsPage();
  main_.embdwb1->SetBounds(40, -56, 89, 41);
  ExpectGeometryAt(96);
  const TPicture fresh = StartWindowShot();
  ASSERT_EQ(fresh.Width, 1055);

  ChangeDpi(144);
  ExpectGeometryAt(144);
  EXPECT_EQ(main_.Width(), 1583);
  EXPECT_EQ(main_.Height(), 882);
  // This display is smaller than the window at 144: as far as it shows, the recorded picture.
  const TPicture at144 = StartWindowShot();
  ASSERT_GT(at144.Width, 1000);
  const TPicture golden = LoadGolden(L"start-window-144");
  ASSERT_EQ(golden.Width, 1583) << "the start at 144 recorded its picture";
  EXPECT_EQ(FirstDifference(at144, Cropped(golden, at144.Width, at144.Height)), "");
  // Hot at the scaled points, not at the 96-DPI ones.
  EXPECT_EQ(TFFrmMain::HotRectAt(1468, 259, main_.Dpi()), TFFrmMain::hrMinimize);

  ChangeDpi(96);
  ExpectGeometryAt(96);
  EXPECT_EQ(FirstDifference(StartWindowShot(), fresh), "");
  // The window's icons are the class's again, as at the start.
  EXPECT_EQ(SendMessageW(main_.Handle(), WM_GETICON, ICON_BIG, 0), 0);
  EXPECT_EQ(SendMessageW(main_.Handle(), WM_GETICON, ICON_SMALL, 0), 0);
}

// ---- at 120, 144 and 192 DPI ---------------------------------------------------------------------

using DpiStartWindow = StartWindowAtDpi;

TEST_F(DpiStartWindow, PictureOverlayAndIconsAreThoseOfTheDpi) {
  const uint32_t dpi = TestDpi();
  ASSERT_NE(dpi, 96u);
  ExpectGeometryAt(dpi);
  // The picture drawn for this DPI decides the size: 1319 x 735, 1583 x 882, 2110 x 1176.
  const TPicture picture = PictureShot(dpi);
  EXPECT_EQ(main_.Width(), picture.Width);
  EXPECT_EQ(main_.Height(), picture.Height);
  const int expected[][3] = {{120, 1319, 735}, {144, 1583, 882}, {192, 2110, 1176}};
  for (const auto& e : expected)
    if (static_cast<int>(dpi) == e[0]) {
      EXPECT_EQ(main_.Width(), e[1]);
      EXPECT_EQ(main_.Height(), e[2]);
    }
  PlaceOverlay();
  ExpectGeometryAt(dpi);
  // Centred on the screen as at 96, with the window's own size.
  TFFrmMain centred;
  FFrmMain = &centred;
  centred.Create();
  centred.Show();
  EXPECT_EQ(centred.Left(), (GetSystemMetrics(SM_CXSCREEN) - DpiScale(1055, dpi)) / 2);
  EXPECT_EQ(centred.Top(), (GetSystemMetrics(SM_CYSCREEN) - DpiScale(588, dpi)) / 2);
  centred.Hide();
  FFrmMain = &main_;
  // The window's big and small icons at the system's sizes for this DPI.
  for (auto kind : {ICON_BIG, ICON_SMALL}) {
    const HICON icon =
        reinterpret_cast<HICON>(SendMessageW(main_.Handle(), WM_GETICON, kind, 0));
    ASSERT_TRUE(icon) << kind;
    ICONINFO info{};
    ASSERT_TRUE(GetIconInfo(icon, &info));
    BITMAP bm{};
    GetObjectW(info.hbmColor, sizeof(bm), &bm);
    DeleteObject(info.hbmColor);
    DeleteObject(info.hbmMask);
    const int want = AppIconPixels(kind == ICON_BIG ? TAppIconKind::Big : TAppIconKind::Small, dpi);
    EXPECT_EQ(bm.bmWidth, want) << kind;
    EXPECT_EQ(want, GetSystemMetrics(kind == ICON_BIG ? SM_CXICON : SM_CXSMICON)) << kind;
  }
}

// Hand cursor, drag and release at the scaled rectangles' corners and just beyond them.
TEST_F(DpiStartWindow, HotRectanglesReactAtScaledPoints) {
  const uint32_t dpi = TestDpi();
  const HWND h = main_.Handle();
  const HCURSOR hand = LoadCursorW(nullptr, IDC_HAND), arrow = LoadCursorW(nullptr, IDC_ARROW);
  for (const THot& hot : kHot) {
    SCOPED_TRACE(testing::Message() << "rectangle " << hot.Rect);
    const int left = DpiScale(hot.X0, dpi), right = DpiScale(hot.X1 + 1, dpi) - 1;
    const int top = DpiScale(hot.Y0, dpi), bottom = DpiScale(hot.Y1 + 1, dpi) - 1;
    for (POINT in : {POINT{left, top}, POINT{right, bottom}}) {
      SendMessageW(h, WM_MOUSEMOVE, 0, MAKELPARAM(in.x, in.y));
      EXPECT_EQ(GetCursor(), hand) << in.x << "," << in.y;
      TakePosted(h);
      SendMessageW(h, WM_RBUTTONDOWN, 0, MAKELPARAM(in.x, in.y));
      EXPECT_TRUE(TakePosted(h).empty()) << "a press inside drags";
    }
    for (POINT out : {POINT{left - 1, top}, POINT{right + 1, bottom}, POINT{left, top - 1},
                      POINT{right, bottom + 1}}) {
      if (TFFrmMain::HotRectAt(out.x, out.y, dpi) != TFFrmMain::hrNone) continue;  // a neighbour
      SendMessageW(h, WM_MOUSEMOVE, 0, MAKELPARAM(out.x, out.y));
      EXPECT_EQ(GetCursor(), arrow) << out.x << "," << out.y;
      TakePosted(h);
      SendMessageW(h, WM_LBUTTONDOWN, 0, MAKELPARAM(out.x, out.y));
      const std::vector<MSG> posted = TakePosted(h);
      ASSERT_EQ(posted.size(), 2u) << out.x << "," << out.y;
      EXPECT_EQ(posted[1].message, static_cast<UINT>(WM_SYSCOMMAND));
    }
  }
  // A release just beyond the minimise corner does nothing, on the corner it minimises.
  const int cornerX = DpiScale(979, dpi) - 1, cornerY = DpiScale(173, dpi) - 1;
  SendMessageW(h, WM_LBUTTONUP, 0, MAKELPARAM(cornerX + 1, cornerY));
  EXPECT_FALSE(IsIconic(h));
  SendMessageW(h, WM_LBUTTONUP, 0, MAKELPARAM(cornerX, cornerY));
  EXPECT_TRUE(IsIconic(h));
  ShowWindow(h, SW_RESTORE);
}

// A start at this DPI shows the picture drawn for it (at 144: as recorded); a change to 96 and
// back shows what a start at each shows, with the overlay fitted and placed each time.
TEST_F(DpiStartWindow, ChangeTo96AndBackShowsWhatAStartAtEachShows) {
  const uint32_t dpi = TestDpi();
  login_.Show();
  PlaceOverlay();
  const TPicture fresh = StartWindowShot();
  ASSERT_EQ(fresh.Width, DpiScale(1055, dpi));
  if (dpi == 144) {
    EXPECT_TRUE(MatchesGolden(fresh, L"start-window-144"));
  }

  MakeStatisticsPage();
  ChangeDpi(96);
  ExpectGeometryAt(96);
  EXPECT_EQ(SendMessageW(main_.Handle(), WM_GETICON, ICON_BIG, 0), 0) << "the class icon at 96";
  const TPicture at96 = StartWindowShot();
  EXPECT_EQ(at96.Width, 1055);
  EXPECT_EQ(at96.Height, 588);
  EXPECT_NE(FirstDifference(at96, fresh), "");

  ChangeDpi(dpi);
  ExpectGeometryAt(dpi);
  EXPECT_EQ(FirstDifference(StartWindowShot(), fresh), "");
  EXPECT_TRUE(SendMessageW(main_.Handle(), WM_GETICON, ICON_BIG, 0));
  // The overlay follows the window's moves at the scaled offset.
  main_.SetPos(kLeft + 10, kTop + 20);
  PumpFor(50);
  EXPECT_EQ(login_.Left(), kLeft + 10 + DpiScale(304, dpi));
  EXPECT_EQ(login_.Top(), kTop + 20 + DpiScale(268, dpi));
}
