/*
 * Checks a stored window placement and finds where the window can open on the present monitors.
 * Values are first tested as 64-bit numbers and only then narrowed to a rectangle. That rectangle
 * is rescaled if its monitor's DPI has changed, and finally fitted to the work areas. An unknown
 * monitor is carried as DPI 0 with an empty rectangle, which skips the rescaling.
 */
#include "core/WindowPlacement.h"

#include <algorithm>

#include "core/Dpi.h"

namespace {

bool InLimits(int64_t v) { return v >= -kPlacementCoordinateLimit && v <= kPlacementCoordinateLimit; }

bool Inside(const TRect& r, const TRect& area) {
  return r.Left >= area.Left && r.Top >= area.Top && r.Right <= area.Right &&
         r.Bottom <= area.Bottom;
}

// Where a span of `length` that starts at `start` goes inside [lo, hi) with the least move; lo
// when it is longer than the range.
int32_t Clamp(int32_t start, int32_t length, int32_t lo, int32_t hi) {
  // The outer max lets `lo` win. In 0..1920 a span of 800 starting at 1500 moves to 1120; one of
  // 2000 would get -80 and so starts at 0.
  return std::max(lo, std::min(start, hi - length));
}

}  // namespace

bool ValidPlacement(const TStoredPlacement& s, TWindowPlacement& placement) {
  if (s.Width < 1 || s.Height < 1 || s.Width > kPlacementCoordinateLimit ||
      s.Height > kPlacementCoordinateLimit)
    return false;
  // Left and Top are tested before they are added to, so the 64-bit sums cannot overflow on wild
  // input. `placement` is untouched until these checks pass.
  if (!InLimits(s.Left) || !InLimits(s.Top) || !InLimits(s.Left + s.Width) ||
      !InLimits(s.Top + s.Height))
    return false;
  if (s.Maximized != 0 && s.Maximized != 1) return false;
  placement.Bounds = {static_cast<int32_t>(s.Left), static_cast<int32_t>(s.Top),
                      static_cast<int32_t>(s.Left + s.Width), static_cast<int32_t>(s.Top + s.Height)};
  placement.Maximized = s.Maximized == 1;
  // Reset first, so a reused `placement` cannot keep an earlier monitor when the stored one is
  // dropped.
  placement.Monitor = {};
  placement.Dpi = 0;
  const bool monitorSane =
      s.MonitorWidth >= 1 && s.MonitorHeight >= 1 && s.MonitorWidth <= kPlacementCoordinateLimit &&
      s.MonitorHeight <= kPlacementCoordinateLimit && InLimits(s.MonitorLeft) &&
      InLimits(s.MonitorTop) && InLimits(s.MonitorLeft + s.MonitorWidth) &&
      InLimits(s.MonitorTop + s.MonitorHeight) && s.Dpi >= kPlacementMinDpi &&
      s.Dpi <= kPlacementMaxDpi;
  if (s.HasMonitor && monitorSane) {
    placement.Monitor = {static_cast<int32_t>(s.MonitorLeft), static_cast<int32_t>(s.MonitorTop),
                         static_cast<int32_t>(s.MonitorLeft + s.MonitorWidth),
                         static_cast<int32_t>(s.MonitorTop + s.MonitorHeight)};
    placement.Dpi = static_cast<uint32_t>(s.Dpi);
  }
  return true;
}

TRect FitToWorkAreas(TRect r, const std::vector<TRect>& workAreas, int32_t minWidth,
                     int32_t minHeight) {
  r.Right = r.Left + std::max(r.Width(), minWidth);
  r.Bottom = r.Top + std::max(r.Height(), minHeight);
  const TRect* target = nullptr;
  int64_t bestOverlap = 0, bestGap = 0;
  for (const TRect& area : workAreas) {
    if (!RectNotEmpty(area)) continue;
    // Full containment ends the search at once, even when an earlier area already overlapped.
    if (Inside(r, area)) return r;
    const int64_t overlap = RectOverlapArea(r, area), gap = RectGapSquared(r, area);
    // More overlap wins; without any, the smaller gap.
    if (!target || overlap > bestOverlap || (overlap == 0 && bestOverlap == 0 && gap < bestGap)) {
      // The first usable area is taken whatever its overlap or gap; later ones must be strictly
      // better, so ties keep the earlier one.
      target = &area;
      bestOverlap = overlap;
      bestGap = gap;
    }
  }
  if (!target) return r;
  // The minimum is applied last and beats the area's size: a width of 1200 in an area of 1000
  // becomes 1000 with a minimum of 800, but 1100 with a minimum of 1100, which then runs past the
  // right edge.
  const int32_t w = std::max(minWidth, std::min(r.Width(), target->Width()));
  const int32_t h = std::max(minHeight, std::min(r.Height(), target->Height()));
  const int32_t left = Clamp(r.Left, w, target->Left, target->Right);
  const int32_t top = Clamp(r.Top, h, target->Top, target->Bottom);
  return {left, top, left + w, top + h};
}

TRect PlaceOnMonitors(const TWindowPlacement& saved, const std::vector<TMonitorInfo>& monitors,
                      int32_t minWidth, int32_t minHeight) {
  TRect r = saved.Bounds;
  if (saved.Dpi != 0 && RectNotEmpty(saved.Monitor)) {
    const TMonitorInfo* same = nullptr;
    // Two passes, so that an exact match anywhere in the list beats a monitor that shares only the
    // corner.
    for (const TMonitorInfo& m : monitors)
      if (!same && m.Bounds == saved.Monitor) same = &m;
    for (const TMonitorInfo& m : monitors)
      if (!same && m.Bounds.Left == saved.Monitor.Left && m.Bounds.Top == saved.Monitor.Top)
        same = &m;
    if (same && same->Dpi != saved.Dpi) {
      // The monitor's scaling changed: the same size in 96-DPI units, the same place relative to
      // its corner (which both lists share).
      const int32_t x = saved.Monitor.Left, y = saved.Monitor.Top;
      // Offsets from the corner are scaled, not screen coordinates, or a window on a second
      // monitor would drift away. With the corner at x 1920 and 96 DPI now 144, edges 2020 and
      // 2820 become 2070 and 3270.
      auto scale = [&](int32_t v) { return ScaleBetweenDpi(v, saved.Dpi, same->Dpi); };
      r = {x + scale(r.Left - x), y + scale(r.Top - y), x + scale(r.Right - x),
           y + scale(r.Bottom - y)};
    }
  }
  // Fitting always follows, since a rescaled window may have outgrown its monitor and an unmatched
  // one may lie off screen.
  std::vector<TRect> areas;
  for (const TMonitorInfo& m : monitors) areas.push_back(m.WorkArea);
  return FitToWorkAreas(r, areas, minWidth, minHeight);
}
