#include "ui/stdUIContainer.h"

#include "platform/Application.h"
#include "platform/MessageTime.h"
#include "platform/ScopedWin.h"
#include "ui/PixelRows.h"
#include "ui/stdUIElementLogic.h"
#include "ui/stdUIGraphics.h"
#include "ui/stdUILabel.h"
#include "ui/stdUIbutton.h"
#include "ui/stdUIimage.h"

#include <algorithm>
#include <cstring>
#include <cwctype>

// A top-down 32 bpp DIB section selected into a memory DC, so GDI can copy it to a window
// directly. Surfaces are cut from it (a GDI+ bitmap over its bits, of at most its size); each holds
// the buffer, which frees the DC and the DIB with its last holder.
struct TDibBuffer {
  HBITMAP Dib = nullptr;
  HDC DC = nullptr;
  HGDIOBJ Old = nullptr;
  BYTE* Bits = nullptr;
  int32_t Width = 0, Height = 0;  // the capacity in pixels
  TDibBuffer() = default;
  TDibBuffer(const TDibBuffer&) = delete;
  TDibBuffer& operator=(const TDibBuffer&) = delete;
  ~TDibBuffer() {
    if (DC) {
      SelectObject(DC, Old);
      DeleteDC(DC);
    }
    if (Dib) DeleteObject(Dib);
  }
};

namespace {

// The window property through which the replacement window procedure finds its container.
const wchar_t kContainerProp[] = L"stdUIContainer";

Gdiplus::ARGB OpaqueFromColorRef(COLORREF c) {
  return Gdiplus::Color::MakeARGB(255, GetRValue(c), GetGValue(c), GetBValue(c));
}

std::wstring AsciiLower(std::wstring s) {
  for (wchar_t& ch : s)
    if (ch >= L'A' && ch <= L'Z') ch = static_cast<wchar_t>(ch - L'A' + L'a');
  return s;
}

bool IsMouseMessage(UINT msg) { return msg >= WM_MOUSEFIRST && msg <= WM_MBUTTONDBLCLK; }

// A GDI+ image loaded from a file, without embedded colour management; null when it fails.
std::shared_ptr<Gdiplus::Image> LoadImageFile(const std::wstring& fileName) {
  std::shared_ptr<Gdiplus::Image> image(Gdiplus::Image::FromFile(fileName.c_str(), FALSE));
  if (!image || image->GetLastStatus() != Gdiplus::Ok || image->GetWidth() == 0) return nullptr;
  return image;
}

std::shared_ptr<TDibBuffer> MakeDibBuffer(int32_t width, int32_t height) {
  if (width <= 0 || height <= 0) return nullptr;
  BITMAPINFO bi = {};
  bi.bmiHeader.biSize = sizeof(bi.bmiHeader);
  bi.bmiHeader.biWidth = width;
  bi.bmiHeader.biHeight = -height;  // top-down, like a GDI+ bitmap
  bi.bmiHeader.biPlanes = 1;
  bi.bmiHeader.biBitCount = 32;
  bi.bmiHeader.biCompression = BI_RGB;
  auto buffer = std::make_shared<TDibBuffer>();
  void* bits = nullptr;
  buffer->Dib = CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
  if (!buffer->Dib || !bits) return nullptr;
  buffer->DC = CreateCompatibleDC(nullptr);
  if (!buffer->DC) return nullptr;
  buffer->Old = SelectObject(buffer->DC, buffer->Dib);
  buffer->Bits = static_cast<BYTE*>(bits);
  buffer->Width = width;
  buffer->Height = height;
  return buffer;
}

// A width x height surface over the top-left part of buffer (which must hold it); empty when
// GDI+ cannot make it.
TstdUISurface SurfaceOnDib(const std::shared_ptr<TDibBuffer>& buffer, int32_t width,
                           int32_t height) {
  TstdUISurface out;
  if (!buffer || width <= 0 || height <= 0 || width > buffer->Width || height > buffer->Height)
    return out;
  std::shared_ptr<Gdiplus::Image> image(
      new Gdiplus::Bitmap(width, height, buffer->Width * 4, PixelFormat32bppARGB, buffer->Bits),
      [buffer](Gdiplus::Image* p) { delete p; });
  if (image->GetLastStatus() != Gdiplus::Ok) return out;
  Gdiplus::Graphics* g = Gdiplus::Graphics::FromImage(image.get());
  if (!g || g->GetLastStatus() != Gdiplus::Ok) {
    delete g;
    return out;
  }
  out.Graphics =
      std::shared_ptr<Gdiplus::Graphics>(g, [image](Gdiplus::Graphics* p) { delete p; });
  out.Image = std::move(image);
  return out;
}

// Sets the pixels of rect (clipped to the buffer) to fill, written straight into the bits (a
// 32 bpp ARGB pixel is the ARGB value): the same pixels as a GDI+ Clear, or a GDI+ fill of an
// opaque colour, at a fraction of their cost under Wine.
void FillBuffer(const TDibBuffer& buffer, const TRect& rect, Gdiplus::ARGB fill) {
  const TRect r = RectIntersection(rect, {0, 0, buffer.Width, buffer.Height});
  if (!RectNotEmpty(r)) return;  // an intersection may come out inverted
  FillRows(reinterpret_cast<uint32_t*>(buffer.Bits) + static_cast<size_t>(r.Top) * buffer.Width +
               r.Left,
           static_cast<size_t>(buffer.Width), fill, r.Width(), r.Height());
}

// The capacity of a new buffer for a surface of that extent: an eighth more, in whole 32-pixel
// steps, so a window dragged larger does not make a new buffer on every step.
int32_t DibCapacity(int32_t extent) { return (extent + extent / 8 + 31) / 32 * 32; }

}  // namespace

