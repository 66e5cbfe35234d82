/*
 * Keeps an off-screen bitmap for its owner to draw on and copies it into the container's surface
 * on repaint. The pixels sit in buffer_, and Image and Graphics in params_ are views cut from it,
 * so the three are replaced together; bufferImage_ records which image came from the buffer. A
 * repaint passes through Redraw or RectRedraw, which try the direct pixel path of BlendInto first
 * and fall back to a GDI+ draw. Refresh calls go the other way and only ask the container to
 * repaint. Mouse moves start a timer that polls for the cursor having left.
 */
#include "ui/stdUIGraphics.h"

#include "ui/PixelRows.h"

// A null container is accepted: the element then has no form for its timer, and its drawing and
// refresh calls do nothing. The surface request at the end runs with no size and before the owner
// can have set OnResetGraphics, so the owner hears of the first surface only after a later resize.
TstdUIGraphics::TstdUIGraphics(IstdUIContainer* container)
    : container_(container), leaveTimer_(container ? container->GetOwnerForm() : nullptr) {
  leaveTimer_.SetInterval(50);
  leaveTimer_.OnTimer = [this] { LeaveTimerTick(); };
  if (container_) params_.HostHandle = container_->Params().HostHandle;
  ResetGraphics();
}

TstdUIGraphics::~TstdUIGraphics() = default;

// OnResize sees the new width but still the old surface, so anything drawn in that handler is lost
// when ResetGraphics follows. Content for the new size belongs in OnResetGraphics.
void TstdUIGraphics::SetWidth(int32_t v) {
  params_.Width = v;
  if (OnResize) OnResize(this);
  ResetGraphics();
}

void TstdUIGraphics::SetHeight(int32_t v) {
  params_.height = v;
  if (OnResize) OnResize(this);
  ResetGraphics();
}

void TstdUIGraphics::SetVisible(bool v) {
  params_.Visible = v;
  if (OnVisible) OnVisible(this);
}

TRect TstdUIGraphics::GetRect() const {
  return {params_.Left, params_.Top, params_.Left + params_.Width, params_.Top + params_.height};
}

bool TstdUIGraphics::IsMouseIn() const {
  return CursorInRect(container_, params_.HostHandle, GetRect());
}

bool TstdUIGraphics::IsMouseOver() const {
  return CursorOverElement(container_, params_.HostHandle, this);
}

void TstdUIGraphics::ResetGraphics() {
  // Fully transparent (the owner draws everything); a resize step usually reuses the buffer.
  // None while the container holds its surfaces back (a window not shown yet).
  TstdUISurface s;
  // With the surface held back, s stays empty and both Image and Graphics become null.
  // OnResetGraphics is still called below, so its handler has to check Graphics() before drawing.
  if (container_ && container_->SurfaceDeferred())
    buffer_.reset();
  else
    s = MakeSurfaceIn(buffer_, params_.Width, params_.height, 0x00000001);
  if (s.Graphics) {
    s.Graphics->SetSmoothingMode(params_.SmoothingMode);
    s.Graphics->SetInterpolationMode(params_.InterpolationMode);
  }
  // Taken before the move empties s.Image. Pixels and BlendInto compare this pointer with
  // params_.Image to notice that SetImage has put in a picture that buffer_ does not hold.
  bufferImage_ = s.Image.get();
  params_.Image = std::move(s.Image);
  params_.Graphics = std::move(s.Graphics);
  if (OnResetGraphics) OnResetGraphics(this);
}

bool TstdUIGraphics::SetWidthKeepingPixels(int32_t width, Gdiplus::ARGB fill) {
  if (!params_.Graphics || width <= 0) return false;
  // Drawing that GDI+ still has queued must reach the buffer before its pixels are cut to another
  // width.
  params_.Graphics->Flush(Gdiplus::FlushIntentionSync);
  TstdUISurface s = RecutSurface(buffer_, params_.Width, width, params_.height, fill);
  if (!s.Graphics) return false;
  // The new Graphics starts with GDI+ defaults, so the element's modes are applied again. The
  // members are written only from here on, which is what leaves the element unchanged on a false
  // return.
  s.Graphics->SetSmoothingMode(params_.SmoothingMode);
  s.Graphics->SetInterpolationMode(params_.InterpolationMode);
  params_.Width = width;
  bufferImage_ = s.Image.get();
  params_.Image = std::move(s.Image);
  params_.Graphics = std::move(s.Graphics);
  if (OnResetGraphics) OnResetGraphics(this);
  return true;
}

