/*
 * Draws a button from a strip of looks with a caption on top, and runs its hover, press, fade and
 * tip. A mouse move starts the hover and the timer; later ticks of that timer advance the fade,
 * show or hide the tip and notice that the cursor has gone. State and the fade steps live in
 * params_, where the Button helper functions change them and say whether to refresh. RectRedraw
 * then picks the looks from the same fields. Font objects are built when a caption is first drawn.
 */
#include "ui/stdUIbutton.h"

#include "platform/MessageTime.h"
#include "ui/stdUIElementLogic.h"
#include "ui/stdUIFont.h"

#include <algorithm>

TstdUIbutton::TstdUIbutton(IstdUIContainer* container)
    : TstdUIContainerElement(container),
      leaveTimer_(container ? container->GetOwnerForm() : nullptr),
      fadeAttributes_(std::make_unique<Gdiplus::ImageAttributes>()) {
  leaveTimer_.SetInterval(static_cast<UINT>(params_.Interval));
  leaveTimer_.OnTimer = [this] { LeaveTimerTick(); };
  params_.FontName = IconTitleFaceName();
}

TstdUIbutton::~TstdUIbutton() = default;

void TstdUIbutton::SetParams(const TstdUIbuttonParams& params) {
  params_ = params;
  // A negative interval would turn into a huge unsigned one (-1 becomes 4294967295), so it is
  // raised to 0.
  leaveTimer_.SetInterval(static_cast<UINT>(std::max(params_.Interval, 0)));
}

void TstdUIbutton::SetTipText(const std::wstring& text) {
  params_.TipText = text;
  // ShowTip has to be set before the text: while it is off this call creates no tip, and
  // LeaveTimerTick shows nothing while tip_ is null.
  if (!params_.ShowTip) return;
  if (!tip_) tip_ = std::make_unique<TstdUItooltip>();
  CreateElementTip(*tip_, text);
}

void TstdUIbutton::SetInterval(int32_t ms) {
  params_.Interval = ms;
  leaveTimer_.SetInterval(static_cast<UINT>(std::max(ms, 0)));
}

void TstdUIbutton::SetLeaveCacheNum(int32_t v) {
  params_.LeaveCacheNum = v;
  // The step follows the count so that it cannot stay above a smaller one: at step 7 of 10, a new
  // count of 4 gives step 4.
  params_.LeaveStep = v;
}

void TstdUIbutton::SetEnterCacheNum(int32_t v) {
  params_.EnterCacheNum = v;
  params_.EnterStep = v;
}

void TstdUIbutton::SetCaption(const std::wstring& caption) { params_.Caption = caption; }

// The font objects are rebuilt when the caption is next drawn.
void TstdUIbutton::FontChanged() {
  // DrawCaption looks at FontFamily alone to decide on a rebuild, so this reset is the one that
  // triggers it.
  params_.FontFamily.reset();
  params_.CaptionFont.reset();
}

void TstdUIbutton::SetFontName(const std::wstring& name) {
  params_.FontName = name;
  FontChanged();
}
void TstdUIbutton::SetFontSize(double size) {
  params_.FontSize = size;
  FontChanged();
}
void TstdUIbutton::SetFontStyle(int32_t style) {
  params_.FontStyle = style;
  FontChanged();
}
void TstdUIbutton::SetFontColor(Gdiplus::ARGB color) {
  params_.FontColor = color;
  // The colour does not affect the font, but BuildFont is where the brushes are made.
  FontChanged();
}

void TstdUIbutton::BuildFont() {
  TstdUIFontObjects font = BuildCaptionFont(params_.FontName, params_.FontSize, params_.FontStyle);
  params_.FontFamily = std::move(font.FontFamily);
  params_.CaptionFont = std::move(font.CaptionFont);
  params_.FontBrush = MakeSolidBrush(params_.FontColor);
  params_.DisabledFontBrush = MakeSolidBrush(params_.DisabledFontColor);
}

// ---- Painting ------------------------------------------------------------------------------------

void TstdUIbutton::Redraw() { RectRedraw(GetRect()); }

