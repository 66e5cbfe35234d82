// What the hidden launcher windows show, pixel for pixel, against pictures recorded under
// tests/win/golden by the build in which every window decoded its pictures and made its surfaces
// at start-up and the game window composed its band from scratch on every resize step:
//  - the first show of the game window (two account tabs added while it was hidden), of the
//    add-account dialog, of the cache cleaner and of the full-screen bar;
//  - the game window's band after a resize to several widths, after a border drag (the sizing
//    loop's enter and exit messages around the steps) and after maximising.
// The pictures are exact (same fonts in the test prefix); LAUNCHER_RECORD_GOLDEN=1 records them.
// The file's name keeps it among the game-window suites: the launcher-forms fixture of other
// suites lets go of the shared windows the game-window fixture makes only once.
#include <gtest/gtest.h>

#include <windows.h>
#include <ocidl.h>

#include "core/Geometry.h"
#include "platform/ScopedWin.h"
#include "tests/win/GameWindowTestSupport.h"
#include "tests/win/GoldenPicture.h"
#include "tests/win/TestSupport.h"
#include "tests/win/UITestHost.h"
#include "ui/stdUIGraphics.h"
#include "ui/stdUISkin.h"
#include "ui/stdUIimage.h"

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

using namespace gamewindow;
using namespace testsupport;

namespace {

std::wstring WithWidth(const wchar_t* name, int width) {
  return std::wstring(name) + L"-" + std::to_wstring(width);
}

// What a container shows: its surface.
TPicture SurfaceOf(const TstdUIContainer& container) {
  const TRect r = container.AttachRect();
  return PictureOf(container.Image().get(), {0, 0, r.Width(), r.Height()});
}

// The band as the window shows it.
TPicture BandOf(TFFrmBrowser& form) { return SurfaceOf(*form.UIcontainer); }

// A dialog made fresh, shown for the first time: its surface is the recorded picture.
template <class TDialog>
void ExpectFirstShowAsRecorded(std::unique_ptr<TDialog> dialog, const wchar_t* name) {
  dialog->Create();
  EXPECT_FALSE(dialog->UIcontainer->Image()) << "a surface before the first show";
  dialog->Show();
  Pump(20);
  EXPECT_TRUE(MatchesGolden(SurfaceOf(*dialog->UIcontainer), name));
  dialog->Hide();
}

// A game window of its own, fresh from its creation steps, with two account tabs added while it
// is hidden (as a game handed over to a hidden window); never shown yet.
std::unique_ptr<TFFrmBrowser> HiddenGameWindowWithTwoTabs() {
  auto form = std::make_unique<TFFrmBrowser>();
  form->Create();
  TstdBrowser& tabs = *form->TabSet;
  const wchar_t* captions[] = {L"账号：冰川之剑", L"账号：晨星"};
  for (int i = 0; i < 2; ++i) {
    const int index = tabs.AddPage(L"http://game.example/s" + std::to_wstring(i), true);
    tabs.GetPage(index)->LockCaption = true;
    tabs.SetTabTitle(index, captions[i]);
    // Loaded: the tab shows its icon, not a frame of the animation that depends on the time.
    TScriptedWebEngine* engine = TScriptedWebEngine::Of(tabs.GetPage(index));
    engine->readyState = READYSTATE_COMPLETE;
    engine->busy = false;
  }
  for (int tick = 0; tick < 20 && tabs.AnimationTimer().Enabled(); ++tick) tabs.AnimationTick();
  tabs.ActivateTab(0);
  return form;
}

class FirstShowPixels : public GameWindowTest {
 protected:
  void TearDown() override {
    RestoreApplicationEvents();
    GameWindowTest::TearDown();
  }
};

}  // namespace

