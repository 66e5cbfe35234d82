#include "core/WindowPlacement.h"

#include <algorithm>

namespace {

bool InLimits(int64_t v) { return v >= -kPlacementCoordinateLimit && v <= kPlacementCoordinateLimit; }

bool Inside(const TRect& r, const TRect& area) {
  return r.Left >= area.Left && r.Top >= area.Top && r.Right <= area.Right &&
         r.Bottom <= area.Bottom;
}

// Overlap of two rectangles in square pixels (0 when they do not overlap).
int64_t OverlapArea(const TRect& a, const TRect& b) {
  const int64_t w = int64_t(std::min(a.Right, b.Right)) - std::max(a.Left, b.Left);
  const int64_t h = int64_t(std::min(a.Bottom, b.Bottom)) - std::max(a.Top, b.Top);
  return w > 0 && h > 0 ? w * h : 0;
}

// Squared distance between the nearest points of two rectangles.
int64_t GapSquared(const TRect& a, const TRect& b) {
  const int64_t dx = std::max<int64_t>({0, int64_t(b.Left) - a.Right, int64_t(a.Left) - b.Right});
  const int64_t dy = std::max<int64_t>({0, int64_t(b.Top) - a.Bottom, int64_t(a.Top) - b.Bottom});
  return dx * dx + dy * dy;
}

// Where a span of `length` that starts at `start` goes inside [lo, hi) with the least move; lo
// when it is longer than the range.
int32_t Clamp(int32_t start, int32_t length, int32_t lo, int32_t hi) {
  return std::max(lo, std::min(start, hi - length));
}

}  // namespace

bool ValidPlacement(const TStoredPlacement& s, TWindowPlacement& placement) {
  if (s.Width < 1 || s.Height < 1 || s.Width > kPlacementCoordinateLimit ||
      s.Height > kPlacementCoordinateLimit)
    return false;
  if (!InLimits(s.Left) || !InLimits(s.Top) || !InLimits(s.Left + s.Width) ||
      !InLimits(s.Top + s.Height))
    return false;
  if (s.Maximized != 0 && s.Maximized != 1) return false;
  placement.Bounds = {static_cast<int32_t>(s.Left), static_cast<int32_t>(s.Top),
                      static_cast<int32_t>(s.Left + s.Width), static_cast<int32_t>(s.Top + s.Height)};
  placement.Maximized = s.Maximized == 1;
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
    if (Inside(r, area)) return r;
    const int64_t overlap = OverlapArea(r, area), gap = GapSquared(r, area);
    // More overlap wins; without any, the smaller gap.
    if (!target || overlap > bestOverlap || (overlap == 0 && bestOverlap == 0 && gap < bestGap)) {
      target = &area;
      bestOverlap = overlap;
      bestGap = gap;
    }
  }
  if (!target) return r;
  const int32_t w = std::max(minWidth, std::min(r.Width(), target->Width()));
  const int32_t h = std::max(minHeight, std::min(r.Height(), target->Height()));
  const int32_t left = Clamp(r.Left, w, target->Left, target->Right);
  const int32_t top = Clamp(r.Top, h, target->Top, target->Bottom);
  return {left, top, left + w, top + h};
}
