#include "core/Dpi.h"

#include <limits>

namespace {

uint32_t OrDefault(uint32_t dpi) { return dpi ? dpi : kDefaultDpi; }

// floor(a / b) for b > 0 (C++ division truncates towards zero).
int64_t FloorDiv(int64_t a, int64_t b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

int32_t Saturate(int64_t v) {
  if (v > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
  if (v < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(v);
}

}  // namespace

int32_t ScaleBetweenDpi(int32_t value, uint32_t from, uint32_t to) {
  const int64_t f = OrDefault(from), t = OrDefault(to);
  if (f == t) return value;
  // Whole numbers only: floor((value * t + f / 2) / f) rounds halves up exactly, where a double
  // could land a hair below .5 and round down.
  return Saturate(FloorDiv(int64_t(value) * t * 2 + f, f * 2));
}

int32_t DpiScale(int32_t value, uint32_t dpi) { return ScaleBetweenDpi(value, kDefaultDpi, dpi); }

TSize DpiScale(TSize size, uint32_t dpi) {
  return {DpiScale(size.Width, dpi), DpiScale(size.Height, dpi)};
}

TRect DpiScale(const TRect& r, uint32_t dpi) {
  return {DpiScale(r.Left, dpi), DpiScale(r.Top, dpi), DpiScale(r.Right, dpi),
          DpiScale(r.Bottom, dpi)};
}

int32_t DpiUnscale(int32_t value, uint32_t dpi) { return ScaleBetweenDpi(value, dpi, kDefaultDpi); }

TSize DpiUnscale(TSize size, uint32_t dpi) {
  return {DpiUnscale(size.Width, dpi), DpiUnscale(size.Height, dpi)};
}

TRect DpiUnscale(const TRect& r, uint32_t dpi) {
  return {DpiUnscale(r.Left, dpi), DpiUnscale(r.Top, dpi), DpiUnscale(r.Right, dpi),
          DpiUnscale(r.Bottom, dpi)};
}
