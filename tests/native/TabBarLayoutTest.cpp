// Tab bar geometry: the worked examples, the fit boundary, the dropped icon, the strip pieces
// and hit testing.
#include <gtest/gtest.h>

#include "browser/TabBarLayout.h"

namespace {

// The game window's skin: tab looks 573x32, close cells 48x16, no side-bar or new-tab image.
TTabBarInput Skin(int surfaceWidth, int count) {
  TTabBarInput in;
  in.SurfaceWidth = surfaceWidth;
  in.Count = count;
  in.TabImageWidth = 573;
  in.TabImageHeight = 32;
  in.CloseImageWidth = 48;
  in.CloseImageHeight = 16;
  in.TitleHeight = 16.5;
  return in;
}

bool Same(const TSizeRect& a, const TSizeRect& b) {
  return a.X == b.X && a.Y == b.Y && a.Width == b.Width && a.Height == b.Height;
}

}  // namespace

TEST(TabBarLayout, TwoTabsIn1000PixelsKeepFullWidth) {
  TTabBarLayout l = LayoutTabBar(Skin(1000, 2));
  ASSERT_EQ(l.Tabs.size(), 2u);
  EXPECT_TRUE(l.Fit);
  EXPECT_EQ(l.TabsWidth, 460);
  EXPECT_TRUE(Same(l.Tabs[0].TabRect, {0, 0, 230, 32}));
  EXPECT_TRUE(Same(l.Tabs[0].CloseRect, {202, 8, 16, 16}));
  EXPECT_TRUE(Same(l.Tabs[0].IconRect, {10, 8, 16, 16}));
  EXPECT_EQ(l.Tabs[0].TitleRect.X, 26);
  EXPECT_EQ(l.Tabs[0].TitleRect.Width, 176);
  EXPECT_EQ(l.Tabs[0].TitleRect.Y, 8);       // R((32 - 16.5) / 2) = R(7.75)
  EXPECT_EQ(l.Tabs[0].TitleRect.Height, 17);  // R(16.5)
  EXPECT_TRUE(Same(l.Tabs[1].TabRect, {230, 0, 230, 32}));
  EXPECT_EQ(l.Tabs[1].CloseRect.X, 432);
  EXPECT_EQ(l.Tabs[1].IconRect.X, 240);
  EXPECT_EQ(l.Tabs[1].TitleRect.X, 256);
  EXPECT_EQ(l.StripWidth, 690);
  EXPECT_EQ(l.StripHeight, 32);
}

TEST(TabBarLayout, ThreeTabsIn600PixelsShrinkEvenly) {
  TTabBarLayout l = LayoutTabBar(Skin(600, 3));
  EXPECT_FALSE(l.Fit);
  EXPECT_DOUBLE_EQ(l.TabWidth, 200.0);
  EXPECT_EQ(l.TabsWidth, 600);
  EXPECT_TRUE(Same(l.Tabs[0].TabRect, {0, 0, 200, 32}));
  EXPECT_EQ(l.Tabs[0].CloseRect.X, 171);
  EXPECT_EQ(l.Tabs[0].IconRect.X, 8);
  EXPECT_EQ(l.Tabs[0].TitleRect.X, 24);
  EXPECT_EQ(l.Tabs[0].TitleRect.Width, 147);
  EXPECT_EQ(l.Tabs[1].TabRect.X, 200);
  EXPECT_EQ(l.Tabs[2].TabRect.X, 400);
}

TEST(TabBarLayout, IconDroppedFrom13TabsAt600Pixels) {
  TTabBarLayout twelve = LayoutTabBar(Skin(600, 12));
  EXPECT_EQ(twelve.Tabs[0].IconRect.Width, 16);
  EXPECT_GE(twelve.Tabs[0].TitleRect.Width, 10);

  TTabBarLayout l = LayoutTabBar(Skin(600, 13));
  for (const TTabRects& t : l.Tabs) {
    EXPECT_EQ(t.IconRect.Width, 0);
    EXPECT_EQ(t.TitleRect.X, t.IconRect.X);  // the title takes the icon's place
  }
  // Title width 9 before the drop: close 27, icon 2 -> 27 - 2 - 16 = 9, then + 16.
  EXPECT_EQ(l.Tabs[0].CloseRect.X, 27);
  EXPECT_EQ(l.Tabs[0].TitleRect.Width, 25);
}

