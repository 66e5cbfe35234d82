// The tab bar on a real drawing surface of a real container: looks of the tabs, partial
// redraws that touch only their tab, and the mouse sequences sent as real window messages.
#include <gtest/gtest.h>

#include "browser/stdBrowser.h"
#include "platform/Application.h"
#include "platform/ScriptedWebEngine.h"
#include "tests/win/AllocationCount.h"
#include "tests/win/TabTestSupport.h"
#include "ui/stdUIContainer.h"
#include "ui/stdUIGraphics.h"
#include "ui/stdUIimage.h"
#include "ui/stdUISkin.h"

#include <memory>
#include <string>
#include <vector>

namespace {

constexpr Gdiplus::ARGB kNormal = 0xFF808080, kHover = 0xFF3070C0, kActive = 0xFFF0F0F0;
constexpr Gdiplus::ARGB kClose[3] = {0xFFC00000, 0xFF00C000, 0xFF0000C0};
constexpr Gdiplus::ARGB kIcon = 0xFF00FF00;

// Three tab looks of 191 px side by side (573 x 32), each a plain colour.
std::shared_ptr<Gdiplus::Image> TabLooks() {
  auto bmp = std::make_shared<Gdiplus::Bitmap>(573, 32, PixelFormat32bppARGB);
  Gdiplus::Graphics g(bmp.get());
  Gdiplus::ARGB looks[3] = {kNormal, kHover, kActive};
  for (int s = 0; s < 3; ++s) {
    Gdiplus::SolidBrush b{Gdiplus::Color(looks[s])};
    g.FillRectangle(&b, s * 191, 0, 191, 32);
  }
  return bmp;
}
std::shared_ptr<Gdiplus::Image> Cells(int cells, int cellW, int h, const Gdiplus::ARGB* colors) {
  auto bmp = std::make_shared<Gdiplus::Bitmap>(cells * cellW, h, PixelFormat32bppARGB);
  Gdiplus::Graphics g(bmp.get());
  for (int s = 0; s < cells; ++s) {
    Gdiplus::SolidBrush b{Gdiplus::Color(colors[s % 3])};
    g.FillRectangle(&b, s * cellW, 0, cellW, h);
  }
  return bmp;
}

Gdiplus::ARGB Pixel(Gdiplus::Image* image, int x, int y) {
  Gdiplus::Color c;
  static_cast<Gdiplus::Bitmap*>(image)->GetPixel(x, y, &c);
  return c.GetValue();
}

// The pixels of a bitmap, row by row.
std::vector<Gdiplus::ARGB> Pixels(Gdiplus::Image* image) {
  auto* bmp = static_cast<Gdiplus::Bitmap*>(image);
  const int w = static_cast<int>(bmp->GetWidth()), h = static_cast<int>(bmp->GetHeight());
  std::vector<Gdiplus::ARGB> px(static_cast<size_t>(w * h));
  Gdiplus::Rect r(0, 0, w, h);
  Gdiplus::BitmapData data;
  if (bmp->LockBits(&r, Gdiplus::ImageLockModeRead, PixelFormat32bppARGB, &data) == Gdiplus::Ok) {
    for (int y = 0; y < h; ++y)
      memcpy(&px[static_cast<size_t>(y * w)], static_cast<BYTE*>(data.Scan0) + y * data.Stride,
             w * 4);
    bmp->UnlockBits(&data);
  }
  return px;
}

// The surface's pixels (its bitmap may be replaced by ClearRect, so always read it afresh).
std::vector<Gdiplus::ARGB> Snapshot(TstdUIGraphics* s) { return Pixels(s->Image().get()); }

// Pixels that differ between two pictures of `width` columns outside all of `areas`.
int ChangedOutside(const std::vector<Gdiplus::ARGB>& a, const std::vector<Gdiplus::ARGB>& b,
                   int width, const std::vector<TRect>& areas) {
  int changed = 0;
  for (size_t i = 0; i < a.size() && i < b.size(); ++i) {
    const TPoint p{static_cast<int32_t>(i % width), static_cast<int32_t>(i / width)};
    bool inside = false;
    for (const TRect& r : areas) inside = inside || r.Contains(p);
    if (!inside && a[i] != b[i]) changed++;
  }
  return changed;
}

// The game window's title band: a container at (1, 1) with the tab bar surface at x 35.
class TabBar : public ::testing::Test {
 protected:
  void SetUp() override {
    form.Create();
    container = std::make_unique<TstdUIContainer>(&form);
    container->SetBackColor(backColor);
    container->Attach(form.Handle(), TRect{1, 1, 1039, 33});
    if (bandPicture) {
      // Under the tab bar, as the game window's band picture lies: three bands of colour.
      const Gdiplus::ARGB colors[3] = {0xFF204060, 0xFF806020, 0xFF30A050};
      container->AddImage(nullptr, Cells(3, 346, 32, colors), L"band", 0, 0, 1038, 32, false);
    }
    container->AddGraphics(&surface, L"BrowserGraphics", 35, 0, 1000, 32, false);
    ASSERT_NE(surface, nullptr);
    tabs = std::make_unique<TstdBrowser>(&form);
    tabs->BindSurface(surface, container.get());
    tabs->Params.TabImage = TabLooks();
    tabs->Params.CloseImage = Cells(3, 16, 16, kClose);
    Gdiplus::ARGB frames[3] = {0xFFFFFF00, 0xFF00FFFF, 0xFFFF00FF};
    tabs->Params.ProcessImage = Cells(16, 16, 16, frames);
    tabs->Params.DefaultIconImage = MakeSolidImage(16, 16, kIcon);
    tabs->SetPageBounds(2, 33, 600, 200);
    tabs->RepaintTabBar();
    surface->OnRectRefresh = [this](TstdUIBase*, const TRect& r) { refreshed.push_back(r); };
    surface->OnRefresh = [this](TstdUIBase*) { log.push_back("Refresh"); };
    tabs->OnTabItemMouseDown = [this](TstdBrowser*, int i, TMouseButton, TShiftState, int x, int y) {
      Log("ItemDown", i, x, y);
    };
    tabs->OnTabItemMouseUp = [this](TstdBrowser*, int i, TMouseButton, TShiftState, int x, int y) {
      Log("ItemUp", i, x, y);
    };
    tabs->OnTabItemClick = [this](TstdBrowser*, int i) { Log("ItemClick", i); };
    tabs->OnTabItemDblClick = [this](TstdBrowser*, int i) { Log("ItemDblClick", i); };
    tabs->OnTabCloseButtonMouseDown = [this](TstdBrowser*, int i, TMouseButton, TShiftState, int x,
                                             int y) { Log("CloseDown", i, x, y); };
    tabs->OnTabCloseButtonMouseUp = [this](TstdBrowser*, int i, TMouseButton, TShiftState, int x,
                                           int y) { Log("CloseUp", i, x, y); };
    tabs->OnTabCloseButtonClick = [this](TstdBrowser*, int i) { Log("CloseClick", i); };
    tabs->OnTabBarMouseDown = [this](TstdBrowser*, TMouseButton b, TShiftState, int x, int y) {
      Log(b == mbRight ? "BarDownRight" : "BarDown", -1, x, y);
    };
    tabs->OnTabBarMouseUp = [this](TstdBrowser*, TMouseButton, TShiftState, int x, int y) {
      Log("BarUp", -1, x, y);
    };
    tabs->OnTabBarClick = [this](TstdBrowser*) { Log("BarClick", -1); };
    tabs->OnTabBarDblClick = [this](TstdBrowser*) { Log("BarDblClick", -1); };
    tabs->OnTabActivate = [this](TstdBrowser*, int i) { Log("Activate", i); };
  }
  void TearDown() override {
    tabs.reset();
    container.reset();
  }