TstdUISurface MakeSurface(int32_t width, int32_t height) {
  TstdUISurface s;
  if (width <= 0 || height <= 0) return s;
  auto bitmap = std::make_shared<Gdiplus::Bitmap>(width, height, PixelFormat32bppARGB);
  if (bitmap->GetLastStatus() != Gdiplus::Ok) return s;
  Gdiplus::Graphics* g = Gdiplus::Graphics::FromImage(bitmap.get());
  if (!g) return s;
  if (g->GetLastStatus() != Gdiplus::Ok) {
    delete g;
    return s;
  }
  // The graphics keeps its bitmap alive: whoever holds it can always draw safely.
  s.Graphics = std::shared_ptr<Gdiplus::Graphics>(g, [bitmap](Gdiplus::Graphics* p) { delete p; });
  s.Image = bitmap;
  return s;
}

TstdUISurface MakeSurfaceIn(std::shared_ptr<TDibBuffer>& buffer, int32_t width, int32_t height,
                            Gdiplus::ARGB fill) {
  if (width <= 0 || height <= 0) return TstdUISurface();
  // Kept while the surface fits and takes at least a quarter of it; else one with room to grow.
  if (!buffer || width > buffer->Width || height > buffer->Height ||
      static_cast<int64_t>(width) * height * 4 < static_cast<int64_t>(buffer->Width) * buffer->Height)
    buffer = MakeDibBuffer(DibCapacity(width), DibCapacity(height));
  TstdUISurface s = SurfaceOnDib(buffer, width, height);
  if (s.Graphics) FillBuffer(*buffer, {0, 0, width, height}, fill);
  return s;
}

TstdUISurface RecutSurface(const std::shared_ptr<TDibBuffer>& buffer, int32_t oldWidth,
                           int32_t width, int32_t height, Gdiplus::ARGB fill) {
  if (!buffer || width <= 0 || height <= 0 || width > buffer->Width || height > buffer->Height)
    return TstdUISurface();
  TstdUISurface s = SurfaceOnDib(buffer, width, height);
  if (!s.Graphics) return s;
  FillBuffer(*buffer, {std::max<int32_t>(oldWidth, 0), 0, width, height}, fill);
  return s;
}

HDC SurfaceBufferDC(const TDibBuffer* buffer) { return buffer ? buffer->DC : nullptr; }

uint32_t* SurfaceBufferBits(const TDibBuffer* buffer, size_t* stride) {
  *stride = buffer ? static_cast<size_t>(buffer->Width) : 0;
  return buffer ? reinterpret_cast<uint32_t*>(buffer->Bits) : nullptr;
}

// ---- Creation and the window procedure ----------------------------------------------------------

TstdUIContainer::TstdUIContainer(TForm* ownerForm) {
  params_.OwnerForm = ownerForm;
  params_.BackColor = OpaqueFromColorRef(GetSysColor(COLOR_BTNFACE));
}

TstdUIContainer::~TstdUIContainer() {
  Detach();
  // Elements go before the surface they paint into; their timers stop with them.
  elements_.clear();
}

void TstdUIContainer::SetParams(const TstdUIContainerParams& params) {
  WNDPROC oldProc = params_.OldWndProc;
  params_ = params;
  params_.OldWndProc = oldProc;
  ForgetKept();
}

void TstdUIContainer::SetAttachRect(const TRect& rect) {
  params_.AttachRect = rect;
  ResetGraphics();
}

void TstdUIContainer::Attach(HWND hwnd, const TRect& rect) {
  if (!IsWindow(hwnd)) return;
  if (params_.OldWndProc) Detach();
  // One container per window: a second one would lose the first one's chain.
  if (GetPropW(hwnd, kContainerProp)) return;
  params_.HostHandle = hwnd;
  SetAttachRect(rect);
  SetPropW(hwnd, kContainerProp, static_cast<HANDLE>(this));
  params_.OldWndProc = reinterpret_cast<WNDPROC>(
      SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&HostWndProc)));
}

