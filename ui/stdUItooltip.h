// TstdUItooltip: one Windows tooltip control with one tool, switched on and off by its owner.
//
// The skinned elements are not windows, so the control's own hover tracking cannot serve them.
// The element decides when its tip shows (its 50 ms timer) and calls Activate; this object only
// builds the control, sets its text and colours, and shows the tip near the cursor (a tracking
// tool placed at the cursor when activated). The text is written in the system's status font, in
// the face the font resolver gives for it (chosen when the tip first shows: hidden windows make no
// font).
//
// Display scaling: the tip is drawn for the DPI of the window it shows for (SetDpi; by default the
// DPI of the monitor under the cursor when it shows): the font in that DPI's size, the offset from
// the cursor and the padding around the text scaled from their 96-DPI values.
//
// Owned by the element that made it; the tip window goes with it.
#pragma once

#include <windows.h>
#include <commctrl.h>

#include "platform/ScopedWin.h"

#include <string>

class TstdUItooltip {
 public:
  TstdUItooltip() = default;
  ~TstdUItooltip();
  TstdUItooltip(const TstdUItooltip&) = delete;
  TstdUItooltip& operator=(const TstdUItooltip&) = delete;

  // (Re)builds the tip window with one tool showing Text. A blank text (white space only) or a
  // control that cannot be made leaves no window and returns false. Colours are COLORREFs;
  // MaxWidth in pixels, delays in ms (AutoPopDelay 0: not set).
  bool CreateTip(HWND Owner, const std::wstring& Text, bool Balloon, COLORREF BkColor,
                 COLORREF TextColor, int MaxWidth, int InitialDelay, int AutoPopDelay,
                 bool Centered);
  // The tip window exists and is visible.
  bool IsShowing() const;
  // Shows (at the cursor) or hides the tip; nothing without a window.
  void Activate(bool Value);
  // The DPI the tip is drawn at from its next showing on; 0: the DPI of the monitor the cursor is
  // on when it shows.
  void SetDpi(uint32_t dpi) { dpi_ = dpi; }

  HWND TipWindow() const { return tipWindow_; }
  HWND OwnerWindow() const { return ownerWindow_; }
  const std::wstring& Text() const { return text_; }
  bool Active() const { return active_; }

 private:
  void DestroyTip();
  void ApplyFont(uint32_t dpi);

  HWND tipWindow_ = nullptr;   // owned
  HWND ownerWindow_ = nullptr; // not owned
  std::wstring text_;          // the tool's text pointer points here while the window lives
  TOOLINFOW toolInfo_ = {};
  bool active_ = false;
  ScopedGdiObj<HFONT> font_;   // the tip window's font, made when it first shows
  uint32_t fontDpi_ = 0;       // the DPI font_ and the margins were made for
  uint32_t dpi_ = 0;           // SetDpi
  int maxWidth_ = 0;           // CreateTip's MaxWidth (96-DPI pixels)
};

// The settings every element passes: no owner, not a balloon, pale yellow on black, 300 px wide
// (at 96 DPI), 500 ms initial delay, no auto-pop, not centred. dpi: the DPI of the element's window
// (SetDpi); 0: the monitor's under the cursor.
bool CreateElementTip(TstdUItooltip& tip, const std::wstring& text, uint32_t dpi = 0);