void TstdUIbutton::DrawLook(Gdiplus::Graphics* g, int32_t look, const TRect& clip, float alpha,
                            bool fade) {
  Gdiplus::Image* image = params_.Image.get();
  const int32_t W = static_cast<int32_t>(image->GetWidth());
  const int32_t H = static_cast<int32_t>(image->GetHeight());
  const int32_t picNum = AtLeastOne(params_.PicNum);
  // A strip with fewer looks than asked for (a disabled look of a 2-look strip) shows its last.
  look = std::min(std::max(look, 0), picNum - 1);
  const TRect s = StripLook(look, W, H, picNum);
  const TSizeRect src{s.Left, s.Top, s.Width(), s.Height()};
  const TSizeRect dst{params_.Left, params_.Top, params_.Width, params_.height};
  Gdiplus::ImageAttributes* attrs = nullptr;
  if (fade) {
    // An invisible layer changes no pixel.
    if (alpha <= 0.0f) return;
    // The fourth diagonal entry scales the source alpha: at alpha 0.25 a pixel of alpha 200 is
    // drawn with 50.
    Gdiplus::ColorMatrix m = {{{1, 0, 0, 0, 0},
                               {0, 1, 0, 0, 0},
                               {0, 0, 1, 0, 0},
                               {0, 0, 0, alpha, 0},
                               {0, 0, 0, 0, 1}}};
    // If the matrix is refused, attrs stays null and the look is drawn without the fade.
    if (fadeAttributes_->SetColorMatrix(&m, Gdiplus::ColorMatrixFlagsDefault,
                                        Gdiplus::ColorAdjustTypeBitmap) == Gdiplus::Ok)
      attrs = fadeAttributes_.get();
  }
  DrawPieceClipped(g, image, src, dst, clip, attrs);
}

void TstdUIbutton::DrawCaption(Gdiplus::Graphics* g, const TRect& clip) {
  if (params_.Caption.empty()) return;
  if (!params_.FontFamily) BuildFont();
  Gdiplus::Font* font = params_.CaptionFont.get();
  Gdiplus::SolidBrush* brush =
      params_.Enabled ? params_.FontBrush.get() : params_.DisabledFontBrush.get();
  if (!font || !brush) return;
  Gdiplus::StringFormat format(0, LANG_NEUTRAL);
  const Gdiplus::RectF layout(0, 0, static_cast<float>(params_.Width),
                              static_cast<float>(params_.height));
  Gdiplus::RectF box;
  if (g->MeasureString(params_.Caption.c_str(), -1, font, layout, &format, &box) != Gdiplus::Ok)
    return;
  params_.CaptionBox = box;
  // Centred, then rounded to whole pixels: Left 10, Width 100 and a text 45.4 wide give 37.3, so
  // 37.
  const float x = static_cast<float>(RoundHalfUp(params_.Left + (params_.Width - box.Width) / 2));
  const float y = static_cast<float>(RoundHalfUp(params_.Top + (params_.height - box.Height) / 2));
  // Only inside the repainted rectangle: drawing the text again over pixels that were not
  // repainted would thicken its anti-aliased edges there.
  ScopedClip scoped(g, clip);
  g->SetTextRenderingHint(params_.TextRenderingHint);
  g->DrawString(params_.Caption.c_str(), -1, font, Gdiplus::RectF(x, y, box.Width, box.Height),
                &format, brush);
}

void TstdUIbutton::RectRedraw(const TRect& destRect) {
  Gdiplus::Graphics* g = Graphics();
  // Without an image nothing is drawn, not even the caption.
  if (!params_.Visible || !g || !params_.Image) return;
  const TRect clip = RectIntersection(GetRect(), destRect);
  if (!RectNotEmpty(clip)) return;
  const TButtonLooks looks = ButtonLooks(params_.State, params_.Enabled, params_.PicNum);
  if (ButtonFades(params_.State, params_.Enabled, params_.UseCache)) {
    const TFadeAlphas a = ButtonFadeAlphas(params_.State, params_.EnterStep, params_.EnterCacheNum,
                                           params_.LeaveStep, params_.LeaveCacheNum);
    // Other goes beneath Current, each with its own alpha; the caption follows over both.
    DrawLook(g, looks.Other, clip, a.Other, true);
    DrawLook(g, looks.Current, clip, a.Current, true);
  } else {
    DrawLook(g, looks.Current, clip, 1.0f, false);
  }
  DrawCaption(g, clip);
}

