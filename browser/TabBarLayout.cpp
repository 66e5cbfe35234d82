#include "browser/TabBarLayout.h"

#include "core/Dpi.h"

namespace {
int R(double v) { return RoundHalfUp(v); }
}  // namespace

TTabBarLayout LayoutTabBar(const TTabBarInput& in) {
  TTabBarLayout out;
  if (in.SideImageWidth > 0)
    out.SideButtonRect = {0, 0, R(in.SideImageWidth / 4.0), in.SideImageHeight};
  const int sideW = out.SideButtonRect.Width;
  const int newTabW = in.NewTabImageWidth > 0 ? R(in.NewTabImageWidth / 4.0) : 0;
  const int available = in.SurfaceWidth - sideW - newTabW;
  const int count = in.Count > 0 ? in.Count : 0;
  const int maxWidth = DpiScale(kTabMaxWidth, in.Dpi);
  const int edge = DpiScale(8, in.Dpi);          // a look's edge that keeps its shape
  const int closeMargin = DpiScale(12, in.Dpi);  // right of the close button
  const int icon = DpiScale(kTabIconSize, in.Dpi);

  // With no tabs there is nothing to share (and nothing to divide by).
  out.Fit = count == 0 || available >= count * maxWidth;
  if (out.Fit) {
    out.TabWidth = maxWidth;
    out.TabsWidth = count * maxWidth;
  } else {
    out.TabWidth = static_cast<double>(available) / count;
    out.TabsWidth = available;
  }

  const double lookW = in.TabImageWidth / 3.0;
  const double closeW = in.CloseImageWidth / 3.0;
  const int itemH = in.TabImageHeight;
  const int closeH = in.CloseImageHeight;
  const double th = in.TitleHeight;
  out.Tabs.resize(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) {
    TTabRects& t = out.Tabs[static_cast<size_t>(i)];
    int x = out.Fit ? R(i * out.TabWidth) + sideW : R(i * out.TabWidth + sideW);
    int w = R(out.TabWidth);
    t.TabRect = {x, 0, w, itemH};
    int closeX = out.Fit ? x + w - closeMargin - R(closeW)
                         : R(x + w - closeMargin * out.TabWidth / (lookW > 0 ? lookW : 1) - closeW);
    t.CloseRect = {closeX, R((itemH - closeH) / 2.0), R(closeW), closeH};
    int iconX = R(x + static_cast<double>(edge) * w / (lookW > 0 ? lookW : 1));
    t.IconRect = {iconX, R((itemH - icon) / 2.0), icon, icon};
    t.TitleRect = {iconX + icon, R((itemH - th) / 2.0), closeX - iconX - icon, R(th)};
    if (t.TitleRect.Width < DpiScale(10, in.Dpi)) {  // too narrow for both: the title takes the
      t.TitleRect.X = iconX;                         // icon's place
      t.TitleRect.Width += icon;
      t.IconRect.Width = 0;
    }
  }

  if (in.NewTabImageWidth > 0)
    out.NewTabButtonRect = {sideW + out.TabsWidth, 0, newTabW, in.NewTabImageHeight};
  out.StripWidth = R(out.TabWidth * 3);
  out.StripHeight = itemH;
  return out;
}

std::vector<TStripPiece> TabStripPieces(int tabImageWidth, int itemHeight, double tabWidth,
                                        unsigned dpi) {
  const double lookW = tabImageWidth / 3.0;
  const int e = DpiScale(8, dpi);
  std::vector<TStripPiece> pieces;
  for (int s = 0; s < 3; ++s) {
    pieces.push_back({{R(lookW * s + e), 0, R(lookW - 2 * e), itemHeight},
                      {R(s * tabWidth + e), 0, R(tabWidth - 2 * e), itemHeight}});
    pieces.push_back({{R(lookW * s), 0, e, itemHeight}, {R(s * tabWidth), 0, e, itemHeight}});
    pieces.push_back({{R(lookW * (s + 1) - e), 0, e, itemHeight},
                      {R((s + 1) * tabWidth - e), 0, e, itemHeight}});
  }
  return pieces;
}

bool SameTabPlaces(const TTabBarLayout& a, const TTabBarLayout& b) {
  auto same = [](const TSizeRect& x, const TSizeRect& y) {
    return x.X == y.X && x.Y == y.Y && x.Width == y.Width && x.Height == y.Height;
  };
  // Equal tab counts are established here, so the loop can index both lists.
  if (a.TabWidth != b.TabWidth || a.TabsWidth != b.TabsWidth || a.StripWidth != b.StripWidth ||
      a.StripHeight != b.StripHeight || a.Tabs.size() != b.Tabs.size() ||
      !same(a.SideButtonRect, b.SideButtonRect) || !same(a.NewTabButtonRect, b.NewTabButtonRect))
    return false;
  for (size_t i = 0; i < a.Tabs.size(); ++i) {
    const TTabRects &x = a.Tabs[i], &y = b.Tabs[i];
    if (!same(x.TabRect, y.TabRect) || !same(x.IconRect, y.IconRect) ||
        !same(x.TitleRect, y.TitleRect) || !same(x.CloseRect, y.CloseRect))
      return false;
  }
  return true;
}
