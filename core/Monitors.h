// The monitors as the program sees them, and which one a rectangle or point belongs to, as the
// system's MonitorFromRect / MonitorFromPoint choose with "nearest". Pure logic (no Windows
// headers): the list itself comes from platform/Monitors.h.
#pragma once

#include <cstdint>
#include <vector>

#include "core/Geometry.h"

struct TMonitorInfo {
  TRect Bounds;          // the whole monitor, screen coordinates
  TRect WorkArea;        // without the taskbar and docked bars
  uint32_t Dpi = 96;     // its DPI as this process sees it
  bool Primary = false;  // the monitor at the origin of screen coordinates
};

// Overlap of two rectangles in square pixels (0 when they do not overlap).
int64_t RectOverlapArea(const TRect& a, const TRect& b);
// Squared distance between the nearest points of two rectangles (0 when they touch or overlap).
int64_t RectGapSquared(const TRect& a, const TRect& b);

// Index of the monitor `r` overlaps most; when it overlaps none (or is empty), the nearest one;
// the earlier on a tie. -1 for an empty list.
int NearestMonitorIndex(const std::vector<TMonitorInfo>& monitors, const TRect& r);
// Index of the monitor holding `p`, else the nearest one; -1 for an empty list.
int MonitorIndexAt(const std::vector<TMonitorInfo>& monitors, TPoint p);
// Index of the primary monitor, else 0; -1 for an empty list.
int PrimaryMonitorIndex(const std::vector<TMonitorInfo>& monitors);