void TstdUIContainer::Detach() {
  HWND hwnd = params_.HostHandle;
  if (!params_.OldWndProc || !hwnd) return;
  if (IsWindow(hwnd)) {
    // Only unhook when nobody subclassed the window after us; otherwise our procedure stays in the
    // chain and, without the property, passes everything on untouched.
    if (GetWindowLongPtrW(hwnd, GWLP_WNDPROC) == reinterpret_cast<LONG_PTR>(&HostWndProc))
      SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(params_.OldWndProc));
    RemovePropW(hwnd, kContainerProp);
  }
  params_.OldWndProc = nullptr;
}

LRESULT CALLBACK TstdUIContainer::HostWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  auto* self = static_cast<TstdUIContainer*>(GetPropW(hwnd, kContainerProp));
  if (!self || !self->params_.OldWndProc) {
    // Detached while someone else's procedure sits above ours: nothing to add. The class
    // procedure is the best remaining target.
    WNDPROC classProc = reinterpret_cast<WNDPROC>(GetClassLongPtrW(hwnd, GCLP_WNDPROC));
    if (classProc && classProc != &HostWndProc)
      return CallWindowProcW(classProc, hwnd, msg, wParam, lParam);
    return DefWindowProcW(hwnd, msg, wParam, lParam);
  }
  if (msg == WM_NCDESTROY) {
    // The window goes away: put its procedure back first, so nothing dangles.
    WNDPROC old = self->params_.OldWndProc;
    self->Detach();
    self->params_.HostHandle = nullptr;
    return CallWindowProcW(old, hwnd, msg, wParam, lParam);
  }
  return self->WndProc(msg, wParam, lParam);
}

LRESULT TstdUIContainer::WndProc(UINT msg, WPARAM wParam, LPARAM lParam) {
  HWND hwnd = params_.HostHandle;
  WNDPROC old = params_.OldWndProc;
  if (msg == WM_PAINT) {
    RECT update;
    TRect asked;
    if (GetUpdateRect(hwnd, &update, FALSE)) {
      asked = {update.left, update.top, update.right, update.bottom};
      ToContainerRect(asked);
    }
    LRESULT result = CallWindowProcW(old, hwnd, msg, wParam, lParam);
    if (SurfaceOnOwnDib() && (params_.BackColor >> 24) == 0xFF) {
      // Opaque: every paint presents the part of the surface it was asked for and what was
      // composed since the last present, nothing more.
      TRect part = RectIntersection(asked, {0, 0, params_.AttachRect.Width(),
                                            params_.AttachRect.Height()});
      if (RectNotEmpty(unpresented_))
        part = RectNotEmpty(part) ? RectUnion(part, unpresented_) : unpresented_;
      if (RectNotEmpty(part)) Application.Guard([this, part] { PresentPart(part); });
    } else if (!PaintPending(WM_PAINT)) {
      // See-through: blended over what the paint drew, whole, once a burst of paints ends.
      Application.Guard([this] { Present(); });
    }
    return result;
  }
  if (IsMouseMessage(msg)) {
    TWMMouse mouse;
    mouse.Msg = msg;
    mouse.Keys = static_cast<uint16_t>(LOWORD(wParam));
    mouse.XPos = static_cast<int16_t>(LOWORD(lParam));
    mouse.YPos = static_cast<int16_t>(HIWORD(lParam));
    if (params_.AttachRect.Contains({mouse.XPos, mouse.YPos}))
      Application.Guard([this, &mouse] { DispatchMouse(mouse); });
  }
  // Every message, mouse ones included, still reaches the window's own procedure.
  return CallWindowProcW(old, hwnd, msg, wParam, lParam);
}

bool TstdUIContainer::PaintPending(UINT messageCode) const {
  if (!params_.HostHandle) return false;
  MSG m;
  return PeekMessageW(&m, params_.HostHandle, messageCode, messageCode, PM_NOREMOVE) &&
         m.hwnd == params_.HostHandle;
}

// ---- Mouse routing ------------------------------------------------------------------------------

