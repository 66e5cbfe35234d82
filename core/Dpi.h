// One scale for every size: the program's sizes are written in 96-DPI units and turned into the
// pixels of a window's DPI here, and back. Pure logic (no Windows headers).
//
// Each value rounds to the nearest pixel with halves going up (towards positive infinity), so a
// value and its negation may differ by one after scaling; at 96 DPI every function is exactly the
// identity. A DPI of 0 (a system call that failed) counts as 96. A rectangle is scaled edge by
// edge, so rectangles that touch before scaling still touch after it; a size is scaled on its own
// (an 850 x 560 minimum is 1275 x 840 at 144 DPI).
#pragma once

#include <cstdint>

#include "core/Geometry.h"

constexpr uint32_t kDefaultDpi = 96;

struct TSize {
  int32_t Width = 0;
  int32_t Height = 0;
  bool operator==(const TSize& o) const { return Width == o.Width && Height == o.Height; }
};

// value * to / from, to the nearest integer with halves up; 0 for from or to counts as 96.
int32_t ScaleBetweenDpi(int32_t value, uint32_t from, uint32_t to);

// A 96-DPI value in the pixels of `dpi`.
int32_t DpiScale(int32_t value, uint32_t dpi);
TSize DpiScale(TSize size, uint32_t dpi);
TRect DpiScale(const TRect& rect, uint32_t dpi);

// Pixels of `dpi` back in 96-DPI units.
int32_t DpiUnscale(int32_t value, uint32_t dpi);
TSize DpiUnscale(TSize size, uint32_t dpi);
TRect DpiUnscale(const TRect& rect, uint32_t dpi);
