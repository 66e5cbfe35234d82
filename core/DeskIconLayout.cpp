#include "core/DeskIconLayout.h"

#include <algorithm>
#include <cstdlib>

const wchar_t kDeskShortcutCaption[] = L"KelmoOrvane登陆器";

namespace {

const int32_t kFrameSize = 48;       // 96-DPI pixels, as the frames are drawn at 100 %
const int32_t kLineSpacing = 6;      // added to each caption line's character height
const int32_t kTipOverlap = 20;      // the tip's pointer over the item's right edge
// The tip picture's button, right and bottom exclusive, as the skin draws it at 100 %.
const TRect kTipButton = {108, 36, 169, 58};

int32_t Clamp32(int64_t value) {
  return static_cast<int32_t>(std::min<int64_t>(std::max<int64_t>(value, INT32_MIN), INT32_MAX));
}

}  // namespace

TIconCaptionMetrics CaptionMetricsFromFont(int32_t fontWidth, int32_t fontHeight,
                                           uint32_t fontDpi, uint32_t dpi) {
  TIconCaptionMetrics m;
  m.CharWidth = Clamp32(std::llabs(static_cast<int64_t>(fontWidth)));
  m.CharHeight = Clamp32(std::llabs(static_cast<int64_t>(fontHeight)));
  if (m.CharWidth == 0) m.CharWidth = m.CharHeight;
  if (m.CharHeight == 0) m.CharHeight = m.CharWidth;
  m.CharWidth = ScaleBetweenDpi(m.CharWidth, fontDpi, dpi);
  m.CharHeight = ScaleBetweenDpi(m.CharHeight, fontDpi, dpi);
  return m;
}

TIconCaptionMetrics DefaultCaptionMetrics(uint32_t dpi) {
  TIconCaptionMetrics m;
  m.CharWidth = DpiScale(m.CharWidth, dpi);
  m.CharHeight = DpiScale(m.CharHeight, dpi);
  return m;
}

int32_t DeskIconFrameSize(uint32_t dpi) { return DpiScale(kFrameSize, dpi); }

TDeskIconPlacement PlaceDeskIcon(const TRect& item, int32_t captionWidth,
                                 const TIconCaptionMetrics& metrics, uint32_t dpi) {
  // 64-bit throughout: the list may report anything.
  const int64_t width = static_cast<int64_t>(item.Right) - item.Left;
  const int64_t height = static_cast<int64_t>(item.Bottom) - item.Top;
  const int64_t caption = captionWidth != 0 ? captionWidth : 7 * static_cast<int64_t>(metrics.CharWidth);
  // An item of no width cannot wrap its caption: one line (and no division by zero).
  // Beyond 2^31 lines (at least 2 pixels each) no item has room left: the cap changes no result
  // and keeps the product inside 64 bits.
  const int64_t kMaxLines = int64_t(1) << 31;
  const int64_t lines =
      std::min(std::max(width != 0 ? caption / width + 1 : 1, -kMaxLines), kMaxLines);
  const int64_t lineHeight =
      std::max<int64_t>(metrics.CharHeight, 0) + std::max(DpiScale(kLineSpacing, dpi), 2);
  const int64_t captionHeight = lines * lineHeight;
  const int64_t area = height - captionHeight;
  const int64_t size = std::max<int64_t>(0, std::min<int64_t>(area, DeskIconFrameSize(dpi)));
  // Integer division truncates towards zero, as the placement rounds.
  TDeskIconPlacement p;
  p.Size = static_cast<int32_t>(size);
  p.X = Clamp32(item.Left + (width - size) / 2);
  p.Y = Clamp32(item.Top + (area - size) / 2);
  return p;
}

TPoint DeskTipPosition(const TRect& item, uint32_t dpi) {
  return TPoint{Clamp32(static_cast<int64_t>(item.Right) - DpiScale(kTipOverlap, dpi)), item.Top};
}

bool InDeskTipButton(int32_t x, int32_t y, uint32_t dpi) {
  return DpiScale(kTipButton, dpi).Contains(TPoint{x, y});
}
