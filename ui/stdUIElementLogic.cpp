/*
 * Computes rectangles, sizes, alphas and state changes for skinned elements and draws nothing
 * itself. The functions keep no state of their own: the button transitions write through the
 * references in TButtonFadeRefs, and their return values tell the caller what to repaint or
 * report. Hover start, press, release and the two ticks share State, EnterStep and LeaveStep,
 * which ButtonLooks and ButtonFadeAlphas then turn into looks and opacities. The image and label
 * functions depend only on their arguments.
 */
#include "ui/stdUIElementLogic.h"

#include <algorithm>
#include <cmath>

int32_t StripEdge(int32_t k, int32_t imageWidth, int32_t picNum) {
  // Neighbouring looks get their common edge from this one formula, so they meet without gap or
  // overlap. Width 100 with 3 looks gives edges 0, 33, 67, 100, so the middle look is 34 wide
  // while StripLookWidth says 33.
  double edge = static_cast<double>(k) * imageWidth / AtLeastOne(picNum) + 0.5;
  return static_cast<int32_t>(std::trunc(edge));
}

TRect StripLook(int32_t k, int32_t imageWidth, int32_t imageHeight, int32_t picNum) {
  return {StripEdge(k, imageWidth, picNum), 0, StripEdge(k + 1, imageWidth, picNum), imageHeight};
}

int32_t StripLookWidth(int32_t imageWidth, int32_t picNum) {
  return static_cast<int32_t>(
      std::trunc(static_cast<double>(imageWidth) / AtLeastOne(picNum) + 0.5));
}

TButtonLooks ButtonLooks(uint8_t state, bool enabled, int32_t picNum) {
  if (!enabled) return {3, -1};
  switch (state) {
    case bsHover:
      return {1, 0};
    case bsDown:
      // A strip with fewer than three looks has no pressed picture and shows look 0 instead.
      return {picNum >= 3 ? 2 : 0, -1};
    default:
      return {0, 1};
  }
}

namespace {
float Ratio(int32_t part, int32_t whole) {
  float r = static_cast<float>(part) / static_cast<float>(AtLeastOne(whole));
  // Clamping keeps a step beyond its count a valid opacity: 12 of 10 gives 1, not 1.2.
  return std::min(1.0f, std::max(0.0f, r));
}
}  // namespace

TFadeAlphas ButtonFadeAlphas(uint8_t state, int32_t enterStep, int32_t enterCacheNum,
                             int32_t leaveStep, int32_t leaveCacheNum) {
  int32_t n = AtLeastOne(state == bsHover ? enterCacheNum : leaveCacheNum);
  int32_t step = state == bsHover ? enterStep : leaveStep;
  // With step 3 of 10 the other look gets 0.7 and the current one 0.3.
  return {Ratio(n - step, n), Ratio(step, n)};
}

bool ButtonHoverStart(TButtonFadeRefs f) {
  if (f.State != bsNormal) return false;
  // The conversion below keeps the blend continuous: LeaveStep 3 of 10 with 20 enter steps becomes
  // (10 - 3) * 20 / 10 = 14, and the hover look stays at 0.7. The product is 64-bit so large
  // counts cannot overflow it.
  int32_t enterNum = AtLeastOne(f.EnterCacheNum), leaveNum = AtLeastOne(f.LeaveCacheNum);
  f.State = bsHover;
  // A fade-out still running continues as a fade-in from the matching point.
  if (f.LeaveStep < leaveNum)
    f.EnterStep = static_cast<int32_t>(
        static_cast<int64_t>(leaveNum - f.LeaveStep) * enterNum / leaveNum);
  else
    f.EnterStep = 1;
  // Reset only now, because the conversion above reads the old value.
  f.LeaveStep = 1;
  return true;
}

bool ButtonPress(TButtonFadeRefs f) {
  // Set even when the button is already down, so a later ButtonTickAway sees no unfinished fade-in
  // to convert.
  f.EnterStep = f.EnterCacheNum;
  if (f.State == bsDown) return false;
  f.State = bsDown;
  return true;
}

bool ButtonRelease(TButtonFadeRefs f) {
  // A release in the normal state also moves to hover, leaving both steps as they are.
  if (f.State == bsHover) return false;
  f.State = bsHover;
  return true;
}

TButtonTick ButtonTickOver(TButtonFadeRefs f) {
  TButtonTick t;
  if (f.UseCache && f.EnterStep < AtLeastOne(f.EnterCacheNum) && f.State == bsHover) {
    f.EnterStep++;
    t.Refresh = true;
  }
  return t;
}

