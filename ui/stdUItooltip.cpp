#include "ui/stdUItooltip.h"

#include "core/Dpi.h"
#include "platform/Application.h"
#include "platform/Dpi.h"
#include "ui/stdUIFont.h"

namespace {
bool IsBlank(const std::wstring& s) {
  return s.find_first_not_of(L" \t\r\n\v\f") == std::wstring::npos;
}
// Below and to the right of the cursor, clear of the arrow (96-DPI pixels).
constexpr int kTipOffsetX = 2;
constexpr int kTipOffsetY = 20;
// The control's own space between its border and the text, in pixels at any DPI.
constexpr int kControlTextMargin = 2;
}  // namespace

TstdUItooltip::~TstdUItooltip() { DestroyTip(); }

void TstdUItooltip::DestroyTip() {
  if (tipWindow_) DestroyWindow(tipWindow_);
  tipWindow_ = nullptr;
  active_ = false;
  font_.reset();  // after the window that used it
  fontDpi_ = 0;
}

void TstdUItooltip::ApplyFont(uint32_t dpi) {
  if ((font_ && fontDpi_ == dpi) || !tipWindow_) return;
  // At 96 DPI a new window keeps the control's own settings, as CreateTip made them.
  if (dpi != kDefaultDpi || fontDpi_ != 0) {
    // The control pads its text by a few pixels of its own at every DPI: the rest of the padding
    // makes up the difference, so the space around the text grows with the font.
    const int extra = DpiScale(kControlTextMargin, dpi) - kControlTextMargin;
    RECT margin = {extra, extra, extra, extra};
    SendMessageW(tipWindow_, TTM_SETMARGIN, 0, reinterpret_cast<LPARAM>(&margin));
    SendMessageW(tipWindow_, TTM_SETMAXTIPWIDTH, 0, DpiScale(maxWidth_, dpi));
  }
  fontDpi_ = dpi;
  LOGFONTW lf = {};
  if (!SystemLogFontForDpi(TSystemFont::Status, dpi, lf)) return;
  // Nothing draws between the two calls: the window never paints with the font let go here.
  font_.reset(CreateResolvedGdiFont(lf));
  if (font_) SendMessageW(tipWindow_, WM_SETFONT, reinterpret_cast<WPARAM>(font_.get()), FALSE);
}

bool TstdUItooltip::CreateTip(HWND Owner, const std::wstring& Text, bool Balloon,
                              COLORREF BkColor, COLORREF TextColor, int MaxWidth,
                              int InitialDelay, int AutoPopDelay, bool Centered) {
  DestroyTip();
  text_ = Text;
  if (IsBlank(text_)) return false;
  DWORD style = TTS_ALWAYSTIP | TTS_NOPREFIX | (Balloon ? TTS_BALLOON : 0);
  Application.LoadCommonControls();  // the tooltip class
  tipWindow_ = CreateWindowExW(0, TOOLTIPS_CLASSW, nullptr, style, CW_USEDEFAULT, CW_USEDEFAULT,
                               CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr,
                               GetModuleHandleW(nullptr), nullptr);
  if (!tipWindow_) return false;
  ownerWindow_ = Owner;
  toolInfo_ = {};
  // The size every common-controls version accepts.
  toolInfo_.cbSize = TTTOOLINFOW_V2_SIZE;
  // A tracking tool: the element decides when it shows, and we place it at the cursor.
  toolInfo_.uFlags = TTF_IDISHWND | TTF_SUBCLASS | TTF_TRACK | TTF_ABSOLUTE |
                     (Centered ? TTF_CENTERTIP : 0);
  toolInfo_.hwnd = Owner;
  toolInfo_.uId = reinterpret_cast<UINT_PTR>(Owner);
  if (Owner) GetClientRect(Owner, &toolInfo_.rect);
  toolInfo_.lpszText = &text_[0];
  maxWidth_ = MaxWidth;
  SendMessageW(tipWindow_, TTM_SETMAXTIPWIDTH, 0, MaxWidth);
  SendMessageW(tipWindow_, TTM_SETDELAYTIME, TTDT_INITIAL, InitialDelay);
  if (AutoPopDelay != 0) SendMessageW(tipWindow_, TTM_SETDELAYTIME, TTDT_AUTOPOP, AutoPopDelay);
  SendMessageW(tipWindow_, TTM_SETTIPTEXTCOLOR, TextColor, 0);
  SendMessageW(tipWindow_, TTM_SETTIPBKCOLOR, BkColor, 0);
  SendMessageW(tipWindow_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&toolInfo_));
  return true;
}

// IsWindow guards against a handle whose window was destroyed from elsewhere.
bool TstdUItooltip::IsShowing() const {
  return tipWindow_ && IsWindow(tipWindow_) && IsWindowVisible(tipWindow_);
}

void TstdUItooltip::Activate(bool Value) {
  active_ = Value;
  if (!tipWindow_) return;
  if (Value) {
    POINT p{};
    const bool atCursor = GetCursorPos(&p) != FALSE;
    // Without a cursor position: the primary monitor's.
    const uint32_t dpi = dpi_ ? dpi_ : MonitorDpi(MonitorFromPoint(p, MONITOR_DEFAULTTOPRIMARY));
    ApplyFont(dpi);
    if (atCursor)
      SendMessageW(tipWindow_, TTM_TRACKPOSITION, 0,
                   MAKELPARAM(p.x + DpiScale(kTipOffsetX, dpi), p.y + DpiScale(kTipOffsetY, dpi)));
  }
  SendMessageW(tipWindow_, TTM_TRACKACTIVATE, Value ? TRUE : FALSE,
               reinterpret_cast<LPARAM>(&toolInfo_));
}

bool CreateElementTip(TstdUItooltip& tip, const std::wstring& text, uint32_t dpi) {
  tip.SetDpi(dpi);
  return tip.CreateTip(nullptr, text, false, 0xEEFFFF, 0x000000, 300, 500, 0, false);
}
