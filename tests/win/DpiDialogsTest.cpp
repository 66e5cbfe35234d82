// The small windows at other display scalings (the Dpi* suites run at 120, 144 and 192 DPI): the
// add-account dialog, the cache cleaner, the update download dialog and an owner-drawn menu. Sizes and places
// are the 96-DPI ones scaled, buttons answer at scaled points, the pictures at 144 DPI are the
// recorded ones (tests/win/golden/*-144.png; LAUNCHER_RECORD_GOLDEN=1 records them), and a
// WM_DPICHANGED to 96 and back gives the pixels of a dialog made at that DPI.
#include <gtest/gtest.h>

#include <windows.h>

#include "GoldenPicture.h"
#include "TestSupport.h"
#include "UITestHost.h"
#include "core/Dpi.h"
#include "forms/FrmAddAccount.h"
#include "forms/FrmDeleteCache.h"
#include "forms/FrmUpdate.h"
#include "platform/PopupMenu.h"
#include "platform/ScopedWin.h"
#include "ui/stdUILabel.h"
#include "ui/stdUISkin.h"
#include "ui/stdUIbutton.h"
#include "ui/stdUIimage.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

using testsupport::MatchesGolden;
using testsupport::Narrow;
using testsupport::PictureOf;
using testsupport::ScreenPicture;
using testsupport::TPicture;
using testsupport::TRecordAt;
using testsupport::TestDpi;