void TstdUIContainer::DispatchMouse(TWMMouse& mouse) {
  if (elements_.empty()) return;
  const TPoint p{mouse.XPos, mouse.YPos};
  // From the top: the first visible element under the point takes the message, whatever it does
  // with it. Indexes, not iterators: a handler may add elements while we walk.
  for (size_t i = elements_.size(); i-- > 0;) {
    TstdUIBase* e = elements_[i].get();
    if (!e) continue;
    TRect r = e->GetRect();
    ToWindowRect(r);
    if (r.Contains(p) && e->Visible()) {
      e->EventMouseMsg(mouse);
      return;
    }
  }
  // Nobody took it: the container reports for itself.
  const int32_t x = mouse.XPos - params_.AttachRect.Left, y = mouse.YPos - params_.AttachRect.Top;
  const TShiftState shift = ShiftOfMouse(mouse);
  switch (mouse.Msg) {
    case WM_MOUSEMOVE:
      if (OnMouseMove) OnMouseMove(this, params_.Name, shift, x, y);
      break;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
      if (OnMouseDown) OnMouseDown(this, params_.Name, ButtonOfMessage(mouse.Msg), shift, x, y);
      break;
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
    case WM_MBUTTONUP:
      if (OnMouseUp) OnMouseUp(this, params_.Name, ButtonOfMessage(mouse.Msg), shift, x, y);
      break;
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDBLCLK:
      if (OnDbClick) OnDbClick(this, params_.Name);
      break;
  }
}

// ---- Painting -----------------------------------------------------------------------------------

void TstdUIContainer::SetSurfaceDeferred(bool deferred) {
  if (surfaceDeferred_ == deferred) return;
  surfaceDeferred_ = deferred;
  if (deferred) dib_.reset();
  ResetGraphics();
  for (const auto& e : elements_)
    if (e && e->GetKind() == kindGraphics) static_cast<TstdUIGraphics*>(e.get())->ResetGraphics();
}

void TstdUIContainer::ResetGraphics() {
  ForgetKept();
  params_.Graphics.reset();
  params_.Image.reset();
  dibImage_ = nullptr;
  if (surfaceDeferred_) return;
  // A resize step usually reuses the DIB (MakeSurfaceIn).
  TakeSurface(MakeSurfaceIn(dib_, params_.AttachRect.Width(), params_.AttachRect.Height(),
                            params_.BackColor));
}

void TstdUIContainer::TakeSurface(TstdUISurface s) {
  if (!s.Graphics) return;  // a zero-sized AttachRect: no surface, nothing draws
  dibImage_ = s.Image.get();
  ForgetKept();
  s.Graphics->SetSmoothingMode(Gdiplus::SmoothingModeAntiAlias);
  s.Graphics->SetInterpolationMode(Gdiplus::InterpolationModeHighQualityBicubic);
  params_.Image = std::move(s.Image);
  params_.Graphics = std::move(s.Graphics);
  MarkUnpresented({0, 0, params_.AttachRect.Width(), params_.AttachRect.Height()});
}

bool TstdUIContainer::SetAttachRectKeepingPixels(const TRect& rect) {
  const TRect old = params_.AttachRect;
  if (!SurfaceOnOwnDib() || rect.Height() != old.Height() || rect.Width() <= 0) {
    SetAttachRect(rect);
    return false;
  }
  params_.Graphics->Flush(Gdiplus::FlushIntentionSync);
  TstdUISurface s = RecutSurface(dib_, old.Width(), rect.Width(), rect.Height(), params_.BackColor);
  params_.AttachRect = rect;
  if (!s.Graphics) {
    ResetGraphics();
    return false;
  }
  const TRect kept = unpresented_;
  TakeSurface(std::move(s));
  // Nothing new is composed by keeping: only what the wider part gained waits to be presented.
  unpresented_ = kept;
  if (rect.Width() > old.Width()) MarkUnpresented({old.Width(), 0, rect.Width(), rect.Height()});
  return true;
}

bool TstdUIContainer::ShiftPixels(const TRect& rect, int32_t dx) {
  if (!SurfaceOnOwnDib()) return false;
  const int32_t w = params_.AttachRect.Width(), h = params_.AttachRect.Height();
  // The moved part may reach past a surface that has just narrowed: those columns are still in
  // the buffer. Only what lands on the surface is copied.
  TRect from = RectIntersection(rect, {0, 0, dib_->Width, std::min(h, dib_->Height)});
  from = RectIntersection(from, {-dx, 0, w - dx, h});
  if (!RectNotEmpty(from) || dx == 0) return true;
  ForgetKept();
  params_.Graphics->Flush(Gdiplus::FlushIntentionSync);
  for (int32_t y = from.Top; y < from.Bottom; ++y) {
    BYTE* row = dib_->Bits + static_cast<size_t>(y) * dib_->Width * 4;
    memmove(row + static_cast<size_t>(from.Left + dx) * 4, row + static_cast<size_t>(from.Left) * 4,
            static_cast<size_t>(from.Width()) * 4);
  }
  return true;
}

void TstdUIContainer::MarkUnpresented(const TRect& rect) {
  const TRect r = RectIntersection(rect, {0, 0, params_.AttachRect.Width(),
                                          params_.AttachRect.Height()});
  if (!RectNotEmpty(r)) return;
  unpresented_ = RectNotEmpty(unpresented_) ? RectUnion(unpresented_, r) : r;
}