bool TstdUIGraphics::BlendInto(const TRect& clip) {
  // The row copy cannot scale, so the bitmap must match the element's size exactly. The two differ
  // after a Move that gave only one dimension, for instance, and then GDI+ has to stretch the
  // picture.
  if (!container_ || !buffer_ || params_.Image.get() != bufferImage_ ||
      static_cast<int32_t>(params_.Image->GetWidth()) != params_.Width ||
      static_cast<int32_t>(params_.Image->GetHeight()) != params_.height)
    return false;
  size_t stride = 0;
  uint32_t* surface = container_->SurfacePixels(&stride);
  if (!surface) return false;
  const TRect attach = container_->AttachRect();
  // Cutting to the container's surface keeps the row pointers below inside its memory, also for an
  // element partly outside it.
  const TRect c = RectIntersection(clip, {0, 0, attach.Width(), attach.Height()});
  // An empty part counts as done: false would send the caller to a GDI+ draw of nothing visible.
  if (!RectNotEmpty(c)) return true;
  const TPixels own = Pixels();
  if (!own.Bits) return false;
  // Strides count pixels, not bytes. With the element at Left 100, Top 50 and a part starting at
  // (110, 60), reading starts 10 rows down and 10 pixels in: at own stride 200 that is pixel 2010.
  // Writing starts at row 60, column 110 of the container.
  BlendRows(surface + static_cast<size_t>(c.Top) * stride + c.Left, stride,
            own.Bits + static_cast<size_t>(c.Top - params_.Top) * own.Stride +
                (c.Left - params_.Left),
            own.Stride, c.Width(), c.Height());
  return true;
}

void TstdUIGraphics::Redraw() {
  Gdiplus::Graphics* g = container_ ? container_->Graphics() : nullptr;
  if (!params_.Visible || !params_.Image || !g) return;
  // Called before the pixels are read, so what the owner draws here still appears in this repaint.
  if (OnRedraw) OnRedraw(this);
  if (BlendInto(GetRect())) return;
  Gdiplus::Image* image = params_.Image.get();
  g->DrawImage(image,
               Gdiplus::RectF(static_cast<float>(params_.Left), static_cast<float>(params_.Top),
                              static_cast<float>(params_.Width), static_cast<float>(params_.height)),
               0.0f, 0.0f, static_cast<float>(image->GetWidth()),
               static_cast<float>(image->GetHeight()), Gdiplus::UnitPixel);
}

void TstdUIGraphics::RectRedraw(const TRect& destRect) {
  Gdiplus::Graphics* g = container_ ? container_->Graphics() : nullptr;
  if (!params_.Visible || !g || !params_.Image) return;
  // Reported even when destRect misses the element, because the overlap is worked out only
  // afterwards, from the bounds the handler leaves.
  if (OnRectRedraw) OnRectRedraw(this, destRect);
  const TRect clip = RectIntersection(GetRect(), destRect);
  if (!RectNotEmpty(clip) || params_.Width <= 0 || params_.height <= 0) return;
  if (BlendInto(clip)) return;
  Gdiplus::Image* image = params_.Image.get();
  // 64-bit so that the products below cannot overflow. They map the part to bitmap pixels: for an
  // element 200 wide showing a 400 wide bitmap, a part 50 pixels in and 50 wide reads from column
  // 100, 100 columns wide.
  const int64_t iw = image->GetWidth(), ih = image->GetHeight();
  // Integer products, floating-point divisions: 1:1 when the bitmap has the element's size.
  const float sx = static_cast<float>((clip.Left - params_.Left) * iw) / params_.Width;
  const float sy = static_cast<float>((clip.Top - params_.Top) * ih) / params_.height;
  const float sw = static_cast<float>(clip.Width() * iw) / params_.Width;
  const float sh = static_cast<float>(clip.Height() * ih) / params_.height;
  g->DrawImage(image,
               Gdiplus::RectF(static_cast<float>(clip.Left), static_cast<float>(clip.Top),
                              static_cast<float>(clip.Width()), static_cast<float>(clip.Height())),
               sx, sy, sw, sh, Gdiplus::UnitPixel);
}

// Goes straight to the container, so OnRectRefresh is not called for a full refresh.
void TstdUIGraphics::Refresh() {
  if (!container_) return;
  if (OnRefresh) OnRefresh(this);
  container_->RectRefresh(GetRect());
}

void TstdUIGraphics::RectRefresh(const TRect& destRect) {
  if (!container_) return;
  if (OnRectRefresh) OnRectRefresh(this, destRect);
  container_->RectRefresh(destRect);
}

void TstdUIGraphics::RectsRefresh(const TRect* destRects, size_t count) {
  if (!container_) return;
  if (OnRectRefresh)
    for (size_t i = 0; i < count; ++i) OnRectRefresh(this, destRects[i]);
  container_->RectsRefresh(destRects, count);
}

