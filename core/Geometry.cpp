/*
 * Small calculations on numbers and rectangles that keep no state, so the functions can be called
 * in any order.
 */
#include "core/Geometry.h"

#include <algorithm>
#include <cmath>

int32_t RoundHalfUp(double value) { return static_cast<int32_t>(std::floor(value + 0.5)); }

int32_t RoundHalfEven(double value) {
  const double down = std::floor(value);
  // Measured from the floor, also below zero: -0.5 gives down -1 and rest 0.5, and since -1 is odd
  // the result is 0.
  const double rest = value - down;
  if (rest > 0.5) return static_cast<int32_t>(down) + 1;
  if (rest < 0.5) return static_cast<int32_t>(down);
  return static_cast<int32_t>(std::fmod(down, 2.0) == 0.0 ? down : down + 1);
}

int32_t MouseButtonFromKeys(uint32_t keys, int32_t fallback) {
  if (keys & 0x10) return 2;
  if (keys & 0x02) return 1;
  if (keys & 0x01) return 0;
  return fallback;
}

bool PointInGPRect(TPoint p, const TSizeRect& r) {
  return r.X <= p.X && p.X <= r.X + r.Width && r.Y <= p.Y && p.Y <= r.Y + r.Height;
}

// Disjoint inputs come out inverted: columns 0 to 10 and 20 to 30 give Left 20 and Right 10, which
// RectNotEmpty reports as empty.
TRect RectIntersection(const TRect& a, const TRect& b) {
  return {std::max(a.Left, b.Left), std::max(a.Top, b.Top), std::min(a.Right, b.Right),
          std::min(a.Bottom, b.Bottom)};
}

TRect RectUnion(const TRect& a, const TRect& b) {
  return {std::min(a.Left, b.Left), std::min(a.Top, b.Top), std::max(a.Right, b.Right),
          std::max(a.Bottom, b.Bottom)};
}

int32_t NonNegative(int32_t value) { return value > 0 ? value : 0; }

bool RectNotEmpty(const TRect& r) { return r.Left < r.Right && r.Top < r.Bottom; }

bool SizeNotEmpty(const TSizeRect& r) { return r.Width >= 1 && r.Height >= 1; }
