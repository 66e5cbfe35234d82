#include "ui/stdUIimage.h"

#include "platform/MessageTime.h"
#include "ui/stdUIElementLogic.h"

#include <algorithm>

TstdUIimage::TstdUIimage(IstdUIContainer* container)
    : TstdUIContainerElement(container), leaveTimer_(container ? container->GetOwnerForm() : nullptr) {
  leaveTimer_.SetInterval(50);
  leaveTimer_.OnTimer = [this] { LeaveTimerTick(); };
}

TstdUIimage::~TstdUIimage() = default;

void TstdUIimage::SetTipText(const std::wstring& text) {
  params_.TipText = text;
  if (!params_.ShowTip) return;
  if (!tip_) tip_ = std::make_unique<TstdUItooltip>();
  CreateElementTip(*tip_, text);
}

void TstdUIimage::SetShowTip(bool v) {
  params_.ShowTip = v;
  if (v)
    SetTipText(params_.TipText);
  else
    tip_.reset();
}

void TstdUIimage::Redraw() { Paint(GetRect()); }

void TstdUIimage::RectRedraw(const TRect& destRect) {
  Paint(RectIntersection(GetRect(), destRect));
}

void TstdUIimage::Paint(const TRect& clip) {
  Gdiplus::Graphics* g = Graphics();
  if (!params_.Visible || !g || !params_.Image) return;
  if (!RectNotEmpty(clip)) return;
  if (Gdiplus::Image* rendered = Rendered(g, clip)) {
    const TSizeRect whole{0, 0, params_.Width, params_.height};
    DrawPieceClipped(g, rendered, whole, {params_.Left, params_.Top, params_.Width, params_.height},
                     clip);
    return;
  }
  DrawPicture(g, params_.Left, params_.Top, clip);
}

Gdiplus::Image* TstdUIimage::Rendered(Gdiplus::Graphics* target, const TRect& clip) {
  // Large elements are drawn directly rather than kept twice in memory.
  constexpr int64_t kMaxPixels = 4096 * 1024;
  const TRenderKey key{params_.Image.get(), params_.Width,    params_.height,
                       params_.DrawStyle,   params_.GridRect, target->GetInterpolationMode()};
  if (rendered_.Image && key == renderedKey_) return rendered_.Image.get();
  rendered_ = TstdUISurface();
  renderedKey_ = key;
  // A paint of the whole element gains nothing from the copy: drawing it directly costs less than
  // rendering it once and copying it. A window being resized paints its band whole at a new size
  // on every step, so the copy is made only when a part of the element is repainted.
  if (clip == GetRect()) return nullptr;
  if (static_cast<int64_t>(params_.Width) * params_.height > kMaxPixels) return nullptr;
  TstdUISurface s = MakeSurface(params_.Width, params_.height);
  if (!s.Graphics) return nullptr;
  s.Graphics->Clear(Gdiplus::Color(0, 0, 0, 0));
  s.Graphics->SetInterpolationMode(target->GetInterpolationMode());
  s.Graphics->SetSmoothingMode(target->GetSmoothingMode());
  DrawPicture(s.Graphics.get(), 0, 0, {0, 0, params_.Width, params_.height});
  rendered_ = std::move(s);
  return rendered_.Image.get();
}

void TstdUIimage::DrawPicture(Gdiplus::Graphics* g, int32_t left, int32_t top, const TRect& clip) {
  Gdiplus::Image* image = params_.Image.get();
  const int32_t W = static_cast<int32_t>(image->GetWidth());
  const int32_t H = static_cast<int32_t>(image->GetHeight());
  const TSizeRect bounds{left, top, params_.Width, params_.height};
  const TRect rect{left, top, left + params_.Width, top + params_.height};
  switch (params_.DrawStyle) {
    case Enumartwork: {
      // At its own size, cut off at the bounds.
      const int32_t w = std::min(W, bounds.Width), h = std::min(H, bounds.Height);
      DrawPieceClipped(g, image, {0, 0, w, h}, {bounds.X, bounds.Y, w, h}, clip);
      break;
    }
    case EnumTilesMap:
      for (const TImagePiece& tile : TilePieces(rect, W, H))
        DrawPieceClipped(g, image, tile.Src, tile.Dst, clip);
      break;
    case EnumGrid:
      for (const TImagePiece& piece : NineGridPieces({0, 0, W, H}, rect, params_.GridRect))
        DrawPieceClipped(g, image, piece.Src, piece.Dst, clip);
      break;
    case EnumStretch:
    default:
      DrawPieceClipped(g, image, {0, 0, W, H}, bounds, clip);
      break;
  }
}

void TstdUIimage::EventMouseMsg(TWMMouse& pMouse) {
  if (!container_) return;
  if (pMouse.Msg == WM_MOUSEMOVE) {
    if (!params_.Entered) {
      params_.Entered = true;
      enterTime_ = CurrentMessageTime();
      if (params_.Visible && container_->GetOnMouseEnter())
        container_->GetOnMouseEnter()(this, params_.Name);
    }
    leaveTimer_.SetEnabled(true);
    if (container_->GetOnMouseMove()) {
      TPoint p = ElementPoint(container_, pMouse, params_.Left, params_.Top);
      container_->GetOnMouseMove()(this, params_.Name, ShiftOfMouse(pMouse), p.X, p.Y);
    }
    return;
  }
  ReportElementButton(container_, this, pMouse, params_.Left, params_.Top, downTime_, true);
}

void TstdUIimage::LeaveTimerTick() {
  if (!IsMouseOver()) {
    leaveTimer_.SetEnabled(false);
    if (params_.ShowTip && tip_ && tip_->IsShowing()) tip_->Activate(false);
    if (params_.Entered) {
      params_.Entered = false;
      if (params_.Visible && container_ && container_->GetOnMouseLeave())
        container_->GetOnMouseLeave()(this, params_.Name);
    }
    return;
  }
  if (params_.ShowTip && tip_ && !params_.TipText.empty() &&
      MessageTimeSpan(CurrentMessageTime(), enterTime_) > static_cast<uint32_t>(params_.TipDelay) &&
      !tip_->IsShowing())
    tip_->Activate(true);
}

void TstdUIimage::Move(int32_t aLeft, int32_t aTop, int32_t aWidth, int32_t aHeight,
                       bool bRefresh) {
  const TRect old = GetRect();
  if (aLeft != -1) params_.Left = aLeft;
  if (aTop != -1) params_.Top = aTop;
  if (aWidth != -1) params_.Width = aWidth;
  if (aHeight != -1) params_.height = aHeight;
  if (bRefresh) RectRefresh(RectUnion(old, GetRect()));
}