TEST_F(FirstShowPixels, GameWindowBandAtItsFirstShowAndAfterResizes) {
  auto form = HiddenGameWindowWithTwoTabs();
  const int sw = GetSystemMetrics(SM_CXSCREEN);
  ASSERT_FALSE(form->TabSet->GetPage(0)->Loading);
  // Hidden, it holds no pixels: neither the band's surface nor its two drawing surfaces.
  EXPECT_FALSE(form->UIcontainer->Image());
  EXPECT_FALSE(form->BrowserGraphics->Image());
  EXPECT_FALSE(form->GraphicsToolBar1->Image());
  form->ShowNoActivate();  // opens maximised
  EXPECT_TRUE(form->BrowserGraphics->Image());
  EXPECT_TRUE(form->GraphicsToolBar1->Image());
  Pump(50);
  EXPECT_TRUE(MatchesGolden(BandOf(*form), WithWidth(L"band-first-show", sw)));

  // Restored at widths from the minimum up; the band of each is the full-quality one.
  form->SetWindowState(TWindowState::wsNormal);
  for (int width : {850, 851, 1001, 1190}) {
    form->SetBounds(10, 10, width, 600);
    Pump(20);
    EXPECT_TRUE(MatchesGolden(BandOf(*form), WithWidth(L"band-normal", width))) << width;
  }
  // A border drag: the sizing loop's messages around its steps; once it ends, the same band as
  // a plain resize to the last width.
  SendMessageW(form->Handle(), WM_ENTERSIZEMOVE, 0, 0);
  EXPECT_TRUE(form->img_Frmback->QuickStretch());  // the steps copy the repeated columns
  for (int width = 1190; width >= 1001; width -= 27) {
    SetWindowPos(form->Handle(), nullptr, 0, 0, width, 600, SWP_NOMOVE | SWP_NOZORDER |
                                                                SWP_NOACTIVATE);
    UpdateWindow(form->Handle());
  }
  SetWindowPos(form->Handle(), nullptr, 0, 0, 1001, 600, SWP_NOMOVE | SWP_NOZORDER |
                                                             SWP_NOACTIVATE);
  SendMessageW(form->Handle(), WM_EXITSIZEMOVE, 0, 0);
  EXPECT_FALSE(form->img_Frmback->QuickStretch());
  Pump(20);
  EXPECT_TRUE(MatchesGolden(BandOf(*form), WithWidth(L"band-normal", 1001)));
  // Maximised again: the first show's band.
  form->SetWindowState(TWindowState::wsMaximized);
  Pump(20);
  EXPECT_TRUE(MatchesGolden(BandOf(*form), WithWidth(L"band-first-show", sw)));
  form->Hide();
}

// Back and forth between widths the window has had, and between maximised and restored: the band
// background's draw kept at each width is copied back, and every band is the recorded one.
TEST_F(FirstShowPixels, ResizesBackToSizesTheWindowHadShowTheRecordedBands) {
  auto form = HiddenGameWindowWithTwoTabs();
  const int sw = GetSystemMetrics(SM_CXSCREEN);
  form->ShowNoActivate();
  Pump(20);
  form->SetWindowState(TWindowState::wsNormal);
  for (int width : {1001, 850, 1190, 851, 1001, 1190, 850, 851, 1001}) {
    form->SetBounds(10, 10, width, 600);
    Pump(20);
    EXPECT_TRUE(MatchesGolden(BandOf(*form), WithWidth(L"band-normal", width))) << width;
  }
  EXPECT_GT(form->img_Frmback->KeptDrawCount(), 1u);
  for (int round = 0; round < 2; ++round) {
    form->SetWindowState(TWindowState::wsMaximized);
    Pump(20);
    EXPECT_TRUE(MatchesGolden(BandOf(*form), WithWidth(L"band-first-show", sw))) << round;
    form->SetWindowState(TWindowState::wsNormal);
    Pump(20);
    EXPECT_TRUE(MatchesGolden(BandOf(*form), WithWidth(L"band-normal", 1001))) << round;
  }
  form->Hide();
}

namespace {

// The band as the window shows it: read back from the window (opaque pixels).
TPicture WindowBandOf(TFFrmBrowser& form) {
  const TRect band = form.UIcontainer->AttachRect();
  ScopedGetDC window(form.Handle());
  return PictureOfDc(window, band.Left, band.Top, band.Width(), band.Height());
}

}  // namespace

// The steps of a border drag move the band's right-hand part instead of composing the band:
// after each step the band is what composing all of it shows, and the window shows the band.
// A step that cannot be done so (tabs that change places with the width) composes the whole
// band, with the same result.
TEST_F(FirstShowPixels, DragStepsShowWhatComposingTheWholeBandShows) {
  auto form = HiddenGameWindowWithTwoTabs();
  form->ShowNoActivate();
  form->SetWindowState(TWindowState::wsNormal);
  form->SetBounds(10, 10, 1190, 600);
  Pump(20);
  TstdUIContainer& band = *form->UIcontainer;
  struct TCase {
    int tabs;
    std::vector<int> widths;
    bool moves;  // the steps after the first move pixels rather than compose the band
  };
  const TCase cases[] = {
      {2, {1191, 1190, 1213, 1150, 1151, 1002, 1001, 1220, 1219, 1190}, true},
      {6, {1190, 1191, 1100, 1250}, false},  // tabs sharing the bar change places
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.tabs << " tabs");
    while (form->TabSet->GetCount() < c.tabs)
      form->TabSet->AddPage(L"http://game.example/more" + std::to_wstring(form->TabSet->GetCount()),
                            false);
    Pump(20);
    SendMessageW(form->Handle(), WM_ENTERSIZEMOVE, 0, 0);
    for (size_t i = 0; i < c.widths.size(); ++i) {
      const int width = c.widths[i];
      const uint32_t composes = band.WholeComposes();
      SetWindowPos(form->Handle(), nullptr, 0, 0, width, 600,
                   SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
      UpdateWindow(form->Handle());
      if (i > 0) {
        EXPECT_EQ(band.WholeComposes() == composes, c.moves) << width;
      }
      const TPicture stepped = BandOf(*form);
      EXPECT_EQ(FirstDifference(WindowBandOf(*form), stepped), "") << "window, width " << width;
      // The border line runs down the new right edge as down the left one.
      EXPECT_EQ(ScreenPixel(form->Handle(), width - 1, 300), ScreenPixel(form->Handle(), 0, 300))
          << width;
      band.Redraw();  // the whole band, as the drag's steps draw it
      EXPECT_EQ(FirstDifference(BandOf(*form), stepped), "") << "surface, width " << width;
    }
    SendMessageW(form->Handle(), WM_EXITSIZEMOVE, 0, 0);
  }
  form->Hide();
}