void TstdUIContainer::PresentComposed() {
  if (RectNotEmpty(unpresented_)) PresentPart(unpresented_);
}

TRect TstdUIContainer::OwnSurfaceRect() const {
  return {0, 0, static_cast<int32_t>(dibImage_->GetWidth()),
          static_cast<int32_t>(dibImage_->GetHeight())};
}

bool TstdUIContainer::SurfaceOnOwnDib() const {
  return dibImage_ && dib_ && params_.Image.get() == dibImage_;
}

void TstdUIContainer::Redraw() {
  if (elements_.empty() || !params_.Graphics) return;
  // Clear replaces the pixels, alpha included.
  if (SurfaceOnOwnDib()) {
    params_.Graphics->Flush(Gdiplus::FlushIntentionSync);
    FillBuffer(*dib_, OwnSurfaceRect(), params_.BackColor);
  } else {
    params_.Graphics->Clear(Gdiplus::Color(params_.BackColor));
  }
  for (size_t i = 0; i < elements_.size(); i++)
    if (elements_[i]) elements_[i]->Redraw();
  ++wholeComposes_;
  ForgetKept();
  MarkUnpresented({0, 0, params_.AttachRect.Width(), params_.AttachRect.Height()});
}

void TstdUIContainer::RectRedraw(const TRect& rect) {
  if (elements_.empty() || !params_.Graphics) return;
  // The back colour blends over what is there (a transparent BackColor keeps the old pixels).
  // The fill covers exactly the rectangle's pixels: aliased, so no half-covered seam is left
  // around it in the surface.
  // A fully transparent BackColor blends to nothing: no fill at all then.
  if ((params_.BackColor >> 24) == 0xFF && SurfaceOnOwnDib()) {
    // Opaque over anything is the colour itself: written straight into the bits, the same pixels
    // as the brush at a small part of its cost under Wine (a GDI+ fill of a few hundred pixels
    // took 60 us there).
    params_.Graphics->Flush(Gdiplus::FlushIntentionSync);
    FillBuffer(*dib_, RectIntersection(rect, OwnSurfaceRect()), params_.BackColor);
  } else if (params_.BackColor >> 24) {
    Gdiplus::Graphics* g = params_.Graphics.get();
    Gdiplus::Color back(params_.BackColor), current;
    if (!backBrush_ || backBrush_->GetColor(&current) != Gdiplus::Ok ||
        current.GetValue() != back.GetValue())
      backBrush_ = std::make_unique<Gdiplus::SolidBrush>(back);
    Gdiplus::SmoothingMode smoothing = g->GetSmoothingMode();
    g->SetSmoothingMode(Gdiplus::SmoothingModeNone);
    g->FillRectangle(backBrush_.get(), rect.Left, rect.Top, rect.Width(), rect.Height());
    g->SetSmoothingMode(smoothing);
  }
  for (size_t i = 0; i < elements_.size(); i++)
    if (elements_[i]) elements_[i]->RectRedraw(rect);
  ForgetKept();
  MarkUnpresented(rect);
}

void TstdUIContainer::PresentPart(const TRect& part) {
  if (!params_.Image || !params_.HostHandle || !IsWindow(params_.HostHandle)) return;
  const TRect& a = params_.AttachRect;
  const TRect rect = RectIntersection(part, {0, 0, a.Width(), a.Height()});
  if (!RectNotEmpty(rect)) return;
  if (RectIntersection(unpresented_, rect) == unpresented_) unpresented_ = TRect();
  // An opaque back colour makes the whole surface opaque (everything is composed over it), so
  // blending equals copying: hand the pixels to GDI directly, much cheaper than a GDI+ draw.
  HDC dib = SurfaceOnOwnDib() ? SurfaceBufferDC(dib_.get()) : nullptr;
  if (dib && (params_.BackColor >> 24) == 0xFF) {
    ScopedGetDC dc(params_.HostHandle);
    if (dc) {
      GdiFlush();
      BitBlt(dc, a.Left + rect.Left, a.Top + rect.Top, rect.Width(), rect.Height(), dib,
             rect.Left, rect.Top, SRCCOPY);
      return;
    }
  }
  // Otherwise blend the surface over what the window shows.
  Gdiplus::Graphics window(params_.HostHandle, FALSE);
  if (window.GetLastStatus() != Gdiplus::Ok) return;
  window.DrawImage(params_.Image.get(), Gdiplus::Rect(a.Left + rect.Left, a.Top + rect.Top,
                                                      rect.Width(), rect.Height()),
                   rect.Left, rect.Top, rect.Width(), rect.Height(), Gdiplus::UnitPixel);
}

