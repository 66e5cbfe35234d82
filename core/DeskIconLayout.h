// Where the desktop icon's animation and its tip go over the launcher's own desktop shortcut, and
// the tip's button. Pure logic (no Windows headers): the item rectangle and the caption width come
// from the shell's icon list, which is outside input, so no value may crash or overflow here.
//
// The shell reports its items in the physical pixels of the desktop's monitor, and so do the
// caption font measures read for that monitor's DPI: those values are taken as they are. Only this
// file's own lengths (the 48-pixel frame, the 6 pixels of line spacing, the tip's offset and
// button) are 96-DPI units and go through DpiScale for `dpi`, the DPI of the monitor the shortcut
// lies on. At 96 every result is what it was before display scaling.
#pragma once

#include <cstdint>

#include "core/Dpi.h"
#include "core/Geometry.h"

// The caption of the launcher's shortcut as the desktop shows it (the name without ".lnk").
extern const wchar_t kDeskShortcutCaption[];

// Measures of the desktop icons' caption font, in pixels.
struct TIconCaptionMetrics {
  int32_t CharWidth = 12;   // also taken when the system cannot tell (at 96 DPI)
  int32_t CharHeight = 12;
};

// What is taken when the system cannot tell the measures for `dpi`: 12 and 12 at 96 DPI, scaled.
TIconCaptionMetrics DefaultCaptionMetrics(uint32_t dpi);

// From the icon-title font's width and height (LOGFONT lfWidth, lfHeight, either sign): their
// absolute values; when exactly one of them is 0 it takes the other's value.
// fontDpi: the DPI the font's measures were given for; dpi: the DPI they are wanted at (the
// magnitudes are scaled, so -11 at 96 DPI is 17 at 144, as 11 is).
TIconCaptionMetrics CaptionMetricsFromFont(int32_t fontWidth, int32_t fontHeight,
                                           uint32_t fontDpi = kDefaultDpi,
                                           uint32_t dpi = kDefaultDpi);

// The animation's square in screen pixels: a side of at most the frame size (48 at 96 DPI,
// DeskIconFrameSize), 0 when the item leaves no room.
struct TDeskIconPlacement {
  int32_t X = 0;
  int32_t Y = 0;
  int32_t Size = 0;
  bool operator==(const TDeskIconPlacement& o) const {
    return X == o.X && Y == o.Y && Size == o.Size;
  }
};

// The side of an animation frame at `dpi`: 48 at 96 DPI.
int32_t DeskIconFrameSize(uint32_t dpi);

// item: the shortcut's whole item rectangle (icon and label) in screen pixels; captionWidth: the
// width of its caption in the list's font (0: unknown, taken as 7 characters). The caption takes
// (captionWidth div item width + 1) lines of (CharHeight + 6 at 96 DPI) pixels at the bottom of
// the item; the square is centred across the item and in the part above the caption.
TDeskIconPlacement PlaceDeskIcon(const TRect& item, int32_t captionWidth,
                                 const TIconCaptionMetrics& metrics, uint32_t dpi = kDefaultDpi);

// The tip's top-left corner: its pointer overlaps the item's right edge by 20 pixels (at 96 DPI),
// level with the item's top.
TPoint DeskTipPosition(const TRect& item, uint32_t dpi = kDefaultDpi);

// The drawn button of the tip picture: x 108 to 168, y 36 to 57 at 96 DPI, all four edges
// included (tip client coordinates); at another DPI the picture's button scaled edge by edge as
// the skin draws it (x 162 to 253, y 54 to 86 at 144).
bool InDeskTipButton(int32_t x, int32_t y, uint32_t dpi = kDefaultDpi);
