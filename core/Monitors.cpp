/*
 * Picks a monitor by geometry alone: containment for a point, then overlap area, then squared gap.
 * Results are indexes into the caller's list, with -1 reserved for an empty one.
 */
#include "core/Monitors.h"

#include <algorithm>

int64_t RectOverlapArea(const TRect& a, const TRect& b) {
  const int64_t w = int64_t(std::min(a.Right, b.Right)) - std::max(a.Left, b.Left);
  // Widened to 64 bits before subtracting, so far-apart edges cannot overflow; a negative side
  // means the rectangles are apart on that axis.
  const int64_t h = int64_t(std::min(a.Bottom, b.Bottom)) - std::max(a.Top, b.Top);
  return w > 0 && h > 0 ? w * h : 0;
}

int64_t RectGapSquared(const TRect& a, const TRect& b) {
  // At most one difference is positive for well-formed rectangles. Gaps of 30 across and 40 down
  // give 2500; no root is needed for comparing.
  const int64_t dx = std::max<int64_t>({0, int64_t(b.Left) - a.Right, int64_t(a.Left) - b.Right});
  const int64_t dy = std::max<int64_t>({0, int64_t(b.Top) - a.Bottom, int64_t(a.Top) - b.Bottom});
  return dx * dx + dy * dy;
}

int NearestMonitorIndex(const std::vector<TMonitorInfo>& monitors, const TRect& r) {
  int best = -1;
  int64_t bestOverlap = 0, bestGap = 0;
  for (size_t i = 0; i < monitors.size(); ++i) {
    const TRect& m = monitors[i].Bounds;
    const int64_t overlap = RectNotEmpty(r) ? RectOverlapArea(r, m) : 0;
    const int64_t gap = RectGapSquared(r, m);
    // More overlap wins; without any, the smaller gap.
    if (best < 0 || overlap > bestOverlap || (overlap == 0 && bestOverlap == 0 && gap < bestGap)) {
      best = static_cast<int>(i);
      bestOverlap = overlap;
      bestGap = gap;
    }
  }
  return best;
}

int MonitorIndexAt(const std::vector<TMonitorInfo>& monitors, TPoint p) {
  for (size_t i = 0; i < monitors.size(); ++i)
    if (monitors[i].Bounds.Contains(p)) return static_cast<int>(i);
  // A rectangle without area skips the overlap test, so the gap alone decides.
  return NearestMonitorIndex(monitors, {p.X, p.Y, p.X, p.Y});
}

int PrimaryMonitorIndex(const std::vector<TMonitorInfo>& monitors) {
  for (size_t i = 0; i < monitors.size(); ++i)
    if (monitors[i].Primary) return static_cast<int>(i);
  return monitors.empty() ? -1 : 0;
}