void TstdUIContainer::Present() {
  PresentPart({0, 0, params_.AttachRect.Width(), params_.AttachRect.Height()});
}

void TstdUIContainer::RectPresent(const TRect& rect) {
  if (!RectNotEmpty(rect)) return;
  PresentPart(rect);
}

void TstdUIContainer::Refresh() {
  Redraw();
  Present();
}

void TstdUIContainer::RectRefresh(const TRect& rect) {
  RectRedraw(rect);
  RectPresent(rect);
}

void TstdUIContainer::RectsRefresh(const TRect* rects, size_t count) {
  TRect all;
  bool any = false;
  for (size_t i = 0; i < count; ++i) {
    if (!RectNotEmpty(rects[i])) continue;
    RectRedraw(rects[i]);
    all = any ? RectUnion(all, rects[i]) : rects[i];
    any = true;
  }
  if (any) RectPresent(all);
}

void TstdUIContainer::RectsRefreshKept(const TRect* rects, const uint64_t* keys, size_t count) {
  if (!SurfaceOnOwnDib() || (params_.BackColor >> 24) != 0xFF || elements_.empty()) {
    RectsRefresh(rects, count);
    return;
  }
  const TRect surface{0, 0, params_.AttachRect.Width(), params_.AttachRect.Height()};
  auto* bits = reinterpret_cast<uint32_t*>(dib_->Bits);
  const size_t stride = static_cast<size_t>(dib_->Width);
  params_.Graphics->Flush(Gdiplus::FlushIntentionSync);
  TRect all;
  bool any = false;
  // These composes change only their own areas, whose kept pixels are taken right after: they
  // keep what is kept. (Reset on every way out, a throw included.)
  struct TRefreshing {
    bool& Flag;
    explicit TRefreshing(bool& flag) : Flag(flag) { Flag = true; }
    ~TRefreshing() { Flag = false; }
  } refreshing(refreshingKept_);
  for (size_t i = 0; i < count; ++i) {
    const TRect& r = rects[i];
    if (!RectNotEmpty(r)) continue;
    const bool keyed = keys[i] != kNotKept && RectIntersection(r, surface) == r;
    if (const uint32_t* kept = keyed ? kept_.Find(r, keys[i]) : nullptr) {
      TKeptAreas::Put(r, kept, bits, stride);
      MarkUnpresented(r);
    } else {
      RectRedraw(r);
      if (keyed) {
        params_.Graphics->Flush(Gdiplus::FlushIntentionSync);
        kept_.Keep(r, keys[i], bits, stride);
      }
    }
    all = any ? RectUnion(all, r) : r;
    any = true;
  }
  if (any) RectPresent(all);
}

uint32_t* TstdUIContainer::SurfacePixels(size_t* stride) {
  *stride = 0;
  if (!SurfaceOnOwnDib() ||
      params_.Graphics->GetCompositingMode() != Gdiplus::CompositingModeSourceOver)
    return nullptr;
  params_.Graphics->Flush(Gdiplus::FlushIntentionSync);
  return SurfaceBufferBits(dib_.get(), stride);
}

void TstdUIContainer::ForgetKept() {
  if (!refreshingKept_) kept_.Clear();
}

// ---- Finding elements and coordinates -----------------------------------------------------------

uint8_t TstdUIContainer::FindByName(const std::wstring& name, TstdUIBase** element) const {
  if (name.empty() || elements_.empty()) return kindNone;
  const std::wstring wanted = AsciiLower(name);
  for (const auto& e : elements_) {
    if (e && AsciiLower(e->Name()) == wanted) {
      if (element) *element = e.get();
      return e->GetKind();
    }
  }
  return kindNone;
}

uint8_t TstdUIContainer::HitTest(TPoint point, TstdUIBase** element) const {
  TPoint w = point;
  ToWindowPoint(w);
  if (!params_.AttachRect.Contains(w) || elements_.empty()) return kindNone;
  for (size_t i = elements_.size(); i-- > 0;) {
    TstdUIBase* e = elements_[i].get();
    if (e && e->Visible() && e->GetRect().Contains(point)) {
      if (element) *element = e;
      return e->GetKind();
    }
  }
  return kindNone;
}

void TstdUIContainer::ToContainerPoint(TPoint& p) const {
  p.X -= params_.AttachRect.Left;
  p.Y -= params_.AttachRect.Top;
}
void TstdUIContainer::ToContainerRect(TRect& r) const {
  r.Left -= params_.AttachRect.Left;
  r.Right -= params_.AttachRect.Left;
  r.Top -= params_.AttachRect.Top;
  r.Bottom -= params_.AttachRect.Top;
}
void TstdUIContainer::ToWindowPoint(TPoint& p) const {
  p.X += params_.AttachRect.Left;
  p.Y += params_.AttachRect.Top;
}
void TstdUIContainer::ToWindowRect(TRect& r) const {
  r.Left += params_.AttachRect.Left;
  r.Right += params_.AttachRect.Left;
  r.Top += params_.AttachRect.Top;
  r.Bottom += params_.AttachRect.Top;
}

