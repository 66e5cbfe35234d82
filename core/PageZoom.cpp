#include "core/PageZoom.h"

#include "core/Dpi.h"

namespace {
int Clamp(int v) { return v < kZoomMin ? kZoomMin : (v > kZoomMax ? kZoomMax : v); }
}  // namespace

int StepZoom(int current, int steps) {
  current = Clamp(current);
  if (steps == 0) return current;
  const int below = current - current % kZoomStep;  // the grid value at or under current
  if (current % kZoomStep != 0) {
    // Off the grid: the first step lands on the neighbouring grid value in that direction.
    current = steps > 0 ? below + kZoomStep : below;
    steps += steps > 0 ? -1 : 1;
  }
  // Bounded before multiplying, so no step count can overflow.
  const int maxSteps = (kZoomMax - kZoomMin) / kZoomStep;
  if (steps > maxSteps) steps = maxSteps;
  if (steps < -maxSteps) steps = -maxSteps;
  return Clamp(current + steps * kZoomStep);
}

int WheelNotches(int& pending, int delta) {
  const int kNotch = 120;
  if ((pending > 0 && delta < 0) || (pending < 0 && delta > 0)) pending = 0;
  // A hostile delta cannot overflow: WM_MOUSEWHEEL carries a 16-bit value and pending stays
  // within one notch.
  pending += delta;
  const int notches = pending / kNotch;
  pending -= notches * kNotch;
  return notches;
}

int OpticalZoomFor(int zoom, uint32_t windowDpi, uint32_t systemDpi) {
  return ScaleBetweenDpi(zoom, systemDpi, windowDpi);
}