TButtonTick ButtonTickAway(TButtonFadeRefs f) {
  TButtonTick t;
  int32_t enterNum = AtLeastOne(f.EnterCacheNum), leaveNum = AtLeastOne(f.LeaveCacheNum);
  if (f.LeaveStep < leaveNum) f.LeaveStep++;
  if (f.LeaveStep >= leaveNum) t.StopTimer = true;
  if (!f.UseCache) t.StopTimer = true;
  // Runs for hover and down alike, and replaces the LeaveStep just advanced above. EnterStep 4 of
  // 20 with 10 leave steps gives (20 - 4) * 10 / 20 = 8.
  if (f.State != bsNormal) {
    f.State = bsNormal;
    // A fade-in still running continues as a fade-out from the matching point.
    if (f.EnterStep < enterNum)
      f.LeaveStep = static_cast<int32_t>(
          static_cast<int64_t>(enterNum - f.EnterStep) * leaveNum / enterNum);
    else
      f.LeaveStep = 1;
    t.Left = true;
  }
  t.Refresh = true;
  return t;
}

std::vector<TImagePiece> TilePieces(const TRect& bounds, int32_t w, int32_t h) {
  std::vector<TImagePiece> tiles;
  if (w <= 0 || h <= 0) return tiles;
  int32_t width = bounds.Width(), height = bounds.Height();
  // Width 250 with 100-wide tiles gives 3 columns, the last cut to 50; width 200 also gives 3, the
  // last 0 wide.
  int32_t columns = static_cast<int32_t>(std::trunc(static_cast<double>(width) / w + 1));
  int32_t rows = static_cast<int32_t>(std::trunc(static_cast<double>(height) / h + 1));
  for (int32_t i = 1; i <= columns; i++) {
    for (int32_t j = 1; j <= rows; j++) {
      int32_t x = bounds.Left + w * (i - 1), y = bounds.Top + h * (j - 1);
      int32_t tw = w - std::max(w * i - width, 0), th = h - std::max(h * j - height, 0);
      tiles.push_back({{0, 0, tw, th}, {x, y, tw, th}});
    }
  }
  return tiles;
}

std::array<TImagePiece, 9> NineGridPieces(const TSizeRect& src, const TRect& d,
                                          const TRect& g) {
  const int32_t sx = src.X, sy = src.Y, W = src.Width, H = src.Height;
  // The grid is measured from the source part's own corner, so Left and Top are border sizes but
  // Right and Bottom are positions. For W 30 and a grid from 10 to 20, rw is 10; a destination 100
  // wide then has midW 80, filled from cw 10.
  const int32_t rw = W - g.Right, bh = H - g.Bottom;  // right column width, bottom row height
  const int32_t midW = (d.Right - d.Left) - g.Left - rw, midH = (d.Bottom - d.Top) - g.Top - bh;
  const int32_t cw = g.Right - g.Left, ch = g.Bottom - g.Top;  // source middle sizes
  return {{
      {{sx, sy, g.Left, g.Top}, {d.Left, d.Top, g.Left, g.Top}},
      {{sx + g.Right, sy, rw, g.Top}, {d.Right - rw, d.Top, rw, g.Top}},
      {{sx, sy + g.Bottom, g.Left, bh}, {d.Left, d.Bottom - bh, g.Left, bh}},
      {{sx + g.Right, sy + g.Bottom, rw, bh}, {d.Right - rw, d.Bottom - bh, rw, bh}},
      {{sx + g.Left, sy, cw, g.Top}, {d.Left + g.Left, d.Top, midW, g.Top}},
      {{sx + g.Left, sy + g.Bottom, cw, bh}, {d.Left + g.Left, d.Bottom - bh, midW, bh}},
      {{sx, sy + g.Top, g.Left, ch}, {d.Left, d.Top + g.Top, g.Left, midH}},
      {{sx + g.Right, sy + g.Top, rw, ch}, {d.Right - rw, d.Top + g.Top, rw, midH}},
      {{sx + g.Left, sy + g.Top, cw, ch}, {d.Left + g.Left, d.Top + g.Top, midW, midH}},
  }};
}

TBoxSize LabelMeasureBox(const TRect& attachRect, int32_t maxWidth, int32_t maxHeight) {
  // Only -1 selects the container's edge; a maximum of 0 is used as given.
  return {static_cast<float>(maxWidth == -1 ? attachRect.Right : maxWidth),
          static_cast<float>(maxHeight == -1 ? attachRect.Bottom : maxHeight)};
}

TIntSize LabelSizeForCaption(double captionWidth, double captionHeight) {
  return {RoundHalfUp(captionWidth) + 1, RoundHalfUp(captionHeight) + 1};
}
