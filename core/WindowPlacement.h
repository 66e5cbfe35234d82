// The game window's remembered placement: its restored bounds and whether it was maximised, as
// saved at exit and read back at the next start. Pure logic (no Windows headers).
//
// What is read back is outside input: another program, an old version or a hand edit may have
// left anything there. ValidPlacement turns away values no window of ours can have had; the
// screen may have changed since (a monitor unplugged, a smaller screen), so FitToWorkAreas moves
// and shrinks a rectangle that no longer lies on one monitor's work area into the nearest one.
// With the bounds the monitor it was on is kept, and that monitor's DPI: a window saved before
// the scaling of its monitor changed comes back at the same size in 96-DPI units, at the same
// place relative to the monitor's corner (PlaceOnMonitors).
#pragma once

#include <cstdint>
#include <vector>

#include "core/Geometry.h"
#include "core/Monitors.h"

struct TWindowPlacement {
  TRect Bounds;            // restored (not maximised) bounds, screen coordinates
  bool Maximized = false;  // opened maximised
  TRect Monitor;           // bounds of the monitor it was on; empty when not known
  uint32_t Dpi = 0;        // that monitor's DPI; 0 when not known
};

// The raw values as stored: left, top, width, height and the maximised flag (0 or 1); then, when
// HasMonitor (older versions saved none), the bounds of the window's monitor and its DPI.
struct TStoredPlacement {
  int64_t Left = 0, Top = 0, Width = 0, Height = 0, Maximized = 0;
  bool HasMonitor = false;
  int64_t MonitorLeft = 0, MonitorTop = 0, MonitorWidth = 0, MonitorHeight = 0, Dpi = 0;
};

// Largest size and coordinate a window can have (the system keeps window coordinates in 16 bits).
constexpr int64_t kPlacementCoordinateLimit = 32767;

// DPIs a stored monitor may have (a scale of 50 % to 1000 %).
constexpr int64_t kPlacementMinDpi = 48, kPlacementMaxDpi = 960;

// The placement stored in `stored`, or false when the values are absurd: a width or height below
// 1, an edge outside -32767..32767, or a maximised flag other than 0 and 1. Monitor values that
// are absurd in the same way (or a DPI outside 48..960) are dropped, the rest is kept.
bool ValidPlacement(const TStoredPlacement& stored, TWindowPlacement& placement);

// `bounds` made to fit the screen: first grown to at least minWidth x minHeight (keeping its
// top-left corner); then, unless it lies wholly inside one of `workAreas`, moved and shrunk into
// the work area it overlaps most (or, when it overlaps none, the nearest one; the first on a tie),
// never below the minimum size (an area smaller than that gets the window at its top-left corner).
// Work areas that are empty are skipped; with none left, the grown rectangle is the result.
TRect FitToWorkAreas(TRect bounds, const std::vector<TRect>& workAreas, int32_t minWidth,
                     int32_t minHeight);

// Where `saved` opens on today's monitors. When the monitor it was saved on is still there (the
// same bounds, or else the same top-left corner) with another DPI, the bounds are scaled by the
// change about that corner first; then FitToWorkAreas with every monitor's work area.
TRect PlaceOnMonitors(const TWindowPlacement& saved, const std::vector<TMonitorInfo>& monitors,
                      int32_t minWidth, int32_t minHeight);
