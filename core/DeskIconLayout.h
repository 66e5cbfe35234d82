// Where the desktop icon's animation and its tip go over the launcher's own desktop shortcut, and
// the tip's button. Pure logic (no Windows headers): the item rectangle and the caption width come
// from the shell's icon list, which is outside input, so no value may crash or overflow here.
#pragma once

#include <cstdint>

#include "core/Geometry.h"

// The caption of the launcher's shortcut as the desktop shows it (the name without ".lnk").
extern const wchar_t kDeskShortcutCaption[];

// Measures of the desktop icons' caption font, in pixels.
struct TIconCaptionMetrics {
  int32_t CharWidth = 12;   // also taken when the system cannot tell
  int32_t CharHeight = 12;
};

// From the icon-title font's width and height (LOGFONT lfWidth, lfHeight, either sign): their
// absolute values; when exactly one of them is 0 it takes the other's value.
TIconCaptionMetrics CaptionMetricsFromFont(int32_t fontWidth, int32_t fontHeight);

// The animation's square in screen pixels: a side of at most 48, 0 when the item leaves no room.
struct TDeskIconPlacement {
  int32_t X = 0;
  int32_t Y = 0;
  int32_t Size = 0;
  bool operator==(const TDeskIconPlacement& o) const {
    return X == o.X && Y == o.Y && Size == o.Size;
  }
};

// item: the shortcut's whole item rectangle (icon and label) in screen pixels; captionWidth: the
// width of its caption in the list's font (0: unknown, taken as 7 characters). The caption takes
// (captionWidth div item width + 1) lines of (CharHeight + 6) pixels at the bottom of the item;
// the square is centred across the item and in the part above the caption.
TDeskIconPlacement PlaceDeskIcon(const TRect& item, int32_t captionWidth,
                                 const TIconCaptionMetrics& metrics);

// The tip's top-left corner: its pointer overlaps the item's right edge by 20 pixels, level with
// the item's top.
TPoint DeskTipPosition(const TRect& item);

// The drawn button of the tip picture: x 108 to 168, y 36 to 57, all four edges included
// (tip client coordinates).
bool InDeskTipButton(int32_t x, int32_t y);