  void Log(const char* what, int i, int x = -9999, int y = -9999) {
    std::string s = std::string(what) + " " + std::to_string(i);
    if (x != -9999) s += " @" + std::to_string(x) + "," + std::to_string(y);
    log.push_back(s);
  }
  // Sends a mouse message at a point of the surface (window = surface + (36, 1)).
  void Mouse(UINT msg, int x, int y, WPARAM keys = 0) {
    SendMessageW(form.Handle(), msg, keys, MAKELPARAM(x + 36, y + 1));
  }
  void AddTabs(int n) {
    for (int i = 0; i < n; ++i) tabs->AddPage(L"http://127.0.0.1:9/t" + std::to_wstring(i), true);
    for (int i = 0; i < n; ++i) tabs->GetPage(i)->Loading = false;
    tabs->RepaintTabBar();
    log.clear();
    refreshed.clear();
  }
  Gdiplus::ARGB At(int x, int y) { return Pixel(surface->Image().get(), x, y); }
  // 20 loading tabs: once the frames are composed (and kept), a tick allocates nothing.
  void ExpectTicksAllocateNothing();

  // See-through by default, as the dialogs' containers are; the game window's band is opaque.
  Gdiplus::ARGB backColor = 0x00FFFFFF;
  bool bandPicture = false;
  ScopedScriptedWebEngines scripted;
  TTestGameForm form;
  std::unique_ptr<TstdUIContainer> container;
  TstdUIGraphics* surface = nullptr;  // owned by the container
  std::unique_ptr<TstdBrowser> tabs;
  std::vector<std::string> log;
  std::vector<TRect> refreshed;
};

using Events = std::vector<std::string>;

// The tab bar as the game window has it: over an opaque band with its picture.
class TabBarOnBand : public TabBar {
 protected:
  TabBarOnBand() {
    backColor = 0xFFFFFFFF;
    bandPicture = true;
  }
};

}  // namespace

