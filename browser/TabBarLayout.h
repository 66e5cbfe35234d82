// The tab bar's geometry, free of Windows headers: where each tab, its icon, title and close
// button go on the drawing surface, how the three tab looks are stretched into the tab strip, and
// which part a point hits. Fractions become pixels by RoundHalfUp everywhere.
//
// Tabs sit edge to edge after the side-bar button; they are 230 px wide while count x 230 fits,
// otherwise they share the room evenly (no minimum, no scrolling). The new-tab button follows the
// last tab. A button without an image has a zero rectangle.
//
// Display scaling: the bar's own sizes (the 230 px tab, the 16 px icon, the 8 px edges of a tab
// look, the close button's 12 px margin, the 10 px narrowest title) are 96-DPI values scaled for
// TTabBarInput::Dpi; the pictures come already drawn for that DPI, so their sizes are pixels. Every
// tab has the same whole width (DpiScale(230) while they fit), so each is one unscaled copy of its
// look, and tabs stay edge to edge.
#pragma once

#include "core/Geometry.h"

#include <cstddef>
#include <vector>

constexpr int kTabMaxWidth = 230;  // 96-DPI pixels
constexpr int kTabIconSize = 16;  // the icon area of a tab is this square (96-DPI pixels)

// Hit codes of the bar: tab indexes are 0 and up.
enum : int { kHitNone = -1, kHitSideButton = -2, kHitNewTabButton = -3 };

struct TTabBarInput {
  unsigned Dpi = 96;  // the DPI the bar draws at
  int SurfaceWidth = 0;
  int Count = 0;
  // Image sizes; a missing side-bar or new-tab image has width 0.
  int SideImageWidth = 0, SideImageHeight = 0;
  int NewTabImageWidth = 0, NewTabImageHeight = 0;
  int TabImageWidth = 0, TabImageHeight = 0;      // three looks side by side
  int CloseImageWidth = 0, CloseImageHeight = 0;  // three cells side by side
  double TitleHeight = 0;                         // measured height of one title line
};

struct TTabRects {
  TSizeRect TabRect, IconRect, TitleRect, CloseRect;
};

struct TTabBarLayout {
  double TabWidth = 0;  // fractional width of one tab
  bool Fit = true;      // count x 230 fits
  int TabsWidth = 0;
  TSizeRect SideButtonRect, NewTabButtonRect;
  std::vector<TTabRects> Tabs;
  int StripWidth = 0, StripHeight = 0;  // TabStrip bitmap: three stretched looks
};

TTabBarLayout LayoutTabBar(const TTabBarInput& in);

// Both layouts put every tab, its parts and both buttons at the same places with the same strip:
// a bar drawn for one shows exactly the pixels the other would (beyond them it is empty).
bool SameTabPlaces(const TTabBarLayout& a, const TTabBarLayout& b);

// One piece of TabImage drawn into the strip at pixel scale.
struct TStripPiece {
  TSizeRect Src, Dst;
};
// The nine pieces (middle, left edge, right edge for looks 0 normal, 1 hover, 2 active) that
// build the strip: the edges (8 pixels at 96 DPI) keep their shape, only the middle stretches.
std::vector<TStripPiece> TabStripPieces(int tabImageWidth, int itemHeight, double tabWidth,
                                        unsigned dpi = 96);

struct TTabHit {
  int Code = kHitNone;
  bool OnClose = false;
};

// Edges are inclusive (a point on the right or bottom edge is inside); on the edge shared by two
// tabs the left one wins. A button without an image (empty rectangle) is hit by nothing, so the
// bar's corner pixel and the last tab's right edge stay what they show. tabAt(i) gives the
// rectangles of tab i.
inline bool ButtonHit(TPoint p, const TSizeRect& r) { return SizeNotEmpty(r) && PointInGPRect(p, r); }

template <class TabAt>
TTabHit HitTestTabBar(const TSizeRect& side, const TSizeRect& newTab, int count, TabAt tabAt,
                      TPoint p) {
  if (ButtonHit(p, side)) return {kHitSideButton, false};
  if (ButtonHit(p, newTab)) return {kHitNewTabButton, false};
  for (int i = 0; i < count; ++i) {
    const TTabRects& t = tabAt(i);
    if (PointInGPRect(p, t.TabRect)) return {i, PointInGPRect(p, t.CloseRect)};
  }
  return {kHitNone, false};
}