namespace {

// ---- Pictures ----------------------------------------------------------------------------------

TPicture SurfaceOf(const TstdUIContainer& container) {
  const TRect r = container.AttachRect();
  return PictureOf(container.Image().get(), {0, 0, r.Width(), r.Height()});
}

// A recording run records only the pictures of 144 DPI here, never the 96-DPI ones other suites
// record.
constexpr TRecordAt kRecord = TRecordAt::AnyDpiOnly144;

// The pictures are recorded at 144 DPI only; at 120 and 192 the geometry is what is checked.
void ExpectGoldenAt144(const TPicture& shown, const wchar_t* name) {
  if (TestDpi() == 144) EXPECT_TRUE(MatchesGolden(shown, name, kRecord));
}

// ---- Geometry ----------------------------------------------------------------------------------

// A 96-DPI size in the pixels of `dpi`; where the element sits follows from the edges it is
// placed from (checked by each dialog's test).
struct TSize96 {
  const wchar_t* Name;
  int Width, Height;
};

TRect ElementRect(TstdUIContainer& container, const wchar_t* name) {
  TstdUIBase* e = nullptr;
  container.FindByName(name, &e);
  return e ? e->GetRect() : TRect{};
}

TstdUIBase* Hit(TstdUIContainer& container, int x, int y) {
  TstdUIBase* hit = nullptr;
  container.HitTest({x, y}, &hit);
  return hit;
}

TstdUIBase* Element(TstdUIContainer& container, const wchar_t* name) {
  TstdUIBase* e = nullptr;
  container.FindByName(name, &e);
  return e;
}

// Each button answers at its scaled corners and centre, not one pixel beyond its right and
// bottom edges (exclusive), where the background is.
void ExpectButtonsAnswerAtScaledPoints(TstdUIContainer& container,
                                       const std::vector<const wchar_t*>& buttons,
                                       const wchar_t* background) {
  for (const wchar_t* name : buttons) {
    TstdUIBase* button = Element(container, name);
    ASSERT_NE(button, nullptr) << Narrow(name);
    const TRect r = button->GetRect();
    const int cx = (r.Left + r.Right) / 2, cy = (r.Top + r.Bottom) / 2;
    EXPECT_EQ(Hit(container, r.Left, r.Top), button) << Narrow(name);
    EXPECT_EQ(Hit(container, r.Right - 1, r.Bottom - 1), button) << Narrow(name);
    EXPECT_EQ(Hit(container, cx, cy), button) << Narrow(name);
    EXPECT_EQ(Hit(container, r.Right, cy), Element(container, background)) << Narrow(name);
    EXPECT_EQ(Hit(container, cx, r.Bottom), Element(container, background)) << Narrow(name);
  }
}

void ExpectSizes(TstdUIContainer& container, const std::vector<TSize96>& table, uint32_t dpi) {
  for (const TSize96& b : table) {
    const TRect got = ElementRect(container, b.Name);
    EXPECT_EQ(got.Width(), DpiScale(b.Width, dpi)) << Narrow(b.Name) << " at " << dpi;
    EXPECT_EQ(got.Height(), DpiScale(b.Height, dpi)) << Narrow(b.Name) << " at " << dpi;
  }
}

void SendDpiChanged(TForm& form, uint32_t dpi) {
  RECT suggested = {form.Left(), form.Top(), form.Left() + form.Width() * 2, form.Top() + 7};
  SendMessageW(form.Handle(), WM_DPICHANGED, MAKEWPARAM(dpi, dpi),
               reinterpret_cast<LPARAM>(&suggested));
  PumpFor(20);
}

// The dialogs draw on the shared skin objects (the dialog background among them).
class DpiDialogs : public testing::Test {
 protected:
  ScopedSkinObjects skins_;
};

// ---- The add-account dialog ----------------------------------------------------------------------

// Right-aligned elements: their right edges are placed from the dialog's (scaled) width, so the
// 96-DPI lefts are checked through the right margins here.
void ExpectAddAccountLayout(TFFrmAddAccount& dialog, uint32_t dpi) {
  const int w = DpiScale(284, dpi), h = DpiScale(150, dpi);
  EXPECT_EQ(dialog.Width(), w);
  EXPECT_EQ(dialog.Height(), h);
  EXPECT_EQ(dialog.UIcontainer->AttachRect(), (TRect{0, 0, w, h}));
  EXPECT_EQ(dialog.UIcontainer->Dpi(), dpi);
  TstdUIContainer& c = *dialog.UIcontainer;
  ExpectSizes(c, {{L"img_addaccount", 284, 150}, {L"btn_close", 20, 23}, {L"btn_cancel", 73, 23},
                  {L"btn_ok", 73, 23}},
              dpi);
  const TRect close = ElementRect(c, L"btn_close"), cancel = ElementRect(c, L"btn_cancel"),
              ok = ElementRect(c, L"btn_ok");
  EXPECT_EQ(ElementRect(c, L"img_addaccount").Left, 0);
  EXPECT_EQ(ElementRect(c, L"img_addaccount").Top, 0);
  EXPECT_EQ(close.Right, w - DpiScale(8, dpi));
  EXPECT_EQ(close.Top, DpiScale(2, dpi));
  EXPECT_EQ(cancel.Right, w - DpiScale(15, dpi));
  EXPECT_EQ(cancel.Bottom, h - DpiScale(15, dpi));
  EXPECT_EQ(ok.Right, cancel.Left - DpiScale(15, dpi));
  EXPECT_EQ(ok.Top, cancel.Top);
  for (const wchar_t* name : {L"btn_close", L"btn_cancel", L"btn_ok"})
    EXPECT_EQ(static_cast<TstdUIbutton*>(Element(c, name))->Params().FontSize, DpiScale(12, dpi))
        << Narrow(name);
}

TEST_F(DpiDialogs, AddAccountDialogIsLaidOutAndDrawnForItsDpi) {
  const uint32_t dpi = TestDpi();
  auto dialog = std::make_unique<TFFrmAddAccount>();
  dialog->Create();
  EXPECT_EQ(dialog->Dpi(), dpi);
  ExpectAddAccountLayout(*dialog, dpi);
  dialog->SetPos(100, 100);
  dialog->Show();
  PumpFor(20);
  ASSERT_TRUE(dialog->img_addaccount->Image());
  EXPECT_EQ(static_cast<int>(dialog->img_addaccount->Image()->GetWidth()), DpiScale(284, dpi));
  ExpectGoldenAt144(SurfaceOf(*dialog->UIcontainer), L"add-account-144");
  ExpectButtonsAnswerAtScaledPoints(*dialog->UIcontainer, {L"btn_close", L"btn_cancel", L"btn_ok"},
                                    L"img_addaccount");

  // A real click at the scaled centre of the close button closes the dialog.
  DrivenClock clock;
  const TRect close = ElementRect(*dialog->UIcontainer, L"btn_close");
  const int x = (close.Left + close.Right) / 2, y = (close.Top + close.Bottom) / 2;
  SendMouse(dialog->Handle(), WM_MOUSEMOVE, x, y);
  SendMouse(dialog->Handle(), WM_LBUTTONDOWN, x, y, MK_LBUTTON);
  clock.now += 100;
  SendMouse(dialog->Handle(), WM_LBUTTONUP, x, y);
  EXPECT_FALSE(dialog->Visible());
  DestroyWindow(dialog->Handle());
}

TEST_F(DpiDialogs, AddAccountDialogMovedTo96AndBackShowsWhatAFreshDialogShows) {
  const uint32_t dpi = TestDpi();
  auto dialog = std::make_unique<TFFrmAddAccount>();
  dialog->Create();
  dialog->SetPos(100, 100);
  dialog->Show();
  PumpFor(20);
  const TPicture fresh = SurfaceOf(*dialog->UIcontainer);
  ASSERT_GT(fresh.Width, 0);

  SendDpiChanged(*dialog, 96);
  EXPECT_EQ(dialog->Dpi(), 96u);
  ExpectAddAccountLayout(*dialog, 96);
  EXPECT_TRUE(MatchesGolden(SurfaceOf(*dialog->UIcontainer), L"add-account-first-show", kRecord))
      << "the picture of a dialog made at 96 DPI";

  SendDpiChanged(*dialog, dpi);
  ExpectAddAccountLayout(*dialog, dpi);
  EXPECT_TRUE(SurfaceOf(*dialog->UIcontainer) == fresh) << "back at " << dpi;

  // Told 96 while hidden, it takes the DPI of its screen again when it shows.
  dialog->Hide();
  SendDpiChanged(*dialog, 96);
  const int right = dialog->Left() + dialog->Width();
  dialog->Show();
  PumpFor(20);
  EXPECT_EQ(dialog->Dpi(), dpi);
  EXPECT_EQ(dialog->Left() + dialog->Width(), right) << "the top right corner stays";
  ExpectAddAccountLayout(*dialog, dpi);
  EXPECT_TRUE(SurfaceOf(*dialog->UIcontainer) == fresh);
  dialog->Hide();
  DestroyWindow(dialog->Handle());
}

// ---- The progress dialogs ----------------------------------------------------------------------

void ExpectProgressLayout(TProgressDialog& dialog, uint32_t dpi) {
  const int w = DpiScale(343, dpi), h = DpiScale(126, dpi);
  EXPECT_EQ(dialog.Width(), w);
  EXPECT_EQ(dialog.Height(), h);
  EXPECT_EQ(dialog.UIcontainer->AttachRect(), (TRect{0, 0, w, h}));
  EXPECT_EQ(dialog.UIcontainer->Dpi(), dpi);
  TstdUIContainer& c = *dialog.UIcontainer;
  ExpectSizes(c, {{L"img_frmback", 343, 126}, {L"btn_close", 20, 23}, {L"btn_cancel", 73, 23}},
              dpi);
  EXPECT_EQ(ElementRect(c, L"img_frmback").Left, 0);
  EXPECT_EQ(ElementRect(c, L"btn_close").Top, DpiScale(2, dpi));
  EXPECT_EQ(static_cast<TstdUIimage*>(Element(c, L"img_frmback"))->GridRect(),
            DpiScale(TRect{3, 31, 281, 45}, dpi));
  EXPECT_EQ(ElementRect(c, L"btn_close").Right, w - DpiScale(8, dpi));
  EXPECT_EQ(ElementRect(c, L"btn_cancel").Right, w - DpiScale(15, dpi));
  EXPECT_EQ(ElementRect(c, L"btn_cancel").Bottom, h - DpiScale(10, dpi));
  EXPECT_EQ(dialog.btn_cancel->Params().FontSize, DpiScale(12, dpi));
  const TstdUILabelParams& line = dialog.lab_text->Params();
  EXPECT_EQ(line.FontSize, DpiScale(12, dpi));
  EXPECT_EQ(line.Left, DpiScale(15, dpi));
  EXPECT_EQ(line.Top, DpiScale(40, dpi));
  // The bar 8 (scaled) pixels under the line as measured in the line's font of this DPI.
  EXPECT_EQ(dialog.pb1.Left(), line.Left);
  EXPECT_EQ(dialog.pb1.Top(), line.Top + line.height + DpiScale(8, dpi));
  EXPECT_EQ(dialog.pb1.Width(), DpiScale(313, dpi));
  EXPECT_EQ(dialog.pb1.Height(), DpiScale(15, dpi));
}

RECT WindowRectOf(HWND hwnd) {
  RECT r = {};
  GetWindowRect(hwnd, &r);
  return r;
}

TEST_F(DpiDialogs, CacheCleanerIsLaidOutAndDrawnForItsDpi) {
  const uint32_t dpi = TestDpi();
  auto dialog = std::make_unique<TFFrmDeleteCache>();
  dialog->Create();
  EXPECT_EQ(dialog->Dpi(), dpi);
  dialog->Show();
  PumpFor(20);
  ExpectProgressLayout(*dialog, dpi);
  ExpectGoldenAt144(SurfaceOf(*dialog->UIcontainer), L"cache-cleaner-144");
  ExpectButtonsAnswerAtScaledPoints(*dialog->UIcontainer, {L"btn_close", L"btn_cancel"},
                                    L"img_frmback");

  // A real click at the scaled centre of "取消" cancels (the dialog hides).
  DrivenClock clock;
  const TRect cancel = ElementRect(*dialog->UIcontainer, L"btn_cancel");
  const int x = (cancel.Left + cancel.Right) / 2, y = (cancel.Top + cancel.Bottom) / 2;
  SendMouse(dialog->Handle(), WM_MOUSEMOVE, x, y);
  SendMouse(dialog->Handle(), WM_LBUTTONDOWN, x, y, MK_LBUTTON);
  clock.now += 100;
  SendMouse(dialog->Handle(), WM_LBUTTONUP, x, y);
  EXPECT_FALSE(dialog->Visible());
  DestroyWindow(dialog->Handle());
}

TEST_F(DpiDialogs, UpdateDialogWithItsBarShowsForItsDpi) {
  const uint32_t dpi = TestDpi();
  auto dialog = std::make_unique<TFFrmUpdate>();
  dialog->Create();
  dialog->pb1.SetPosition(40);
  dialog->Show();
  UpdateWindow(dialog->Handle());
  PumpFor(100);
  ExpectProgressLayout(*dialog, dpi);
  // On the screen: the skinned surface and the system's progress bar on it.
  ExpectGoldenAt144(ScreenPicture(WindowRectOf(dialog->Handle())), L"update-dialog-144");
  ExpectButtonsAnswerAtScaledPoints(*dialog->UIcontainer, {L"btn_close", L"btn_cancel"},
                                    L"img_frmback");
  dialog->Hide();
  DestroyWindow(dialog->Handle());
}

TEST_F(DpiDialogs, CacheCleanerMovedTo96AndBackShowsWhatAFreshDialogShows) {
  const uint32_t dpi = TestDpi();
  auto dialog = std::make_unique<TFFrmDeleteCache>();
  dialog->Create();
  dialog->Show();
  PumpFor(20);
  const TPicture fresh = SurfaceOf(*dialog->UIcontainer);
  const RECT freshBar = WindowRectOf(dialog->pb1.Handle());
  ASSERT_GT(fresh.Width, 0);

  SendDpiChanged(*dialog, 96);
  EXPECT_EQ(dialog->Dpi(), 96u);
  ExpectProgressLayout(*dialog, 96);
  EXPECT_TRUE(MatchesGolden(SurfaceOf(*dialog->UIcontainer), L"cache-cleaner-first-show", kRecord))
      << "the picture of a dialog made at 96 DPI";

  SendDpiChanged(*dialog, dpi);
  ExpectProgressLayout(*dialog, dpi);
  EXPECT_TRUE(SurfaceOf(*dialog->UIcontainer) == fresh) << "back at " << dpi;

  // Told 96 while hidden, it is centred at its screen's DPI when it shows again.
  dialog->Hide();
  SendDpiChanged(*dialog, 96);
  dialog->Show();
  PumpFor(20);
  EXPECT_EQ(dialog->Dpi(), dpi);
  ExpectProgressLayout(*dialog, dpi);
  EXPECT_TRUE(SurfaceOf(*dialog->UIcontainer) == fresh);
  const RECT bar = WindowRectOf(dialog->pb1.Handle());
  EXPECT_EQ(bar.right - bar.left, freshBar.right - freshBar.left);
  dialog->Hide();
  DestroyWindow(dialog->Handle());
}

// ---- From 96 DPI to 144 and back ----------------------------------------------------------------

// Runs at 96 DPI (the suite's name does not start with Dpi): dialogs made at 96 are moved to a
// 144-DPI screen and back, and show the pictures of dialogs made at 144 and at 96.
class DialogsDpiChange : public DpiDialogs {};

TEST_F(DialogsDpiChange, AddAccountDialogFrom96To144AndBack) {
  ASSERT_EQ(TestDpi(), 96u);
  auto dialog = std::make_unique<TFFrmAddAccount>();
  dialog->Create();
  dialog->SetPos(100, 100);
  dialog->Show();
  PumpFor(20);
  SendDpiChanged(*dialog, 144);
  EXPECT_EQ(dialog->Dpi(), 144u);
  ExpectAddAccountLayout(*dialog, 144);
  EXPECT_TRUE(MatchesGolden(SurfaceOf(*dialog->UIcontainer), L"add-account-144", kRecord));
  SendDpiChanged(*dialog, 96);
  ExpectAddAccountLayout(*dialog, 96);
  EXPECT_TRUE(MatchesGolden(SurfaceOf(*dialog->UIcontainer), L"add-account-first-show", kRecord));
  dialog->Hide();
  DestroyWindow(dialog->Handle());
}

TEST_F(DialogsDpiChange, CacheCleanerFrom96To144AndBack) {
  ASSERT_EQ(TestDpi(), 96u);
  auto dialog = std::make_unique<TFFrmDeleteCache>();
  dialog->Create();
  dialog->Show();
  PumpFor(20);
  SendDpiChanged(*dialog, 144);
  EXPECT_EQ(dialog->Dpi(), 144u);
  ExpectProgressLayout(*dialog, 144);
  EXPECT_TRUE(MatchesGolden(SurfaceOf(*dialog->UIcontainer), L"cache-cleaner-144", kRecord));
  SendDpiChanged(*dialog, 96);
  ExpectProgressLayout(*dialog, 96);
  EXPECT_TRUE(MatchesGolden(SurfaceOf(*dialog->UIcontainer), L"cache-cleaner-first-show", kRecord));
  dialog->Hide();
  DestroyWindow(dialog->Handle());
}

// ---- The owner-drawn menu ----------------------------------------------------------------------

// The tools menu's entries, drawn by the menu's default drawing.
void AddToolsEntries(TPopupMenu& menu, std::vector<std::pair<std::wstring, SIZE>>& measured) {
  for (const wchar_t* caption : {L"刷新             F5", L"隐藏/恢复    F10", L"清除缓存", L"-",
                                 L"检查更新", L"版本号：V1.10", L"截图", L"退出"}) {
    auto item = std::make_unique<TMenuItem>();
    item->Caption = caption;
    item->OnMeasureItem = [&measured](TMenuItem* s, HDC, int& w, int& h) {
      measured.push_back({s->Caption, SIZE{w, h}});
    };
    menu.Add(std::move(item));
  }
}

TPicture g_menuShown;
int g_menuTicks = 0;

// A thread timer's tick: the open menu is captured on its third tick, then closed.
VOID CALLBACK CaptureOpenMenu(HWND, UINT, UINT_PTR, DWORD) {
  HWND open = FindWindowW(L"#32768", nullptr);
  if (!open || !IsWindowVisible(open)) return;
  if (++g_menuTicks == 3) g_menuShown = ScreenPicture(WindowRectOf(open));
  if (g_menuTicks >= 3) PostMessageW(TPopupMenu::OwnerWindow(), WM_KEYDOWN, VK_ESCAPE, 0);
}

int FontHeightOf(HFONT font) {
  LOGFONTW lf = {};
  GetObjectW(font, sizeof(lf), &lf);
  return lf.lfHeight < 0 ? -lf.lfHeight : lf.lfHeight;
}

TEST_F(DpiDialogs, MenuFontAndMetricsFollowTheDpiAskedFor) {
  const uint32_t dpi = TestDpi();
  ScopedGdiObj<HFONT> at96(CreateMenuFont(96));
  ScopedGdiObj<HFONT> atDpi(CreateMenuFont(dpi));
  ScopedGdiObj<HFONT> system(CreateMenuFont());
  const int h96 = FontHeightOf(at96), hDpi = FontHeightOf(atDpi);
  ASSERT_GT(h96, 0);
  EXPECT_EQ(hDpi, FontHeightOf(system)) << "this screen's DPI is the system's";
  EXPECT_NEAR(hDpi, DpiScale(h96, dpi), 1) << "the 96-DPI menu font scaled";
  EXPECT_GT(hDpi, h96);
}

TEST_F(DpiDialogs, OwnerDrawnMenuIsMeasuredAndDrawnForItsScreen) {
  const uint32_t dpi = TestDpi();
  TPopupMenu menu;
  menu.OwnerDraw = true;
  std::vector<std::pair<std::wstring, SIZE>> measured;
  AddToolsEntries(menu, measured);

  // Captured while open, once it has painted.
  g_menuShown = TPicture();
  g_menuTicks = 0;
  UINT_PTR timer = SetTimer(nullptr, 0, 60, CaptureOpenMenu);
  EXPECT_EQ(menu.Track(300, 200), nullptr);
  KillTimer(nullptr, timer);
  EXPECT_EQ(menu.Dpi(), dpi);

  // The entries' default sizes: a caption's line of the menu font of this DPI with scaled
  // padding and icon column, never lower than the system's menu line; the separator scaled.
  ScopedGdiObj<HFONT> font(CreateMenuFont(dpi));
  ScopedGetDC screen(nullptr);
  ScopedSelectObject select(screen, font);
  ASSERT_EQ(measured.size(), 8u);
  for (const auto& m : measured) {
    if (m.first == L"-") {
      EXPECT_EQ(m.second.cy, DpiScale(5, dpi));
      continue;
    }
    SIZE text = {};
    GetTextExtentPoint32W(screen, m.first.c_str(), static_cast<int>(m.first.size()), &text);
    EXPECT_EQ(m.second.cx, DpiScale(22, dpi) + text.cx + DpiScale(12, dpi)) << Narrow(m.first);
    EXPECT_EQ(m.second.cy, std::max<int>(text.cy + DpiScale(6, dpi), GetSystemMetrics(SM_CYMENU)))
        << Narrow(m.first);
  }
  ASSERT_GT(g_menuShown.Width, 0) << "the menu never showed";
  ExpectGoldenAt144(g_menuShown, L"tools-menu-144");
}

}  // namespace