TEST_F(TabBar, EmptyBarIsTransparent) {
  tabs->RepaintTabBar();
  EXPECT_EQ(At(0, 0) >> 24, 0u);
  EXPECT_EQ(At(500, 20) >> 24, 0u);
  EXPECT_EQ(tabs->HitTestTabBar(0, 0).Code, -1);
}

TEST_F(TabBar, TabsShowTheirLooksIconAndCloseButton) {
  AddTabs(3);
  tabs->ActivateTab(1);
  EXPECT_EQ(At(120, 2), kNormal);       // tab 0 body
  EXPECT_EQ(At(230 + 120, 2), kActive);  // tab 1, active
  EXPECT_EQ(At(460 + 120, 2), kNormal);
  EXPECT_EQ(At(700, 2) >> 24, 0u);       // beyond the last tab: transparent
  EXPECT_EQ(At(10 + 8, 8 + 8), kIcon);   // icon (10, 8, 16, 16)
  EXPECT_EQ(At(202 + 8, 8 + 8), kClose[0]);
  // A loading tab shows the animation frame instead of its icon.
  tabs->GetPage(0)->Loading = true;
  tabs->GetPage(0)->AnimFrame = 2;
  tabs->RedrawTab(0);
  EXPECT_EQ(At(10 + 8, 8 + 8), 0xFF00FFFFu);
}

TEST_F(TabBar, RedrawTabChangesOnlyItsOwnTab) {
  AddTabs(3);
  std::vector<Gdiplus::ARGB> before = Snapshot(surface);
  tabs->SetTabTitle(1, L"游戏账号一号");
  std::vector<Gdiplus::ARGB> after = Snapshot(surface);
  int changedInside = 0, changedOutside = 0;
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 1000; ++x) {
      bool differs = before[static_cast<size_t>(y * 1000 + x)] != after[static_cast<size_t>(y * 1000 + x)];
      bool inside = x >= 230 && x < 460;
      (inside ? changedInside : changedOutside) += differs ? 1 : 0;
    }
  EXPECT_GT(changedInside, 20) << "the new title was drawn";
  EXPECT_EQ(changedOutside, 0);
  // Only the tab's rectangle, in container coordinates, was presented.
  ASSERT_EQ(refreshed.size(), 1u);
  EXPECT_EQ(refreshed[0], (TRect{35 + 230, 0, 35 + 460, 32}));
  EXPECT_TRUE(log.empty()) << "no full refresh";
}

TEST_F(TabBar, HoverMovesFromTabToTabAndLeaves) {
  AddTabs(2);
  tabs->ActivateTab(1);
  Mouse(WM_MOUSEMOVE, 100, 10);
  EXPECT_EQ(tabs->HoverIndex, 0);
  EXPECT_EQ(At(120, 2), kHover);
  Mouse(WM_MOUSEMOVE, 202 + 4, 12);  // onto its close button
  EXPECT_EQ(At(202 + 8, 8 + 8), kClose[1]);
  Mouse(WM_MOUSEMOVE, 300, 10);  // to the active tab: tab 0 back to normal, close normal
  EXPECT_EQ(tabs->HoverIndex, 1);
  EXPECT_EQ(At(120, 2), kNormal);
  EXPECT_EQ(At(202 + 8, 8 + 8), kClose[0]);
  EXPECT_EQ(At(350, 2), kActive);  // the active look wins over hover
  tabs->HandleMouseLeave();
  EXPECT_EQ(tabs->HoverIndex, -1);
}

