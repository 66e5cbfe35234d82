// Rectangles, points and the small geometry functions every skinned element shares.
// Free of Windows headers: this is pure logic, also built natively for the fast tests.
//
// Two rectangle forms exist and must not be mixed up:
//  - TRect, the edge rectangle: Left, Top, Right, Bottom; Right and Bottom are the first column
//    and row outside (a point is inside when Left <= x < Right and Top <= y < Bottom);
//  - TSizeRect, the size rectangle of GDI+ calls: X, Y, Width, Height.
// A grid rectangle (how a picture is cut for nine-grid drawing) is a TRect: Left is the width of
// the left column, Top the height of the top row, Right where the right column starts, Bottom
// where the bottom row starts, relative to the picture part's top-left corner.
#pragma once

#include <cstdint>

struct TPoint {
  int32_t X = 0;
  int32_t Y = 0;
};

struct TRect {
  int32_t Left = 0;
  int32_t Top = 0;
  int32_t Right = 0;
  int32_t Bottom = 0;

  int32_t Width() const { return Right - Left; }
  int32_t Height() const { return Bottom - Top; }
  // Left <= x < Right and Top <= y < Bottom (PtInRect).
  bool Contains(TPoint p) const { return Left <= p.X && p.X < Right && Top <= p.Y && p.Y < Bottom; }
  bool operator==(const TRect& o) const {
    return Left == o.Left && Top == o.Top && Right == o.Right && Bottom == o.Bottom;
  }
  bool operator!=(const TRect& o) const { return !(*this == o); }
};

struct TSizeRect {
  int32_t X = 0;
  int32_t Y = 0;
  int32_t Width = 0;
  int32_t Height = 0;
};

// Nearest integer, halves towards positive infinity: floor(value + 0.5).
int32_t RoundHalfUp(double value);
// To the nearest integer, halves to the even neighbour (2.5 -> 2, 3.5 -> 4, -0.5 -> 0).
int32_t RoundHalfEven(double value);

// Mouse button from the key flags (wParam) of a mouse message: 2 (middle) when MK_MBUTTON (0x10)
// is set, else 1 (right) for MK_RBUTTON (0x02), else 0 (left) for MK_LBUTTON (0x01), else fallback.
int32_t MouseButtonFromKeys(uint32_t keys, int32_t fallback);

// x <= p.X <= x + width and y <= p.Y <= y + height: both far edges included.
bool PointInGPRect(TPoint p, const TSizeRect& r);

// Greater left/top, smaller right/bottom; not normalised: the result may be empty or inverted.
TRect RectIntersection(const TRect& a, const TRect& b);
// Smaller left/top, greater right/bottom.
TRect RectUnion(const TRect& a, const TRect& b);

int32_t NonNegative(int32_t value);
bool RectNotEmpty(const TRect& r);        // Left < Right and Top < Bottom
bool SizeNotEmpty(const TSizeRect& r);    // Width >= 1 and Height >= 1

template <class T>
T ChooseVariant(bool condition, const T& a, const T& b) {
  return condition ? a : b;
}