TEST_F(FirstShowPixels, AddAccountDialogAtItsFirstShow) {
  auto dialog = std::make_unique<TFFrmAddAccount>();
  dialog->Create();
  // Hidden: sized by its picture's header, the picture not decoded, no surface.
  EXPECT_EQ(dialog->Width(), 284);
  EXPECT_EQ(dialog->Height(), 150);
  EXPECT_FALSE(dialog->img_addaccount->Image());
  EXPECT_FALSE(dialog->UIcontainer->Image());
  dialog->Show();
  Pump(20);
  EXPECT_TRUE(MatchesGolden(SurfaceOf(*dialog->UIcontainer), L"add-account-first-show"));
  dialog->Hide();
}

TEST_F(FirstShowPixels, CacheCleanerAtItsFirstShow) {
  ExpectFirstShowAsRecorded(std::make_unique<TFFrmDeleteCache>(FFrmBrowser->Handle()),
                            L"cache-cleaner-first-show");
}

// A resize that keeps the tab bar's pixels shows exactly what a full repaint at the new width
// shows, whether the tabs keep their places (they fit) or move (they share the room).
TEST_F(FirstShowPixels, TabBarWidthChangeShowsWhatAFullRepaintShows) {
  TstdBrowser& tabs = *FFrmBrowser->TabSet;
  TstdUIGraphics& bar = *FFrmBrowser->BrowserGraphics;
  for (int count : {2, 5}) {
    while (tabs.GetCount() < count)
      AddTab(L"http://game.example/t" + std::to_wstring(tabs.GetCount()), L"账号：晨星");
    for (int i = 0; i < count; ++i) {
      TScriptedWebEngine* engine = Engine(i);
      engine->readyState = READYSTATE_COMPLETE;
      engine->busy = false;
    }
    for (int tick = 0; tick < 20 && tabs.AnimationTimer().Enabled(); ++tick) tabs.AnimationTick();
    for (int width : {1000, 1013, 990, 700, 1100}) {
      tabs.SetTabBarWidth(width);
      ASSERT_EQ(bar.Width(), width);
      const TRect all{0, 0, width, bar.Height()};
      const std::vector<Gdiplus::ARGB> kept = PixelsOf(bar.Image().get(), all);
      bar.ResetGraphics();
      tabs.RepaintTabBar();
      const std::vector<Gdiplus::ARGB> repainted = PixelsOf(bar.Image().get(), all);
      size_t first = 0;
      while (first < kept.size() && kept[first] == repainted[first]) ++first;
      EXPECT_EQ(first, kept.size()) << count << " tabs, width " << width << ": first difference at ("
                                    << first % width << ", " << first / width << ")";
    }
  }
}

TEST_F(FirstShowPixels, FullScreenBarAtItsFirstShow) {
  auto bar = std::make_unique<TFFrmFullScreen>();
  bar->Create();
  EXPECT_EQ(bar->Width(), 338);
  EXPECT_EQ(bar->Height(), 64);
  EXPECT_FALSE(bar->Params.Surface.Image);  // decoded and pushed on the first show
  EXPECT_FALSE(bar->Params.Surface.Bits);
  bar->ShowBar();
  Pump(20);
  EXPECT_EQ(bar->Left(), RoundHalfEven((GetSystemMetrics(SM_CXSCREEN) - 338) / 2.0));
  EXPECT_TRUE(MatchesGolden(PictureOf(bar->Params.Surface), L"fullscreen-bar-first-show"));
  bar->Hide();
}
