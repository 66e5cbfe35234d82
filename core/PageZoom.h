// Page zoom steps: 10 % steps between 50 % and 200 %, 100 % as the start and the reset. Pure
// arithmetic, tested natively; the game window applies the result to the active page.
#pragma once

#include <cstdint>

constexpr int kZoomMin = 50, kZoomMax = 200, kZoomStep = 10, kZoomDefault = 100;

// `current` moved by `steps` zoom steps (negative: smaller), clamped to kZoomMin..kZoomMax. A
// current value off the 10 % grid first snaps to it in the direction of the move.
int StepZoom(int current, int steps);

// Mouse wheels report in units of 120 per notch, high-resolution wheels in smaller parts: adds
// `delta` to `pending` and returns the whole notches it now holds (positive: away from the user),
// keeping the remainder in `pending`. A change of direction drops a remainder of the other way.
int WheelNotches(int& pending, int delta);

// The optical zoom to ask of a page for the player's `zoom`. A control told the host is DPI-aware
// already scales pages for the system's DPI at an optical zoom of 100, so on a monitor of that
// DPI the player's zoom goes as it is; on a monitor of another DPI (a per-monitor aware window
// moved there) the control still scales for the system's, and the zoom makes up the difference.
int OpticalZoomFor(int zoom, uint32_t windowDpi, uint32_t systemDpi);