TEST(TabBarLayout, ExactlyCountTimes230FitsOnePixelLessShrinks) {
  TTabBarLayout exact = LayoutTabBar(Skin(4 * 230, 4));
  EXPECT_TRUE(exact.Fit);
  EXPECT_EQ(exact.Tabs[3].TabRect.Width, 230);
  EXPECT_EQ(exact.Tabs[3].CloseRect.X, 690 + 230 - 12 - 16);

  TTabBarLayout less = LayoutTabBar(Skin(4 * 230 - 1, 4));
  EXPECT_FALSE(less.Fit);
  EXPECT_DOUBLE_EQ(less.TabWidth, 919 / 4.0);
  EXPECT_EQ(less.TabsWidth, 919);
  EXPECT_EQ(less.Tabs[0].TabRect.Width, 230);  // R(229.75)
  EXPECT_EQ(less.Tabs[1].TabRect.X, 230);      // R(229.75)
  EXPECT_EQ(less.Tabs[3].TabRect.X, 689);      // R(689.25)
  // The close button's margin shrinks with the tab: R(0 + 230 - 12 * 229.75 / 191 - 16).
  EXPECT_EQ(less.Tabs[0].CloseRect.X, 200);
}

TEST(TabBarLayout, ButtonsWithImagesShiftTheTabs) {
  TTabBarInput in = Skin(1000, 2);
  in.SideImageWidth = 100;  // four looks of 25
  in.SideImageHeight = 32;
  in.NewTabImageWidth = 120;
  in.NewTabImageHeight = 30;
  TTabBarLayout l = LayoutTabBar(in);
  EXPECT_TRUE(Same(l.SideButtonRect, {0, 0, 25, 32}));
  EXPECT_EQ(l.Tabs[0].TabRect.X, 25);
  EXPECT_EQ(l.Tabs[1].TabRect.X, 255);
  EXPECT_TRUE(Same(l.NewTabButtonRect, {25 + 460, 0, 30, 30}));

  in.SurfaceWidth = 25 + 30 + 301;  // 301 px for two tabs
  l = LayoutTabBar(in);
  EXPECT_DOUBLE_EQ(l.TabWidth, 150.5);
  EXPECT_EQ(l.Tabs[1].TabRect.X, 176);  // R(150.5 + 25)
}

TEST(TabBarLayout, NoTabsNoImagesGivesEmptyBar) {
  TTabBarLayout l = LayoutTabBar(Skin(500, 0));
  EXPECT_TRUE(l.Tabs.empty());
  EXPECT_EQ(l.TabsWidth, 0);
  EXPECT_FALSE(SizeNotEmpty(l.SideButtonRect));
  EXPECT_FALSE(SizeNotEmpty(l.NewTabButtonRect));
  // Even a surface narrower than the buttons divides nothing by zero.
  TTabBarInput in = Skin(10, 0);
  in.NewTabImageWidth = 120;
  in.NewTabImageHeight = 30;
  EXPECT_EQ(LayoutTabBar(in).TabsWidth, 0);
}

TEST(TabBarLayout, StripStretchesOnlyTheMiddle) {
  std::vector<TStripPiece> p = TabStripPieces(573, 32, 200.0);
  ASSERT_EQ(p.size(), 9u);
  // Look 1 (hover): middle, left edge, right edge.
  EXPECT_TRUE(Same(p[3].Src, {199, 0, 175, 32}));
  EXPECT_TRUE(Same(p[3].Dst, {208, 0, 184, 32}));
  EXPECT_TRUE(Same(p[4].Src, {191, 0, 8, 32}));
  EXPECT_TRUE(Same(p[4].Dst, {200, 0, 8, 32}));
  EXPECT_TRUE(Same(p[5].Src, {374, 0, 8, 32}));
  EXPECT_TRUE(Same(p[5].Dst, {392, 0, 8, 32}));
  // The active look ends at the strip's right edge.
  EXPECT_EQ(p[8].Dst.X + p[8].Dst.Width, 600);
}

