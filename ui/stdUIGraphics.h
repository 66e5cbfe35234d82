// TstdUIGraphics: the free-drawing element. It owns a bitmap of its own size (its surface) on
// which its owner draws with GDI+; when the container repaints, the element copies the surface
// into the container's surface at its bounds. It does not interpret the mouse: every message the
// container routes to it goes, unchanged (window coordinates), to OnEventMouseMsg, and it reports
// only entering and leaving, through its own events (never through the container's).
//
// The owner's usual update of a part of the surface: ClearRect(r); draw into Graphics() within r;
// LocalToContainerRect(r); RectRefresh(r).
#pragma once

#include "platform/Timer.h"
#include "ui/stdUIContainer.h"

#include <memory>

struct TstdUIGraphicsParams {
  std::wstring Name;
  HWND HostHandle = nullptr;                    // not owned: the container's host window
  std::shared_ptr<Gdiplus::Image> Image;        // the surface (32 bpp ARGB); null while 0-sized
  std::shared_ptr<Gdiplus::Graphics> Graphics;  // on the surface; null while 0-sized
  int32_t Top = 0, Left = 0, Width = 0, height = 0;  // container coordinates
  bool Visible = true;
  bool Entered = false;  // the cursor is inside and no leave was reported yet
  Gdiplus::SmoothingMode SmoothingMode = Gdiplus::SmoothingModeAntiAlias;
  Gdiplus::InterpolationMode InterpolationMode = Gdiplus::InterpolationModeHighQualityBicubic;
};

class TstdUIGraphics : public TstdUIBase {
 public:
  // container: not owned; outlives the element (it owns it).
  explicit TstdUIGraphics(IstdUIContainer* container);
  ~TstdUIGraphics() override;

  // Events (each called only when set).
  TNotifyEvent OnResize;         // Width or Height was written
  TNotifyEvent OnResetGraphics;  // a new surface was made (ResetGraphics, ClearRect)
  TOnRedraw OnRedraw;            // Redraw is about to copy the surface
  TOnRectRedraw OnRectRedraw;    // RectRedraw is about to copy part of it
  TOnRefresh OnRefresh;
  TOnRectRefresh OnRectRefresh;
  TOnEventMouseMsg OnEventMouseMsg;  // every routed mouse message, window coordinates
  TOnVisible OnVisible;
  TOnMove OnMove;
  TNotifyEvent OnMouseEnter;
  TNotifyEvent OnMouseLeave;

  const TstdUIGraphicsParams& Params() const { return params_; }
  void SetParams(const TstdUIGraphicsParams& params) { params_ = params; }

  int32_t Top() const override { return params_.Top; }
  void SetTop(int32_t v) override { params_.Top = v; }
  int32_t Left() const override { return params_.Left; }
  void SetLeft(int32_t v) override { params_.Left = v; }
  int32_t Width() const override { return params_.Width; }
  void SetWidth(int32_t v) override;   // OnResize, then ResetGraphics
  int32_t Height() const override { return params_.height; }
  void SetHeight(int32_t v) override;  // OnResize, then ResetGraphics
  bool Visible() const override { return params_.Visible; }
  void SetVisible(bool v) override;    // OnVisible; nothing is repainted
  // Replaces the surface bitmap reference only; Graphics keeps drawing on the old one until the
  // next ResetGraphics.
  std::shared_ptr<Gdiplus::Image> Image() const override { return params_.Image; }
  void SetImage(std::shared_ptr<Gdiplus::Image> image) override { params_.Image = std::move(image); }
  // The surface's graphics (not the container's); null while the surface has no size.
  Gdiplus::Graphics* Graphics() const override { return params_.Graphics.get(); }
  std::wstring Name() const override { return params_.Name; }
  void SetName(const std::wstring& name) override { params_.Name = name; }
  TRect GetRect() const override;
  uint8_t GetKind() const override { return kindGraphics; }
  bool IsMouseIn() const override;
  bool IsMouseOver() const override;
  void Redraw() override;
  void RectRedraw(const TRect& destRect) override;
  void Refresh() override;
  void RectRefresh(const TRect& destRect) override;
  // RectRefresh of several rectangles (container coordinates) with one present of the rectangle
  // that holds them (IstdUIContainer::RectsRefresh); OnRectRefresh reports each of them.
  void RectsRefresh(const TRect* destRects, size_t count);
  // The same with a key for each rectangle (IstdUIContainer::RectsRefreshKept).
  void RectsRefreshKept(const TRect* destRects, const uint64_t* keys, size_t count);

  // The surface's pixels for writing in place: 32 bpp ARGB (the pixel is the ARGB value), rows
  // Stride pixels apart, Width x Height; GDI+ drawing still pending is done first. Bits is null
  // when there is no surface or it is not one this element made (SetImage replaced it).
  struct TPixels {
    uint32_t* Bits = nullptr;  // not owned: valid until the surface is made anew
    size_t Stride = 0;
    int32_t Width = 0, Height = 0;
  };
  TPixels Pixels();
  void EventMouseMsg(TWMMouse& pMouse) override;
  // -1 keeps a value; a new surface when both a width and a height are given (no OnResize).
  void Move(int32_t aLeft, int32_t aTop, int32_t aWidth, int32_t aHeight, bool bRefresh) override;

  // A new, fully transparent surface of Width x Height; OnResetGraphics.
  void ResetGraphics();
  // Width := width with the drawn pixels kept: the surface is cut anew from the same buffer, the
  // columns it gains filled with `fill` (what the owner's clear leaves there). False, with
  // nothing changed, when the buffer cannot hold the width (then resize and repaint).
  // OnResetGraphics, as for a new surface.
  bool SetWidthKeepingPixels(int32_t width, Gdiplus::ARGB fill);
  // Makes rect (surface coordinates) fully transparent, the rest unchanged; OnResetGraphics.
  void ClearRect(const TRect& rect);
  // Surface -> container coordinates (adds Left, Top).
  void LocalToContainerRect(TRect& rect) const;
  // Container -> surface coordinates (subtracts Left, Top).
  void ContainerToLocalPoint(TPoint& point) const;

  // The leave timer's tick (public so a test can step it).
  void LeaveTimerTick();
  bool LeaveTimerRunning() const { return leaveTimer_.Enabled(); }

 private:
  // Draws the part clip (container coordinates, inside GetRect) of the surface into the
  // container's pixels directly, blended as the GDI+ draw would blend it, when the surface is
  // one this element made at its own size and the container hands out its pixels. False: the
  // caller draws with GDI+ (under Wine that blends pixel by pixel through calls, about 10 ns
  // each).
  bool BlendInto(const TRect& clip);

  IstdUIContainer* container_;  // not owned
  TstdUIGraphicsParams params_;
  TTimer leaveTimer_;           // owned: stops with the element
  std::shared_ptr<TDibBuffer> buffer_;  // the pixels of the surface (shared with it)
  Gdiplus::Image* bufferImage_ = nullptr;  // not owned: the surface cut from buffer_
};
