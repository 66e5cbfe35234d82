/*
 * Turns a caption into a bitmap and copies that bitmap on repaint. Setters write the record and
 * either render at once or leave the work for later, with renderPending_ marking a caption that
 * the bitmap does not show yet. RenderCaption does the work: it measures on a scratch surface,
 * sizes the label, then draws into a new bitmap. Getters and draws call RenderPending first, so
 * reading a size can itself render and resize the label. Code that must not trigger this reads
 * params_ or the base class directly.
 */
#include "ui/stdUILabel.h"

#include "ui/stdUIElementLogic.h"
#include "ui/stdUIFont.h"

TstdUIlabel::TstdUIlabel(IstdUIContainer* container) : TstdUIContainerElement(container) {
  params_.FontName = IconTitleFaceName();
}

TstdUIlabel::~TstdUIlabel() = default;

// Any of the three objects can come back null. RenderCaption then draws nothing and calls this
// again at the next rendering.
void TstdUIlabel::BuildFont() {
  TstdUIFontObjects font = BuildCaptionFont(params_.FontName, params_.FontSize, params_.FontStyle);
  params_.FontFamily = std::move(font.FontFamily);
  params_.CaptionFont = std::move(font.CaptionFont);
  params_.FontBrush = MakeSolidBrush(params_.FontColor);
}

// IsWindowVisible also looks at the parent windows, so a label in a hidden parent counts as
// hidden, as does one without a host handle.
bool TstdUIlabel::HostVisible() const {
  return params_.HostHandle && IsWindowVisible(params_.HostHandle);
}

void TstdUIlabel::SetCaption(const std::wstring& caption) {
  if (!HostVisible()) {
    // Nothing shows it yet: rendered when it is first measured or drawn.
    params_.Caption = caption;
    // Several captions set while hidden cost one rendering, that of the last.
    renderPending_ = true;
    return;
  }
  // Must precede the new caption: GetRect may first render an earlier one still waiting, which
  // gives the bounds that caption takes up.
  const TRect old = GetRect();
  params_.Caption = caption;
  RenderCaption();
  RectRefresh(RectUnion(old, GetRect()));
}

// Dropping the objects makes RenderCaption build them from the new fields. On a label already
// rendered each font setter renders anew, so changing name, size, style and colour renders four
// times; set before the first caption they render nothing.
void TstdUIlabel::FontChanged() {
  params_.FontFamily.reset();
  params_.CaptionFont.reset();
  params_.FontBrush.reset();
  if (params_.Image && !renderPending_) RenderCaption();
}

void TstdUIlabel::SetFontName(const std::wstring& name) {
  params_.FontName = name;
  FontChanged();
}
void TstdUIlabel::SetFontSize(double size) {
  params_.FontSize = size;
  FontChanged();
}
void TstdUIlabel::SetFontStyle(int32_t style) {
  params_.FontStyle = style;
  FontChanged();
}
void TstdUIlabel::SetFontColor(Gdiplus::ARGB color) {
  params_.FontColor = color;
  FontChanged();
}
void TstdUIlabel::SetTextRenderingHint(Gdiplus::TextRenderingHint hint) {
  params_.TextRenderingHint = hint;
  // The hint is not part of the font or brush, so these are kept and only the bitmap is made
  // again.
  if (params_.Image && !renderPending_) RenderCaption();
}

void TstdUIlabel::RenderPending() const {
  if (!renderPending_) return;
  auto* self = const_cast<TstdUIlabel*>(this);
  // Cleared before rendering, so a getter reached during it would not start a second one.
  self->renderPending_ = false;
  self->RenderCaption();
}

int32_t TstdUIlabel::Width() const {
  RenderPending();
  return params_.Width;
}
int32_t TstdUIlabel::Height() const {
  RenderPending();
  return params_.height;
}
TRect TstdUIlabel::GetRect() const {
  RenderPending();
  return TstdUIContainerElement::GetRect();
}
std::shared_ptr<Gdiplus::Image> TstdUIlabel::Image() const {
  RenderPending();
  return params_.Image;
}
// The reference is to the live record. A caption set later on a hidden window shows in Caption
// through it, while Image and the size stay old until a getter or a draw renders.
const TstdUILabelParams& TstdUIlabel::Params() const {
  RenderPending();
  return params_;
}