TEST_F(TabBar, PressOnBodyReleaseOnCloseAndTheReverse) {
  AddTabs(2);
  Mouse(WM_LBUTTONDOWN, 50, 10, MK_LBUTTON);
  Mouse(WM_LBUTTONUP, 205, 10);
  EXPECT_EQ(log, (Events{"ItemDown 0 @50,10", "CloseUp 0 @3,2"}));
  log.clear();
  Mouse(WM_LBUTTONDOWN, 205, 10, MK_LBUTTON);
  Mouse(WM_LBUTTONUP, 50, 10);
  EXPECT_EQ(log, (Events{"CloseDown 0 @3,2", "ItemUp 0 @50,10", "ItemClick 0"}));
  log.clear();
  Mouse(WM_RBUTTONDOWN, 205, 10, MK_RBUTTON);  // any button clicks
  Mouse(WM_RBUTTONUP, 206, 11);
  EXPECT_EQ(log, (Events{"CloseDown 0 @3,2", "CloseUp 0 @4,3", "CloseClick 0"}));
}

TEST_F(TabBar, PressOnOneTabReleaseOnAnother) {
  AddTabs(2);
  Mouse(WM_LBUTTONDOWN, 50, 10, MK_LBUTTON);
  log.clear();
  Mouse(WM_LBUTTONUP, 300, 10);
  EXPECT_EQ(log, (Events{"ItemUp 1 @70,10"}));
  // The shared edge belongs to the left tab.
  log.clear();
  Mouse(WM_LBUTTONDOWN, 230, 10, MK_LBUTTON);
  Mouse(WM_LBUTTONUP, 230, 10);
  EXPECT_EQ(log, (Events{"ItemDown 0 @230,10", "ItemUp 0 @230,10", "ItemClick 0"}));
}

TEST_F(TabBar, DoubleClickOnATabAndOnTheEmptyBar) {
  AddTabs(1);
  Mouse(WM_LBUTTONDOWN, 50, 10, MK_LBUTTON);
  Mouse(WM_LBUTTONUP, 50, 10);
  Mouse(WM_LBUTTONDBLCLK, 50, 10, MK_LBUTTON);
  Mouse(WM_LBUTTONUP, 50, 10);
  EXPECT_EQ(log, (Events{"ItemDown 0 @50,10", "ItemUp 0 @50,10", "ItemClick 0", "ItemDblClick 0",
                      "ItemUp 0 @50,10", "ItemClick 0"}));
  log.clear();
  Mouse(WM_RBUTTONDOWN, 600, 10, MK_RBUTTON);
  Mouse(WM_RBUTTONUP, 600, 10);
  Mouse(WM_LBUTTONDBLCLK, 601, 10, MK_LBUTTON);
  EXPECT_EQ(log, (Events{"BarDownRight -1 @600,10", "BarUp -1 @600,10", "BarClick -1",
                      "BarDblClick -1"}));
}

TEST_F(TabBar, AddPageCloseTabAndPopUpsRepaintTheWholeBarOnceInTheirOrder) {
  tabs->OnLoadingStart = [this](int i, TStdEmBrowser*) { Log("LoadingStart", i); };
  tabs->OnTabNewTab = [this](TstdBrowser*, int i) { Log("NewTab", i); };
  tabs->OnTabClose = [this](TstdBrowser*, int i) { Log("Close", i); };
  tabs->AddPage(L"http://127.0.0.1:9/a", true);
  EXPECT_EQ(log, (Events{"Activate 0", "LoadingStart 0", "Refresh"}));
  log.clear();
  tabs->AddPage(L"http://127.0.0.1:9/b", true);
  log.clear();
  tabs->CloseTab(1);
  EXPECT_EQ(log, (Events{"Activate 0", "Refresh", "Close 1"}));
  log.clear();
  TScriptedWebEngine::Of(tabs->GetPage(0))->RaiseNewWindow2();
  EXPECT_EQ(log, (Events{"Activate 1", "Refresh", "NewTab 1"}));
}