void TstdUIGraphics::RectsRefreshKept(const TRect* destRects, const uint64_t* keys,
                                      size_t count) {
  if (!container_) return;
  if (OnRectRefresh)
    for (size_t i = 0; i < count; ++i) OnRectRefresh(this, destRects[i]);
  container_->RectsRefreshKept(destRects, keys, count);
}

TstdUIGraphics::TPixels TstdUIGraphics::Pixels() {
  TPixels p;
  if (!buffer_ || !params_.Image || !params_.Graphics || params_.Image.get() != bufferImage_)
    return p;
  // Without the flush, queued GDI+ drawing could land later, on top of what the caller writes into
  // the pixels.
  params_.Graphics->Flush(Gdiplus::FlushIntentionSync);
  p.Bits = SurfaceBufferBits(buffer_.get(), &p.Stride);
  p.Width = static_cast<int32_t>(params_.Image->GetWidth());
  p.Height = static_cast<int32_t>(params_.Image->GetHeight());
  return p;
}

void TstdUIGraphics::EventMouseMsg(TWMMouse& pMouse) {
  // Entered and the timer change on a hidden element too; only the events depend on Visible.
  // OnMouseEnter comes before the owner gets the same move through OnEventMouseMsg.
  if (pMouse.Msg == WM_MOUSEMOVE && !params_.Entered) {
    params_.Entered = true;
    leaveTimer_.SetEnabled(true);
    if (params_.Visible && OnMouseEnter) OnMouseEnter(this);
  }
  if (OnEventMouseMsg) OnEventMouseMsg(pMouse);
}

void TstdUIGraphics::LeaveTimerTick() {
  // Runs every 50 ms while the cursor is over the element, so a leave is noticed up to about that
  // much late. The timer stops on the first tick that finds the cursor elsewhere, and the next
  // move starts it again.
  if (IsMouseOver()) return;
  leaveTimer_.SetEnabled(false);
  if (params_.Entered) {
    params_.Entered = false;
    if (params_.Visible && OnMouseLeave) OnMouseLeave(this);
  }
}

void TstdUIGraphics::Move(int32_t aLeft, int32_t aTop, int32_t aWidth, int32_t aHeight,
                          bool bRefresh) {
  // Taken before any field changes, so the refresh at the end covers both the place left and the
  // place taken.
  const TRect old = GetRect();
  if (aLeft != -1) params_.Left = aLeft;
  if (aTop != -1) params_.Top = aTop;
  if (aWidth != -1) params_.Width = aWidth;
  if (aHeight != -1) params_.height = aHeight;
  if (OnMove) OnMove(aLeft, aTop, aWidth, aHeight, bRefresh);
  // With one dimension given the bitmap keeps its size and is stretched: a 100 wide surface moved
  // to Width 200 shows each column about twice as wide.
  if (aWidth != -1 && aHeight != -1) ResetGraphics();
  if (bRefresh) RectRefresh(RectUnion(old, GetRect()));
}

void TstdUIGraphics::ClearRect(const TRect& rect) {
  Gdiplus::Graphics* g = params_.Graphics.get();
  if (!params_.Image || !g) return;
  // Clear in place: source-copy a transparent fill over the part of rect inside the surface.
  const TRect inside = RectIntersection(
      rect, {0, 0, static_cast<int32_t>(params_.Image->GetWidth()),
             static_cast<int32_t>(params_.Image->GetHeight())});
  if (RectNotEmpty(inside)) {
    // The owner's clip, transform and modes would shift, cut or soften the fill, so they are set
    // aside and restored. Source-copy is essential: blending a transparent colour over pixels
    // leaves them as they were.
    Gdiplus::GraphicsState state = g->Save();
    g->ResetClip();
    g->ResetTransform();
    g->SetCompositingMode(Gdiplus::CompositingModeSourceCopy);
    g->SetSmoothingMode(Gdiplus::SmoothingModeNone);
    g->SetPixelOffsetMode(Gdiplus::PixelOffsetModeNone);
    Gdiplus::SolidBrush clear{Gdiplus::Color(0, 0, 0, 0)};
    g->FillRectangle(&clear, inside.Left, inside.Top, inside.Width(), inside.Height());
    g->Restore(state);
  }
  // Called even when rect lies outside the surface. A handler that calls ClearRect itself would
  // therefore recurse without end unless it guards against that.
  if (OnResetGraphics) OnResetGraphics(this);
}

// Both corners move by the same amount, so the size is kept: at Left 100, Top 50, {5, 5, 15, 15}
// becomes {105, 55, 115, 65}.
void TstdUIGraphics::LocalToContainerRect(TRect& rect) const {
  rect.Left += params_.Left;
  rect.Right += params_.Left;
  rect.Top += params_.Top;
  rect.Bottom += params_.Top;
}

void TstdUIGraphics::ContainerToLocalPoint(TPoint& point) const {
  point.X -= params_.Left;
  point.Y -= params_.Top;
}