TEST(TabBarLayout, HitTestEdgesCloseButtonsAndMissingButtons) {
  TTabBarLayout l = LayoutTabBar(Skin(1000, 2));
  auto hit = [&](int x, int y) {
    return HitTestTabBar(l.SideButtonRect, l.NewTabButtonRect, static_cast<int>(l.Tabs.size()),
                         [&](int i) -> const TTabRects& { return l.Tabs[static_cast<size_t>(i)]; },
                         TPoint{x, y});
  };
  EXPECT_EQ(hit(0, 0).Code, 0);      // no side-bar image: the corner belongs to the first tab
  EXPECT_EQ(hit(230, 10).Code, 0);   // shared edge: the left tab wins
  EXPECT_EQ(hit(231, 10).Code, 1);
  EXPECT_EQ(hit(460, 32).Code, 1);   // right and bottom edges are inside
  EXPECT_EQ(hit(460, 0).Code, 1);    // no new-tab image there either
  EXPECT_EQ(hit(461, 10).Code, kHitNone);
  EXPECT_EQ(hit(10, 33).Code, kHitNone);
  TTabHit onClose = hit(202 + 16, 8 + 16);  // close rectangle's far corner, inclusive
  EXPECT_EQ(onClose.Code, 0);
  EXPECT_TRUE(onClose.OnClose);
  EXPECT_FALSE(hit(201, 10).OnClose);

  TTabBarInput in = Skin(1000, 0);
  in.NewTabImageWidth = 120;
  in.NewTabImageHeight = 30;
  TTabBarLayout empty = LayoutTabBar(in);
  auto none = [](int) -> const TTabRects& { static TTabRects r; return r; };
  EXPECT_EQ(HitTestTabBar(empty.SideButtonRect, empty.NewTabButtonRect, 0, none, {5, 5}).Code,
            kHitNewTabButton);
  EXPECT_EQ(HitTestTabBar(empty.SideButtonRect, empty.NewTabButtonRect, 0, none, {31, 5}).Code,
            kHitNone);
}

// A resized bar keeps its pixels exactly when every place stays: tabs that fit at full width do
// whatever the width; tabs that share the room move with it; a change of count or title height
// always counts.
TEST(TabBarLayout, SameTabPlacesOnlyWhileNothingMoves) {
  struct {
    TTabBarInput a, b;
    bool same;
  } cases[] = {
      {Skin(1000, 2), Skin(1400, 2), true},   // 460 fit in both
      {Skin(460, 2), Skin(461, 2), true},     // the fit boundary itself
      {Skin(459, 2), Skin(460, 2), false},    // one shrinks
      {Skin(600, 3), Skin(601, 3), false},    // shared room: every tab narrows
      {Skin(1000, 2), Skin(1000, 3), false},  // another tab
      {Skin(1000, 0), Skin(1800, 0), true},   // an empty bar
  };
  for (const auto& c : cases) {
    EXPECT_EQ(SameTabPlaces(LayoutTabBar(c.a), LayoutTabBar(c.b)), c.same)
        << c.a.SurfaceWidth << "/" << c.a.Count << " vs " << c.b.SurfaceWidth << "/" << c.b.Count;
  }
  TTabBarInput taller = Skin(1000, 2);
  taller.TitleHeight = 20;
  EXPECT_FALSE(SameTabPlaces(LayoutTabBar(Skin(1000, 2)), LayoutTabBar(taller)));
  EXPECT_TRUE(SameTabPlaces(LayoutTabBar(Skin(700, 2)), LayoutTabBar(Skin(700, 2))));
}

// ---- Display scaling ----------------------------------------------------------------------------

