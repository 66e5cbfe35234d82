/*
 * Builds a tooltip window around a single tracking tool and shows or hides it on request.
 * CreateTip always starts from a clean state and registers the tool; Activate then places the tip,
 * gives it its font on first showing and switches tracking. Both pass the same stored tool record,
 * whose text pointer leads into text_, so a new text means building the window again.
 */
#include "ui/stdUItooltip.h"

#include "platform/Application.h"
#include "ui/stdUIFont.h"

namespace {
// An empty string is blank too, as the search then finds nothing.
bool IsBlank(const std::wstring& s) {
  return s.find_first_not_of(L" \t\r\n\v\f") == std::wstring::npos;
}
// Below and to the right of the cursor, clear of the arrow.
constexpr int kTipOffsetX = 2;
constexpr int kTipOffsetY = 20;
}  // namespace

TstdUItooltip::~TstdUItooltip() { DestroyTip(); }

void TstdUItooltip::DestroyTip() {
  if (tipWindow_) DestroyWindow(tipWindow_);
  tipWindow_ = nullptr;
  active_ = false;
  font_.reset();  // after the window that used it
}

// Runs once per window, since DestroyTip drops the font. If the metrics or the font cannot be had,
// the control keeps its own font and the next Activate tries again.
void TstdUItooltip::ApplyFont() {
  if (font_ || !tipWindow_) return;
  NONCLIENTMETRICSW metrics = {};
  metrics.cbSize = sizeof(metrics);
  if (!SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0)) return;
  font_.reset(CreateResolvedGdiFont(metrics.lfStatusFont));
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
  // TTF_IDISHWND makes uId a window handle. The control recognises the tool by hwnd and uId, so
  // both must stay as they are for Activate to reach it.
  toolInfo_.uId = reinterpret_cast<UINT_PTR>(Owner);
  if (Owner) GetClientRect(Owner, &toolInfo_.rect);
  toolInfo_.lpszText = &text_[0];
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
    ApplyFont();
    // The position is sent before tracking starts, so the tip does not appear at its previous
    // place first. A cursor at (100, 200) puts it at (102, 220).
    POINT p{};
    if (GetCursorPos(&p))
      SendMessageW(tipWindow_, TTM_TRACKPOSITION, 0,
                   MAKELPARAM(p.x + kTipOffsetX, p.y + kTipOffsetY));
  }
  SendMessageW(tipWindow_, TTM_TRACKACTIVATE, Value ? TRUE : FALSE,
               reinterpret_cast<LPARAM>(&toolInfo_));
}

bool CreateElementTip(TstdUItooltip& tip, const std::wstring& text) {
  // A COLORREF is laid out as 0x00BBGGRR, so 0xEEFFFF is full red and green with slightly less
  // blue: pale yellow.
  return tip.CreateTip(nullptr, text, false, 0xEEFFFF, 0x000000, 300, 500, 0, false);
}