void TstdUIlabel::RenderCaption() {
  // An empty caption keeps the previous bitmap and size.
  renderPending_ = false;
  if (params_.Caption.empty()) return;
  if (!params_.CaptionFont || !params_.FontBrush) BuildFont();
  // Returning here, or at a failed measurement below, leaves the previous picture and size. The
  // pending mark is already cleared, so the next draw does not try again; a new caption or font
  // does.
  if (!params_.CaptionFont || !params_.FontBrush) return;
  // GDI+ measures only through a Graphics, and the label's own bitmap cannot be made before its
  // size is known. One pixel is enough, since nothing is drawn on it.
  TstdUISurface measure = MakeSurface(1, 1);
  if (!measure.Graphics) return;
  measure.Graphics->SetTextRenderingHint(params_.TextRenderingHint);
  const TRect attach = container_ ? container_->AttachRect() : TRect();
  const TBoxSize box = LabelMeasureBox(attach, params_.MaxWidth, params_.MaxHeight);
  // Measuring and drawing share this format, the font and the rendering hint. If one of them
  // differed, the text could wrap or end differently from the box measured for it.
  Gdiplus::StringFormat format(0, LANG_NEUTRAL);
  Gdiplus::RectF measured;
  if (measure.Graphics->MeasureString(params_.Caption.c_str(), -1, params_.CaptionFont.get(),
                                      Gdiplus::RectF(static_cast<float>(attach.Left),
                                                     static_cast<float>(attach.Top), box.Width,
                                                     box.Height),
                                      &format, &measured) != Gdiplus::Ok)
    return;
  params_.CaptionBox = measured;
  const TIntSize size = LabelSizeForCaption(measured.Width, measured.Height);
  params_.Width = size.Width;
  params_.height = size.Height;
  TstdUISurface text = MakeSurface(size.Width, size.Height);
  // Stored even when no surface could be made: the label then has its new size but a null Image,
  // which the draws skip.
  params_.Image = text.Image;
  params_.ImageGraphics = text.Graphics;
  if (!text.Graphics) return;
  text.Graphics->Clear(Gdiplus::Color(0, 0, 0, 0));
  text.Graphics->SetTextRenderingHint(params_.TextRenderingHint);
  // The text starts at the bitmap's own origin; Left and Top come in only when the bitmap is
  // copied. The length -1 means up to the first null character.
  text.Graphics->DrawString(
      params_.Caption.c_str(), -1, params_.CaptionFont.get(),
      Gdiplus::RectF(0, 0, static_cast<float>(size.Width), static_cast<float>(size.Height)),
      &format, params_.FontBrush.get());
}

void TstdUIlabel::Redraw() {
  // Must come before the Image test, because a first caption still waiting has no Image and would
  // be skipped.
  RenderPending();
  Gdiplus::Graphics* g = Graphics();
  if (!params_.Visible || !g || !params_.Image) return;
  // Copies 1:1 after a rendering. A size given to Move stretches the bitmap until the next
  // rendering sets the size again.
  g->DrawImage(params_.Image.get(),
               Gdiplus::Rect(params_.Left, params_.Top, params_.Width, params_.height), 0, 0,
               static_cast<int>(params_.Image->GetWidth()),
               static_cast<int>(params_.Image->GetHeight()), Gdiplus::UnitPixel);
}

void TstdUIlabel::RectRedraw(const TRect& destRect) {
  RenderPending();
  Gdiplus::Graphics* g = Graphics();
  if (!params_.Visible || !g || !params_.Image) return;
  const TRect clip = RectIntersection(GetRect(), destRect);
  if (!RectNotEmpty(clip) || params_.Width <= 0 || params_.height <= 0) return;
  Gdiplus::Image* image = params_.Image.get();
  const TSizeRect src{0, 0, static_cast<int32_t>(image->GetWidth()),
                      static_cast<int32_t>(image->GetHeight())};
  DrawPieceClipped(g, image, src, {params_.Left, params_.Top, params_.Width, params_.height},
                   clip);
}

void TstdUIlabel::EventMouseMsg(TWMMouse& pMouse) {
  // The range holds moves and the left, right and middle buttons. The wheel and the extra buttons
  // have higher message numbers and are dropped.
  if (!container_ || pMouse.Msg < WM_MOUSEFIRST || pMouse.Msg > WM_MBUTTONDBLCLK) return;
  if (pMouse.Msg == WM_MOUSEMOVE) {
    if (container_->GetOnMouseMove()) {
      TPoint p = ElementPoint(container_, pMouse, params_.Left, params_.Top);
      container_->GetOnMouseMove()(this, params_.Name, ShiftOfMouse(pMouse), p.X, p.Y);
    }
    return;
  }
  ReportElementButton(container_, this, pMouse, params_.Left, params_.Top, downTime_, true);
}

void TstdUIlabel::Move(int32_t aLeft, int32_t aTop, int32_t aWidth, int32_t aHeight,
                       bool bRefresh) {
  // A caption waiting on a hidden window keeps waiting: there is nothing to repaint there.
  const bool waiting = renderPending_ && !HostVisible();
  // The base class's GetRect is used while waiting because the label's own would render the
  // caption.
  const TRect old = waiting ? TstdUIContainerElement::GetRect() : GetRect();
  if (aLeft != -1) params_.Left = aLeft;
  if (aTop != -1) params_.Top = aTop;
  // On a waiting label a size given here lasts only until the caption is rendered: after Move(10,
  // 20, 300, 40, true) the position stays, but 300 x 40 gives way to the measured size.
  if (aWidth != -1) params_.Width = aWidth;
  if (aHeight != -1) params_.height = aHeight;
  if (bRefresh && !waiting) RectRefresh(RectUnion(old, GetRect()));
}