// ---- Adding elements ----------------------------------------------------------------------------

template <class T, class Setup>
bool TstdUIContainer::AddElement(T** element, Setup&& setup) {
  // The list grows first (a handler reached from setup may already find the element) and shrinks
  // again when anything fails, so a failed Add leaves it as it was.
  ForgetKept();
  elements_.emplace_back();
  try {
    auto made = std::make_unique<T>(this);
    T* raw = made.get();
    elements_.back() = std::move(made);
    setup(*raw);
    if (element) *element = raw;
    return true;
  } catch (...) {
    elements_.pop_back();
    return false;
  }
}

bool TstdUIContainer::AddImage(TstdUIimage** element, std::shared_ptr<Gdiplus::Image> image,
                               const std::wstring& name, int32_t aLeft, int32_t aTop,
                               int32_t aWidth, int32_t aHeight, bool bRefresh) {
  return AddElement(element, [&](TstdUIimage& e) {
    e.SetName(name);
    e.SetImage(image);
    if (aWidth == -1) aWidth = image ? static_cast<int32_t>(image->GetWidth()) : 0;
    if (aHeight == -1) aHeight = image ? static_cast<int32_t>(image->GetHeight()) : 0;
    e.Move(aLeft == -1 ? 0 : aLeft, aTop == -1 ? 0 : aTop, aWidth, aHeight, bRefresh);
  });
}

bool TstdUIContainer::AddButton(TstdUIbutton** element, std::shared_ptr<Gdiplus::Image> image,
                                const std::wstring& name, int32_t aLeft, int32_t aTop,
                                int32_t aWidth, int32_t aHeight, bool bRefresh) {
  return AddElement(element, [&](TstdUIbutton& e) {
    e.SetName(name);
    e.SetImage(image);
    int32_t w = image ? static_cast<int32_t>(image->GetWidth()) : 0;
    if (aWidth == -1) aWidth = StripLookWidth(w, e.PicNum());
    if (aHeight == -1) aHeight = image ? static_cast<int32_t>(image->GetHeight()) : 0;
    e.Move(aLeft == -1 ? 0 : aLeft, aTop == -1 ? 0 : aTop, aWidth, aHeight, bRefresh);
  });
}

bool TstdUIContainer::AddImageFromFile(TstdUIimage** element, const std::wstring& fileName,
                                       const std::wstring& name, int32_t aLeft, int32_t aTop,
                                       int32_t aWidth, int32_t aHeight, bool bRefresh) {
  std::shared_ptr<Gdiplus::Image> image = LoadImageFile(fileName);
  if (!image) return false;
  return AddImage(element, image, name, aLeft, aTop, aWidth, aHeight, bRefresh);
}

bool TstdUIContainer::AddButtonFromFile(TstdUIbutton** element, const std::wstring& fileName,
                                        const std::wstring& name, int32_t aLeft, int32_t aTop,
                                        int32_t aWidth, int32_t aHeight, bool bRefresh) {
  std::shared_ptr<Gdiplus::Image> image = LoadImageFile(fileName);
  if (!image) return false;
  return AddButton(element, image, name, aLeft, aTop, aWidth, aHeight, bRefresh);
}

bool TstdUIContainer::AddGraphics(TstdUIGraphics** element, const std::wstring& name,
                                  int32_t aLeft, int32_t aTop, int32_t aWidth, int32_t aHeight,
                                  bool bRefresh) {
  return AddElement(element, [&](TstdUIGraphics& e) {
    e.SetName(name);
    e.Move(aLeft == -1 ? 0 : aLeft, aTop == -1 ? 0 : aTop, aWidth == -1 ? 0 : aWidth,
           aHeight == -1 ? 0 : aHeight, bRefresh);
  });
}

bool TstdUIContainer::AddLabel(TstdUIlabel** element, const std::wstring& name,
                               const std::wstring& caption, int32_t aLeft, int32_t aTop,
                               int32_t aWidth, int32_t aHeight, bool bRefresh) {
  return AddElement(element, [&](TstdUIlabel& e) {
    e.SetName(name);
    // A label sizes itself to its caption: -1 width and height stay -1 (kept).
    e.Move(aLeft == -1 ? 0 : aLeft, aTop == -1 ? 0 : aTop, aWidth, aHeight, bRefresh);
    e.SetCaption(caption);
  });
}

// ---- Helpers the element kinds share -------------------------------------------------------------