namespace {

int S(int v, unsigned dpi) { return static_cast<int>((static_cast<long long>(v) * dpi + 48) / 96); }

// The game window's skin drawn for dpi: each look of the tab and close pictures scaled, halves up,
// and a title line of the 12 px font scaled.
TTabBarInput SkinAt(unsigned dpi, int surfaceWidth, int count) {
  TTabBarInput in = Skin(surfaceWidth, count);
  in.Dpi = dpi;
  in.TabImageWidth = 3 * S(191, dpi);
  in.TabImageHeight = S(32, dpi);
  in.CloseImageWidth = 3 * S(16, dpi);
  in.CloseImageHeight = S(16, dpi);
  in.TitleHeight = 16.5 * dpi / 96;
  return in;
}

TTabHit HitIn(const TTabBarLayout& l, TPoint p) {
  return HitTestTabBar(l.SideButtonRect, l.NewTabButtonRect, static_cast<int>(l.Tabs.size()),
                       [&](int i) -> const TTabRects& { return l.Tabs[static_cast<size_t>(i)]; },
                       p);
}

}  // namespace

TEST(TabBarLayoutDpi, TwoTabsAt144) {
  TTabBarLayout l = LayoutTabBar(SkinAt(144, 1500, 2));
  ASSERT_EQ(l.Tabs.size(), 2u);
  EXPECT_TRUE(l.Fit);
  EXPECT_EQ(l.TabsWidth, 690);
  EXPECT_TRUE(Same(l.Tabs[0].TabRect, {0, 0, 345, 48}));
  EXPECT_TRUE(Same(l.Tabs[0].CloseRect, {303, 12, 24, 24}));  // 345 - 18 - 24
  EXPECT_TRUE(Same(l.Tabs[0].IconRect, {14, 12, 24, 24}));    // R(12 * 345 / 287)
  EXPECT_EQ(l.Tabs[0].TitleRect.X, 38);
  EXPECT_EQ(l.Tabs[0].TitleRect.Width, 265);
  EXPECT_TRUE(Same(l.Tabs[1].TabRect, {345, 0, 345, 48}));
  EXPECT_EQ(l.Tabs[1].CloseRect.X, 648);
  EXPECT_EQ(l.StripWidth, 1035);
  EXPECT_EQ(l.StripHeight, 48);
}

// Every place within a pixel of the 96-DPI place scaled (the icon's place is a fraction of the
// tab's width that rounds once at each DPI), every size exact.
TEST(TabBarLayoutDpi, PlacesAreTheScaledOnesAndSizesExactAtEveryDpi) {
  struct {
    int width96, count;
  } bars[] = {{1000, 2}, {1000, 4}, {600, 3}, {919, 4}, {600, 12}};
  for (unsigned dpi : {120u, 144u, 192u}) {
    for (const auto& b : bars) {
      SCOPED_TRACE(testing::Message() << dpi << " DPI, " << b.width96 << "/" << b.count);
      TTabBarLayout base = LayoutTabBar(Skin(b.width96, b.count));
      TTabBarLayout l = LayoutTabBar(SkinAt(dpi, S(b.width96, dpi), b.count));
      EXPECT_EQ(l.Fit, base.Fit);
      ASSERT_EQ(l.Tabs.size(), base.Tabs.size());
      for (size_t i = 0; i < l.Tabs.size(); ++i) {
        const TTabRects &t = l.Tabs[i], &t96 = base.Tabs[i];
        auto near = [dpi](int got, int at96) { return std::abs(got - S(at96, dpi)) <= 1; };
        // Tabs that fit are all DpiScale(230) wide, one after the other (at 120 DPI they end half
        // a pixel further right per tab than 287.5 px tabs would); shared room is shared as at
        // 96 DPI. A tab's parts lie where the 96-DPI ones lie in the tab, scaled.
        if (l.Fit)
          EXPECT_EQ(t.TabRect.X, static_cast<int>(i) * S(230, dpi));
        else
          EXPECT_TRUE(near(t.TabRect.X, t96.TabRect.X)) << i;
        EXPECT_TRUE(near(t.TabRect.Width, t96.TabRect.Width)) << i;
        EXPECT_TRUE(near(t.CloseRect.X - t.TabRect.X, t96.CloseRect.X - t96.TabRect.X)) << i;
        EXPECT_TRUE(near(t.IconRect.X - t.TabRect.X, t96.IconRect.X - t96.TabRect.X)) << i;
        EXPECT_LE(std::abs(t.TitleRect.Width - S(t96.TitleRect.Width, dpi)), 2) << i;
        EXPECT_EQ(t.TabRect.Height, S(32, dpi));
        EXPECT_EQ(t.CloseRect.Width, S(16, dpi));
        EXPECT_EQ(t.CloseRect.Y, (S(32, dpi) - S(16, dpi)) / 2);
        EXPECT_EQ(t.IconRect.Height, S(16, dpi));
        EXPECT_EQ(t.IconRect.Width, t96.IconRect.Width ? S(16, dpi) : 0);
        EXPECT_EQ(t.TitleRect.X + t.TitleRect.Width, t.CloseRect.X);
        if (l.Fit) EXPECT_EQ(t.TabRect.Width, S(230, dpi));
      }
    }
  }
}