TEST_F(TabBar, NarrowTabsShowNeitherIconNorLoadingAnimation) {
  AddTabs(22);  // 1000 / 22 = 45.5 px: the title area would be 9 px, so the icon goes
  ASSERT_EQ(tabs->GetPage(0)->IconRect.Width, 0);
  tabs->GetPage(0)->Loading = true;
  tabs->GetPage(0)->AnimFrame = 2;
  tabs->RedrawTab(0);
  tabs->AnimationTick();
  int iconPixels = 0;
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 91; ++x) {  // tabs 0 and 1
      Gdiplus::ARGB p = At(x, y);
      if (p == kIcon || p == 0xFF00FFFFu || p == 0xFFFFFF00u || p == 0xFFFF00FFu) iconPixels++;
    }
  EXPECT_EQ(iconPixels, 0);
  // Fewer tabs bring the icons back.
  tabs->CloseTab(21);
  for (int i = 0; i < 9; ++i) tabs->CloseTab(0);
  ASSERT_EQ(tabs->GetCount(), 12);
  EXPECT_EQ(tabs->GetPage(0)->IconRect.Width, 16);
}

// The loading animation draws each frame from cells composed once per layout; whatever the look
// (normal, hover, active), the layout and the strip, a tick must leave exactly the pixels that
// the tab's own repaint leaves, touch nothing outside the icon areas and present only them.
TEST_F(TabBar, AnimationTickPaintsWhatTheTabsOwnRepaintPaintsAndNothingElse) {
  // The real skin: a shaded tab background under frames with soft, half-transparent edges.
  LoadSkinImage(L"img_tab_item", RT_RCDATA, tabs->Params.TabImage);
  LoadSkinImage(L"img_tab_process", RT_RCDATA, tabs->Params.ProcessImage);
  ASSERT_TRUE(tabs->Params.TabImage && tabs->Params.ProcessImage);
  auto run = [&](int count, const char* stage) {
    SCOPED_TRACE(stage);
    for (int i = tabs->GetCount(); i < count; ++i)
      tabs->AddPage(L"http://127.0.0.1:9/t" + std::to_wstring(i), false);
    tabs->ActivateTab(1);
    Mouse(WM_MOUSEMOVE, tabs->GetPage(0)->TabRect.X + 100, 4);  // tab 0 hovered
    ASSERT_EQ(tabs->HoverIndex, 0);
    for (int i = 0; i < count; ++i) {
      tabs->GetPage(i)->Loading = true;  // the scripted pages stay busy: they keep loading
      tabs->GetPage(i)->AnimFrame = 1 + (5 * i) % 16;
    }
    tabs->RepaintTabBar();
    container->Refresh();
    log.clear();
    std::vector<TRect> icons, iconsInContainer;
    for (int i = 0; i < count; ++i) {
      const TSizeRect& ir = tabs->GetPage(i)->IconRect;
      icons.push_back(TRect{ir.X, ir.Y, ir.X + ir.Width, ir.Y + ir.Height});
      iconsInContainer.push_back(
          TRect{35 + ir.X, ir.Y, 35 + ir.X + ir.Width, ir.Y + ir.Height});
    }
    for (int tick = 0; tick < 17; ++tick) {  // every frame of every look, and the wrap to 1
      const std::vector<Gdiplus::ARGB> surfaceBefore = Snapshot(surface);
      const std::vector<Gdiplus::ARGB> composedBefore = Pixels(container->Image().get());
      refreshed.clear();
      tabs->AnimationTick();
      const std::vector<Gdiplus::ARGB> surfaceTick = Snapshot(surface);
      EXPECT_NE(surfaceTick, surfaceBefore) << "tick " << tick << ": the frames moved on";
      EXPECT_EQ(ChangedOutside(surfaceBefore, surfaceTick, 1000, icons), 0) << "tick " << tick;
      EXPECT_EQ(ChangedOutside(composedBefore, Pixels(container->Image().get()), 1038,
                               iconsInContainer),
                0)
          << "tick " << tick;
      EXPECT_EQ(refreshed, iconsInContainer) << "tick " << tick;
      for (int i = 0; i < count; ++i) tabs->RedrawTab(i);
      ASSERT_EQ(Snapshot(surface), surfaceTick) << "tick " << tick;
    }
    EXPECT_TRUE(log.empty()) << "no full refresh";
  };
  run(3, "230-pixel tabs");
  run(5, "narrower tabs after a new layout: the icon sits elsewhere in its tab");
  tabs->Params.ProcessImage = Cells(16, 16, 16, kClose);  // another strip of frames
  run(5, "a new animation strip");
}

