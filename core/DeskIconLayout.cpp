#include "core/DeskIconLayout.h"

#include <algorithm>
#include <cstdlib>

const wchar_t kDeskShortcutCaption[] = L"KelmoOrvane登陆器";

namespace {

const int64_t kFrameSize = 48;

int32_t Clamp32(int64_t value) {
  return static_cast<int32_t>(std::min<int64_t>(std::max<int64_t>(value, INT32_MIN), INT32_MAX));
}

}  // namespace

TIconCaptionMetrics CaptionMetricsFromFont(int32_t fontWidth, int32_t fontHeight) {
  TIconCaptionMetrics m;
  m.CharWidth = Clamp32(std::llabs(static_cast<int64_t>(fontWidth)));
  m.CharHeight = Clamp32(std::llabs(static_cast<int64_t>(fontHeight)));
  if (m.CharWidth == 0) m.CharWidth = m.CharHeight;
  if (m.CharHeight == 0) m.CharHeight = m.CharWidth;
  return m;
}

TDeskIconPlacement PlaceDeskIcon(const TRect& item, int32_t captionWidth,
                                 const TIconCaptionMetrics& metrics) {
  // 64-bit throughout: the list may report anything.
  const int64_t width = static_cast<int64_t>(item.Right) - item.Left;
  const int64_t height = static_cast<int64_t>(item.Bottom) - item.Top;
  const int64_t caption = captionWidth != 0 ? captionWidth : 7 * static_cast<int64_t>(metrics.CharWidth);
  // An item of no width cannot wrap its caption: one line (and no division by zero).
  // Beyond 2^31 lines (at least 6 pixels each) no item has room left: the cap changes no result
  // and keeps the product inside 64 bits.
  const int64_t kMaxLines = int64_t(1) << 31;
  const int64_t lines =
      std::min(std::max(width != 0 ? caption / width + 1 : 1, -kMaxLines), kMaxLines);
  const int64_t lineHeight = std::max<int64_t>(metrics.CharHeight, 0) + 6;
  const int64_t captionHeight = lines * lineHeight;
  const int64_t area = height - captionHeight;
  const int64_t size = std::max<int64_t>(0, std::min(area, kFrameSize));
  // Integer division truncates towards zero, as the placement rounds.
  TDeskIconPlacement p;
  p.Size = static_cast<int32_t>(size);
  p.X = Clamp32(item.Left + (width - size) / 2);
  p.Y = Clamp32(item.Top + (area - size) / 2);
  return p;
}

TPoint DeskTipPosition(const TRect& item) {
  return TPoint{Clamp32(static_cast<int64_t>(item.Right) - 20), item.Top};
}

bool InDeskTipButton(int32_t x, int32_t y) { return x >= 108 && x <= 168 && y >= 36 && y <= 57; }