void TstdUIbutton::Move(int32_t aLeft, int32_t aTop, int32_t aWidth, int32_t aHeight,
                        bool bRefresh) {
  const TRect old = GetRect();
  // -1 means keep the old value, so a button cannot be moved to coordinate -1 through this call.
  if (aLeft != -1) params_.Left = aLeft;
  if (aTop != -1) params_.Top = aTop;
  if (aWidth != -1) params_.Width = aWidth;
  if (aHeight != -1) params_.height = aHeight;
  // The old place is included so that the area the button leaves is repainted too: moving a 50
  // wide button from 10 to 40 refreshes 10 to 90.
  if (bRefresh) RectRefresh(RectUnion(old, GetRect()));
}

// ---- Mouse and timer -------------------------------------------------------------------------------

void TstdUIbutton::EventMouseMsg(TWMMouse& pMouse) {
  if (!container_ || pMouse.Msg < WM_MOUSEFIRST || pMouse.Msg > WM_MBUTTONDBLCLK) return;
  TButtonFadeRefs fade{params_.State,         params_.EnterStep,     params_.LeaveStep,
                       params_.EnterCacheNum, params_.LeaveCacheNum, params_.UseCache};
  // A disabled button still tracks hover and presses; its enter and move events are held back.
  const bool report = params_.Enabled;
  switch (pMouse.Msg) {
    case WM_MOUSEMOVE: {
      if (ButtonHoverStart(fade)) {
        Refresh();
        enterTime_ = CurrentMessageTime();
        if (report && container_->GetOnMouseEnter())
          container_->GetOnMouseEnter()(this, params_.Name);
      }
      // Switched on at each move, because no leave message is handled here; the timer's polling is
      // what ends the hover.
      leaveTimer_.SetEnabled(true);
      if (report && container_->GetOnMouseMove()) {
        TPoint p = ElementPoint(container_, pMouse, params_.Left, params_.Top);
        container_->GetOnMouseMove()(this, params_.Name, ShiftOfMouse(pMouse), p.X, p.Y);
      }
      return;
    }
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
      if (ButtonPress(fade)) Refresh();
      break;
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
    case WM_MBUTTONUP:
      if (ButtonRelease(fade)) Refresh();
      break;
  }
  // Double-click messages arrive here without a change of look, and moves have already returned.
  ReportElementButton(container_, this, pMouse, params_.Left, params_.Top, downTime_, report);
}

void TstdUIbutton::LeaveTimerTick() {
  TButtonFadeRefs fade{params_.State,         params_.EnterStep,     params_.LeaveStep,
                       params_.EnterCacheNum, params_.LeaveCacheNum, params_.UseCache};
  if (IsMouseOver()) {
    // The span must exceed TipDelay: with a delay of 500, a span of 500 shows nothing and 501
    // does.
    if (params_.ShowTip && tip_ && !params_.TipText.empty() &&
        MessageTimeSpan(CurrentMessageTime(), enterTime_) >
            static_cast<uint32_t>(params_.TipDelay) &&
        !tip_->IsShowing())
      tip_->Activate(true);
    if (ButtonTickOver(fade).Refresh) Refresh();
    return;
  }
  const TButtonTick t = ButtonTickAway(fade);
  if (t.StopTimer) leaveTimer_.SetEnabled(false);
  if (params_.ShowTip && tip_ && tip_->IsShowing()) tip_->Activate(false);
  if (t.Left && params_.Enabled && container_ && container_->GetOnMouseLeave())
    container_->GetOnMouseLeave()(this, params_.Name);
  // Comes after the leave handler, so that changes it makes to the button are part of this
  // repaint.
  if (t.Refresh) Refresh();
}