void TabBar::ExpectTicksAllocateNothing() {
  LoadSkinImage(L"img_tab_process", RT_RCDATA, tabs->Params.ProcessImage);
  AddTabs(20);
  for (int i = 0; i < 20; ++i) tabs->GetPage(i)->Loading = true;
  // The first tick after a layout composes the frames; on the band the first 16 ticks keep what
  // they compose.
  for (int i = 0; i < 17; ++i) tabs->AnimationTick();
  surface->OnRectRefresh = nullptr;  // the fixture's recorder would allocate as its list grows
  ScopedAllocationCount allocations;
  for (int i = 0; i < 32; ++i) tabs->AnimationTick();
  EXPECT_EQ(allocations.Count(), 0);
  EXPECT_TRUE(tabs->GetPage(19)->Loading);
}

TEST_F(TabBar, AnimationTickAllocatesNothing) { ExpectTicksAllocateNothing(); }
TEST_F(TabBarOnBand, AnimationTickAllocatesNothing) { ExpectTicksAllocateNothing(); }

// On the opaque band the container keeps what it composed at each icon for each frame and copies
// it back on later ticks instead of composing it again. After every tick the band must still be
// what composing the whole band shows for those frames, and anything composed in between (here a
// picture laid over an icon) must show on the next ticks, not a kept frame.
TEST_F(TabBarOnBand, KeptFramesShowWhatComposingTheWholeBandShows) {
  LoadSkinImage(L"img_tab_item", RT_RCDATA, tabs->Params.TabImage);
  LoadSkinImage(L"img_tab_process", RT_RCDATA, tabs->Params.ProcessImage);
  ASSERT_TRUE(tabs->Params.TabImage && tabs->Params.ProcessImage);
  AddTabs(4);
  TstdUIimage* cover = nullptr;
  const TSizeRect& icon2 = tabs->GetPage(2)->IconRect;
  container->AddImage(&cover, MakeSolidImage(16, 16, 0xFFFF0000), L"cover", 35 + icon2.X,
                      icon2.Y, 16, 16, false);
  ASSERT_NE(cover, nullptr);
  cover->SetVisible(false);
  tabs->ActivateTab(1);
  for (int i = 0; i < 4; ++i) {
    tabs->GetPage(i)->Loading = true;  // the scripted pages stay busy: they keep loading
    tabs->GetPage(i)->AnimFrame = 1 + 3 * i;
  }
  tabs->RepaintTabBar();
  container->Refresh();
  int composes = 0;  // the tab bar's parts composed into the band
  surface->OnRectRedraw = [&](TstdUIBase*, const TRect&) { composes++; };

  struct TShot {
    std::vector<int> frames;
    std::vector<Gdiplus::ARGB> band;
  };
  std::vector<TShot> shots;
  auto tick = [&] {
    composes = 0;
    tabs->AnimationTick();
    TShot shot;
    for (int i = 0; i < 4; ++i) shot.frames.push_back(tabs->GetPage(i)->AnimFrame);
    shot.band = Pixels(container->Image().get());
    shots.push_back(std::move(shot));
    return composes;
  };
  for (int t = 0; t < 16; ++t) EXPECT_EQ(tick(), 4) << "tick " << t << ": composed once";
  for (int t = 16; t < 40; ++t) EXPECT_EQ(tick(), 0) << "tick " << t << ": copied back";
  EXPECT_EQ(container->KeptBytes(), 4u * 16 * 16 * 16 * 4);  // 4 tabs, 16 frames, 16 x 16 pixels
  cover->SetVisible(true);
  cover->Refresh();
  EXPECT_EQ(container->KeptBytes(), 0u) << "dropped by the compose";
  EXPECT_EQ(tick(), 4) << "composed again after the cover was composed";
  EXPECT_EQ(Pixel(container->Image().get(), 35 + icon2.X + 8, icon2.Y + 8), 0xFFFF0000u);
  for (int t = 0; t < 20; ++t) tick();
  EXPECT_EQ(Pixel(container->Image().get(), 35 + icon2.X + 8, icon2.Y + 8), 0xFFFF0000u);
  cover->SetVisible(false);
  cover->Refresh();
  for (int t = 0; t < 20; ++t) tick();

  // Each picture against the whole band composed from the tab bar's own repaint of those frames.
  surface->OnRectRedraw = nullptr;
  for (size_t k = 0; k < shots.size(); ++k) {
    const bool covered = k >= 40 && k < 61;
    cover->SetVisible(covered);
    for (int i = 0; i < 4; ++i) tabs->GetPage(i)->AnimFrame = shots[k].frames[i];
    tabs->RepaintTabBar();
    container->Redraw();
    ASSERT_EQ(ChangedOutside(Pixels(container->Image().get()), shots[k].band, 1038, {}), 0)
        << "tick " << k;
  }
}