TShiftState ShiftOfMouse(const TWMMouse& mouse) {
  return ShiftStateFromKeys(mouse.Keys, GetKeyState(VK_MENU) < 0);
}

TMouseButton ButtonOfMessage(uint32_t msg) {
  switch (msg) {
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_RBUTTONDBLCLK:
      return mbRight;
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP:
    case WM_MBUTTONDBLCLK:
      return mbMiddle;
    default:
      return mbLeft;
  }
}

bool CursorInContainer(const IstdUIContainer* container, HWND host, TPoint& point) {
  if (!container || !host) return false;
  POINT p;
  if (!GetCursorPos(&p) || !ScreenToClient(host, &p)) return false;
  point = {p.x, p.y};
  container->ToContainerPoint(point);
  return true;
}

bool CursorInRect(const IstdUIContainer* container, HWND host, const TRect& rect) {
  TPoint p;
  return CursorInContainer(container, host, p) && rect.Contains(p);
}

bool CursorOverElement(const IstdUIContainer* container, HWND host, const TstdUIBase* element) {
  if (!container || !host) return false;
  POINT screen;
  if (!GetCursorPos(&screen) || WindowFromPoint(screen) != host) return false;
  POINT client = screen;
  if (!ScreenToClient(host, &client)) return false;
  TPoint p{client.x, client.y};
  container->ToContainerPoint(p);
  TstdUIBase* hit = nullptr;
  return container->HitTest(p, &hit) != kindNone && hit == element;
}

TPoint ElementPoint(const IstdUIContainer* container, const TWMMouse& mouse, int32_t left,
                    int32_t top) {
  TRect a = container->AttachRect();
  return {mouse.XPos - left - a.Left, mouse.YPos - top - a.Top};
}

void ReportElementButton(const IstdUIContainer* container, TstdUIBase* sender,
                         const TWMMouse& mouse, int32_t left, int32_t top, int32_t& downTime,
                         bool report) {
  const TPoint p = ElementPoint(container, mouse, left, top);
  const std::wstring name = sender->Name();
  switch (mouse.Msg) {
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
      downTime = CurrentMessageTime();
      if (report && container->GetOnMouseDown())
        container->GetOnMouseDown()(sender, name, ButtonOfMessage(mouse.Msg), ShiftOfMouse(mouse),
                                    p.X, p.Y);
      break;
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
    case WM_MBUTTONUP:
      if (report && container->GetOnMouseUp())
        container->GetOnMouseUp()(sender, name, ButtonOfMessage(mouse.Msg), ShiftOfMouse(mouse),
                                  p.X, p.Y);
      // Any button makes a click, as long as some press on this element came less than 800 ms
      // before the release.
      if (report && container->GetOnClick() &&
          MessageTimeSpan(CurrentMessageTime(), downTime) < kClickMillis)
        container->GetOnClick()(sender, name);
      break;
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDBLCLK:
      if (report && container->GetOnDbClick()) container->GetOnDbClick()(sender, name);
      break;
  }
}

ScopedClip::ScopedClip(Gdiplus::Graphics* g, const TRect& rect) : g_(g), state_(g->Save()) {
  g_->IntersectClip(Gdiplus::Rect(rect.Left, rect.Top, rect.Width(), rect.Height()));
}

ScopedClip::~ScopedClip() { g_->Restore(state_); }

void DrawPieceClipped(Gdiplus::Graphics* g, Gdiplus::Image* image, const TSizeRect& src,
                      const TSizeRect& dst, const TRect& clip, Gdiplus::ImageAttributes* attrs) {
  if (!g || !image || dst.Width <= 0 || dst.Height <= 0 || src.Width <= 0 || src.Height <= 0)
    return;
  const TRect whole = PieceRect(dst);
  const TRect c = RectIntersection(whole, clip);
  if (!RectNotEmpty(c)) return;
  if (src.Width == dst.Width && src.Height == dst.Height) {
    // 1:1: copy just the matching part of the source.
    g->DrawImage(image, Gdiplus::Rect(c.Left, c.Top, c.Width(), c.Height()),
                 src.X + (c.Left - dst.X), src.Y + (c.Top - dst.Y), c.Width(), c.Height(),
                 Gdiplus::UnitPixel, attrs);
    return;
  }
  // Stretched: the same call as the whole draw, cut to the clip, so the pixels inside the clip are
  // exactly those of the whole draw (interpolation near the cut included). The work is that of
  // the whole piece: large stretched pictures are kept pre-rendered by their element instead.
  ScopedClip scoped(g, c);
  g->DrawImage(image, Gdiplus::Rect(dst.X, dst.Y, dst.Width, dst.Height), src.X, src.Y, src.Width,
               src.Height, Gdiplus::UnitPixel, attrs);
}