TEST(TabBarLayoutDpi, FitBoundaryAndDroppedIconFollowTheScale) {
  for (unsigned dpi : {120u, 144u, 192u}) {
    SCOPED_TRACE(dpi);
    const int tab = S(230, dpi);
    EXPECT_TRUE(LayoutTabBar(SkinAt(dpi, 4 * tab, 4)).Fit);
    EXPECT_FALSE(LayoutTabBar(SkinAt(dpi, 4 * tab - 1, 4)).Fit);
    // As at 96 DPI on 600 px: twelve tabs keep their icons, thirteen drop them.
    EXPECT_EQ(LayoutTabBar(SkinAt(dpi, S(600, dpi), 12)).Tabs[0].IconRect.Width, S(16, dpi));
    TTabBarLayout thirteen = LayoutTabBar(SkinAt(dpi, S(600, dpi), 13));
    EXPECT_EQ(thirteen.Tabs[0].IconRect.Width, 0);
    EXPECT_EQ(thirteen.Tabs[0].TitleRect.X, thirteen.Tabs[0].IconRect.X);
  }
}

TEST(TabBarLayoutDpi, StripEdgesScaleWithTheLooks) {
  std::vector<TStripPiece> p = TabStripPieces(861, 48, 345.0, 144);
  ASSERT_EQ(p.size(), 9u);
  EXPECT_TRUE(Same(p[3].Src, {299, 0, 263, 48}));  // hover middle: 287 + 12, 287 - 24
  EXPECT_TRUE(Same(p[3].Dst, {357, 0, 321, 48}));
  EXPECT_TRUE(Same(p[4].Src, {287, 0, 12, 48}));
  EXPECT_TRUE(Same(p[4].Dst, {345, 0, 12, 48}));
  EXPECT_TRUE(Same(p[5].Src, {562, 0, 12, 48}));
  EXPECT_TRUE(Same(p[5].Dst, {678, 0, 12, 48}));
  EXPECT_EQ(p[8].Dst.X + p[8].Dst.Width, 1035);
  // At 96 DPI the default is the 8 px edge.
  EXPECT_EQ(TabStripPieces(573, 32, 200.0)[4].Src.Width, 8);
}

TEST(TabBarLayoutDpi, ScaledPointsHitWhatThe96DpiPointsHit) {
  TTabBarLayout base = LayoutTabBar(Skin(1000, 2));
  // Points at least 1.5 px from every edge at 96 DPI: tab bodies, close buttons, beyond the
  // tabs, below them.
  const TPoint points[] = {{5, 5},    {225, 10}, {235, 10}, {210, 16}, {201, 10},
                           {440, 16}, {463, 10}, {10, 34},  {120, 30}};
  for (unsigned dpi : {120u, 144u, 192u}) {
    TTabBarLayout l = LayoutTabBar(SkinAt(dpi, S(1000, dpi), 2));
    for (const TPoint& p : points) {
      SCOPED_TRACE(testing::Message() << dpi << " DPI at " << p.X << "," << p.Y);
      const TTabHit want = HitIn(base, p);
      const TTabHit got = HitIn(l, {S(p.X, dpi), S(p.Y, dpi)});
      EXPECT_EQ(got.Code, want.Code);
      EXPECT_EQ(got.OnClose, want.OnClose);
    }
  }
}
