// The windowless element model of the skinned windows.
//
// A TstdUIContainer takes over one rectangle of a form's client area (AttachRect). It keeps an
// off-screen 32 bpp ARGB surface of that size and an ordered list of light elements (images,
// buttons, labels, drawing surfaces) that paint themselves into the surface. The container
// replaces the window procedure of the host window: WM_PAINT copies the surface onto the window,
// and mouse messages inside AttachRect go to the topmost visible element under the point before
// the window's own procedure sees them (it still sees every message).
//
// Coordinates: "window" = client coordinates of the host window; "container" = window minus the
// AttachRect origin (surface pixel (x, y) shows at window (x + AttachRect.Left, y + Top));
// "element" = container minus the element's Left/Top. Right and bottom edges are exclusive.
//
// Ownership: the container owns its elements (they live as long as the container, which lives as
// long as its form); Add operations hand out non-owning pointers. Elements keep a non-owning
// IstdUIContainer pointer back. GDI+ images are shared references (std::shared_ptr). Each element
// owns its timer, so a tick can never reach an element that is gone.
//
// Events: a form handles all elements in the container's seven shared events and tells them apart
// by Sender or ctlName (the element's Name). Events are std::function; an empty one is skipped.
#pragma once

#include "platform/GdiplusInc.h"
#include "ui/KeptAreas.h"
#include "ui/stdUItype.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class TForm;
class TstdUIGraphics;
class TstdUIbutton;
class TstdUIimage;
class TstdUIlabel;
class IstdUIContainer;
struct TDibBuffer;  // ui/stdUIContainer.cpp

// Element kinds as GetKind, FindByName and HitTest report them (0: nothing).
enum : uint8_t { kindNone = 0, kindImage = 1, kindButton = 2, kindLabel = 3, kindGraphics = 4 };

// ---- The element contract -----------------------------------------------------------------------
// What the container calls on an element. Every operation does nothing (or returns an empty value)
// here; the element kinds fill them in. Bounds are container coordinates.
class TstdUIBase {
 public:
  virtual ~TstdUIBase() = default;

  virtual int32_t Top() const { return 0; }
  virtual void SetTop(int32_t) {}
  virtual int32_t Left() const { return 0; }
  virtual void SetLeft(int32_t) {}
  virtual int32_t Width() const { return 0; }
  virtual void SetWidth(int32_t) {}
  virtual int32_t Height() const { return 0; }
  virtual void SetHeight(int32_t) {}
  // An invisible element paints nothing and receives no mouse message.
  virtual bool Visible() const { return false; }
  virtual void SetVisible(bool) {}
  // The element's picture (a shared reference).
  virtual std::shared_ptr<Gdiplus::Image> Image() const { return nullptr; }
  virtual void SetImage(std::shared_ptr<Gdiplus::Image>) {}
  // The GDI+ graphics the element draws with (not owned by the caller); may be null.
  virtual Gdiplus::Graphics* Graphics() const { return nullptr; }
  virtual bool ShowTip() const { return false; }
  virtual void SetShowTip(bool) {}
  virtual std::wstring TipText() const { return std::wstring(); }
  virtual void SetTipText(const std::wstring&) {}
  // (Left, Top, Left + Width, Top + Height).
  virtual TRect GetRect() const { return TRect(); }
  // kindImage, kindButton, kindLabel or kindGraphics.
  virtual uint8_t GetKind() const { return kindNone; }
  // The cursor, in container coordinates, lies in GetRect, whatever lies above the element.
  virtual bool IsMouseIn() const { return false; }
  virtual std::wstring Name() const { return std::wstring(); }
  virtual void SetName(const std::wstring&) {}
  // Paints the whole element into the container's surface.
  virtual void Redraw() {}
  // Paints only the part of the element inside destRect (container coordinates).
  virtual void RectRedraw(const TRect& /*destRect*/) {}
  // Asks the container to RectRefresh(GetRect()).
  virtual void Refresh() {}
  // Asks the container to RectRefresh(destRect).
  virtual void RectRefresh(const TRect& /*destRect*/) {}
  // One mouse message routed by the container; XPos/YPos are window coordinates.
  virtual void EventMouseMsg(TWMMouse& /*pMouse*/) {}
  // Sets the bounds; -1 keeps a value. With bRefresh, RectRefresh of old bounds union new ones.
  virtual void Move(int32_t /*aLeft*/, int32_t /*aTop*/, int32_t /*aWidth*/, int32_t /*aHeight*/,
                    bool /*bRefresh*/) {}
  // The window under the cursor is the host window and HitTest there finds this very element.
  virtual bool IsMouseOver() const { return false; }
};

// ---- The container's state --------------------------------------------------------------------------
struct TstdUIContainerParams {
  std::wstring Name;             // ctlName when the container reports for itself
  TForm* OwnerForm = nullptr;    // not owned: the form the container belongs to
  WNDPROC OldWndProc = nullptr;  // the host window's procedure before Attach
  HWND HostHandle = nullptr;     // not owned: the host window
  TRect AttachRect;              // the part of the host's client area the container owns
  std::shared_ptr<Gdiplus::Graphics> Graphics;  // on the surface; null while there is none
  std::shared_ptr<Gdiplus::Image> Image;        // the surface: AttachRect-sized 32 bpp ARGB bitmap
  Gdiplus::ARGB BackColor = 0;   // colour under all elements
  // The DPI its owner form draws at: elements with metrics of their own (the toolbar, the tab
  // bar) scale their 96-DPI sizes by it. The form sets it and lays the elements out again.
  uint32_t Dpi = 96;
};

// A 32 bpp ARGB bitmap and a graphics object on it. The graphics holds a reference to the bitmap,
// so it can never outlive what it draws on. Both are null when GDI+ cannot make the bitmap (for
// example a width or height of 0).
struct TstdUISurface {
  std::shared_ptr<Gdiplus::Image> Image;
  std::shared_ptr<Gdiplus::Graphics> Graphics;
};
TstdUISurface MakeSurface(int32_t width, int32_t height);
// A width x height surface filled with fill, whose pixels live in buffer: a DIB section selected
// into a memory DC, kept and reused while the surface fits in it (made, with room to grow, when
// it does not). For surfaces remade on every resize step. The surface holds the buffer; a
// surface cut earlier from the same buffer shares its pixels.
TstdUISurface MakeSurfaceIn(std::shared_ptr<TDibBuffer>& buffer, int32_t width, int32_t height,
                            Gdiplus::ARGB fill);
// A width x height surface cut anew from buffer (which already holds a surface oldWidth wide):
// the pixels of the first min(oldWidth, width) columns stay, the columns beyond oldWidth are
// filled with fill. Empty (buffer untouched) when the buffer cannot hold it.
TstdUISurface RecutSurface(const std::shared_ptr<TDibBuffer>& buffer, int32_t oldWidth,
                           int32_t width, int32_t height, Gdiplus::ARGB fill);
// The memory DC the buffer's DIB is selected into (null for none); owned by the buffer.
HDC SurfaceBufferDC(const TDibBuffer* buffer);
// The buffer's pixels (32 bpp ARGB rows, *stride pixels apart; owned by the buffer), or null.
uint32_t* SurfaceBufferBits(const TDibBuffer* buffer, size_t* stride);

// ---- The interface the elements see --------------------------------------------------------------
class IstdUIContainer {
 public:
  virtual TForm* GetOwnerForm() const = 0;
  virtual void SetOwnerForm(TForm* form) = 0;
  // The replacement window procedure: every message of the host window comes here first.
  virtual LRESULT WndProc(UINT msg, WPARAM wParam, LPARAM lParam) = 0;
  virtual Gdiplus::ARGB BackColor() const = 0;
  virtual void SetBackColor(Gdiplus::ARGB color) = 0;  // shows at the next redraw
  // The DPI the elements draw at (TstdUIContainerParams::Dpi).
  virtual uint32_t Dpi() const = 0;
  virtual TRect AttachRect() const = 0;
  // Stores it and makes a new surface (cleared to BackColor) of its size.
  virtual void SetAttachRect(const TRect& rect) = 0;
  // The surface and its graphics (null while there is no surface).
  virtual Gdiplus::Graphics* Graphics() const = 0;
  virtual void SetGraphics(std::shared_ptr<Gdiplus::Graphics> graphics) = 0;
  virtual std::shared_ptr<Gdiplus::Image> Image() const = 0;
  virtual void SetImage(std::shared_ptr<Gdiplus::Image> image) = 0;
  virtual TstdUIContainerParams Params() const = 0;
  virtual void SetParams(const TstdUIContainerParams& params) = 0;
  // The seven shared events.
  virtual const TOnClick& GetOnClick() const = 0;
  virtual const TOnMouseUp& GetOnMouseUp() const = 0;
  virtual const TOnMouseDown& GetOnMouseDown() const = 0;
  virtual const TOnMouseMove& GetOnMouseMove() const = 0;
  virtual const TOnMouseEnter& GetOnMouseEnter() const = 0;
  virtual const TOnMouseLeave& GetOnMouseLeave() const = 0;
  virtual const TOnDbClick& GetOnDbClick() const = 0;

  virtual void Attach(HWND hwnd, const TRect& rect) = 0;
  virtual void Detach() = 0;
  // Each Add returns true when the element was made and registered; `element` (may be null)
  // receives it (not owned). Bounds of -1 are resolved as each Add describes.
  virtual bool AddImageFromFile(TstdUIimage** element, const std::wstring& fileName,
                                const std::wstring& name, int32_t aLeft, int32_t aTop,
                                int32_t aWidth, int32_t aHeight, bool bRefresh) = 0;
  virtual bool AddImage(TstdUIimage** element, std::shared_ptr<Gdiplus::Image> image,
                        const std::wstring& name, int32_t aLeft, int32_t aTop, int32_t aWidth,
                        int32_t aHeight, bool bRefresh) = 0;
  virtual bool AddButtonFromFile(TstdUIbutton** element, const std::wstring& fileName,
                                 const std::wstring& name, int32_t aLeft, int32_t aTop,
                                 int32_t aWidth, int32_t aHeight, bool bRefresh) = 0;
  virtual bool AddButton(TstdUIbutton** element, std::shared_ptr<Gdiplus::Image> image,
                         const std::wstring& name, int32_t aLeft, int32_t aTop, int32_t aWidth,
                         int32_t aHeight, bool bRefresh) = 0;
  // A new surface cleared to BackColor; elements are not repainted (call Redraw or Refresh).
  virtual void ResetGraphics() = 0;
  // While true, neither the container nor its drawing elements make a surface (Graphics is null,
  // nothing is drawn): a window that stays hidden for a long time holds no pixels until it is
  // first shown (SetSurfaceDeferred).
  virtual bool SurfaceDeferred() const = 0;
  // Painting, rectangles in container coordinates: Redraw/RectRedraw compose the surface,
  // Present/RectPresent copy it onto the window, Refresh/RectRefresh do both.
  virtual void Redraw() = 0;
  virtual void RectRedraw(const TRect& rect) = 0;
  virtual void Present() = 0;
  virtual void RectPresent(const TRect& rect) = 0;
  virtual void Refresh() = 0;
  virtual void RectRefresh(const TRect& rect) = 0;
  // Composes each of count rectangles and presents the rectangle that holds them all, once: a
  // change made of many small parts (the tab bar's loading icons) costs one copy to the window
  // and no composing between the parts.
  virtual void RectsRefresh(const TRect* rects, size_t count) = 0;
  // RectsRefresh for areas that show one of a few looks over and over (the tab bar's loading
  // icons). keys[i] is the caller's promise about rects[i]: the same rectangle and key stand for
  // the same pixels of every element there (kNotKept: no promise, compose it). While nothing was
  // composed since, outside these calls, a kept area is copied from its last composition instead
  // of composed again; the pixels are those composing would give.
  static constexpr uint64_t kNotKept = ~0ull;
  virtual void RectsRefreshKept(const TRect* rects, const uint64_t* keys, size_t count) = 0;
  // The surface's pixels for an element that draws into them itself (32 bpp ARGB rows, *stride
  // pixels apart, AttachRect's size), pending GDI+ drawing done; null (draw with GDI+) unless the
  // surface is the container's own buffer and GDI+ would blend source over onto it.
  virtual uint32_t* SurfacePixels(size_t* stride) = 0;
  // Both return the element's kind (0 when nothing matches, element then untouched).
  // FindByName compares names without regard to ASCII case; the first added wins.
  virtual uint8_t FindByName(const std::wstring& name, TstdUIBase** element) const = 0;
  // point in container coordinates; the topmost visible element that holds it.
  virtual uint8_t HitTest(TPoint point, TstdUIBase** element) const = 0;
  virtual void ToContainerPoint(TPoint& point) const = 0;
  virtual void ToContainerRect(TRect& rect) const = 0;
  virtual void ToWindowPoint(TPoint& point) const = 0;
  virtual void ToWindowRect(TRect& rect) const = 0;

 protected:
  ~IstdUIContainer() = default;  // never deleted through the interface
};

// ---- The container ------------------------------------------------------------------------------
class TstdUIContainer : public TstdUIBase, public IstdUIContainer {
 public:
  // ownerForm: not owned; owner of the elements' timers. BackColor starts as the opaque
  // button-face colour. No window, no surface, no elements yet.
  explicit TstdUIContainer(TForm* ownerForm);
  ~TstdUIContainer() override;  // detaches, then frees the elements
  TstdUIContainer(const TstdUIContainer&) = delete;
  TstdUIContainer& operator=(const TstdUIContainer&) = delete;

  // The seven shared events (assign them; elements report through them).
  TOnClick OnClick;
  TOnMouseUp OnMouseUp;
  TOnMouseDown OnMouseDown;
  TOnMouseMove OnMouseMove;
  TOnMouseEnter OnMouseEnter;
  TOnMouseLeave OnMouseLeave;
  TOnDbClick OnDbClick;

  std::wstring Name() const override { return params_.Name; }
  void SetName(const std::wstring& name) override { params_.Name = name; }

  // IstdUIContainer
  TForm* GetOwnerForm() const override { return params_.OwnerForm; }
  void SetOwnerForm(TForm* form) override { params_.OwnerForm = form; }
  LRESULT WndProc(UINT msg, WPARAM wParam, LPARAM lParam) override;
  Gdiplus::ARGB BackColor() const override { return params_.BackColor; }
  void SetBackColor(Gdiplus::ARGB color) override {
    params_.BackColor = color;
    ForgetKept();
  }
  uint32_t Dpi() const override { return params_.Dpi; }
  // Stores it; the form lays out and redraws the elements for it.
  void SetDpi(uint32_t dpi) { params_.Dpi = dpi ? dpi : 96; }
  TRect AttachRect() const override { return params_.AttachRect; }
  void SetAttachRect(const TRect& rect) override;
  Gdiplus::Graphics* Graphics() const override { return params_.Graphics.get(); }
  void SetGraphics(std::shared_ptr<Gdiplus::Graphics> graphics) override {
    params_.Graphics = std::move(graphics);
  }
  std::shared_ptr<Gdiplus::Image> Image() const override { return params_.Image; }
  void SetImage(std::shared_ptr<Gdiplus::Image> image) override { params_.Image = std::move(image); }
  TstdUIContainerParams Params() const override { return params_; }
  // Replaces the record; OldWndProc stays, since it belongs to the installed window procedure.
  void SetParams(const TstdUIContainerParams& params) override;
  const TOnClick& GetOnClick() const override { return OnClick; }
  const TOnMouseUp& GetOnMouseUp() const override { return OnMouseUp; }
  const TOnMouseDown& GetOnMouseDown() const override { return OnMouseDown; }
  const TOnMouseMove& GetOnMouseMove() const override { return OnMouseMove; }
  const TOnMouseEnter& GetOnMouseEnter() const override { return OnMouseEnter; }
  const TOnMouseLeave& GetOnMouseLeave() const override { return OnMouseLeave; }
  const TOnDbClick& GetOnDbClick() const override { return OnDbClick; }

  void Attach(HWND hwnd, const TRect& rect) override;
  void Detach() override;
  bool AddImageFromFile(TstdUIimage** element, const std::wstring& fileName,
                        const std::wstring& name, int32_t aLeft, int32_t aTop, int32_t aWidth,
                        int32_t aHeight, bool bRefresh) override;
  bool AddImage(TstdUIimage** element, std::shared_ptr<Gdiplus::Image> image,
                const std::wstring& name, int32_t aLeft, int32_t aTop, int32_t aWidth,
                int32_t aHeight, bool bRefresh) override;
  bool AddButtonFromFile(TstdUIbutton** element, const std::wstring& fileName,
                         const std::wstring& name, int32_t aLeft, int32_t aTop, int32_t aWidth,
                         int32_t aHeight, bool bRefresh) override;
  bool AddButton(TstdUIbutton** element, std::shared_ptr<Gdiplus::Image> image,
                 const std::wstring& name, int32_t aLeft, int32_t aTop, int32_t aWidth,
                 int32_t aHeight, bool bRefresh) override;
  void ResetGraphics() override;
  void Redraw() override;
  void RectRedraw(const TRect& rect) override;
  void Present() override;
  void RectPresent(const TRect& rect) override;
  void Refresh() override;
  void RectRefresh(const TRect& rect) override;
  void RectsRefresh(const TRect* rects, size_t count) override;
  // Copies kept areas only on a surface of its own with an opaque BackColor: there a
  // composition depends on the elements alone. Otherwise (a see-through surface blends over
  // its old pixels) exactly RectsRefresh.
  void RectsRefreshKept(const TRect* rects, const uint64_t* keys, size_t count) override;
  uint32_t* SurfacePixels(size_t* stride) override;
  uint8_t FindByName(const std::wstring& name, TstdUIBase** element) const override;
  uint8_t HitTest(TPoint point, TstdUIBase** element) const override;
  void ToContainerPoint(TPoint& point) const override;
  void ToContainerRect(TRect& rect) const override;
  void ToWindowPoint(TPoint& point) const override;
  void ToWindowRect(TRect& rect) const override;

  bool SurfaceDeferred() const override { return surfaceDeferred_; }
  // True: the surfaces are let go and none is made until this is set false again (before Attach,
  // a window created hidden makes none at all). False: the container's surface and every drawing
  // element's surface are made (cleared) for their sizes; the owner then draws and composes.
  void SetSurfaceDeferred(bool deferred);

  // Operations of the class only.
  bool AddGraphics(TstdUIGraphics** element, const std::wstring& name, int32_t aLeft, int32_t aTop,
                   int32_t aWidth, int32_t aHeight, bool bRefresh);
  bool AddLabel(TstdUIlabel** element, const std::wstring& name, const std::wstring& caption,
                int32_t aLeft, int32_t aTop, int32_t aWidth, int32_t aHeight, bool bRefresh);
  // A message of that code is waiting in the queue for HostHandle (WM_PAINT after a resize:
  // then Redraw and let the pending paint present, else Refresh).
  bool PaintPending(UINT messageCode) const;

  // A resize step that keeps what is composed. With the same height, a surface still cut from the
  // container's own buffer and a buffer that holds the new width, the surface takes the new width
  // and keeps its pixels where both widths meet (columns it gains hold BackColor): true. Otherwise
  // as SetAttachRect (a new surface, cleared): false.
  bool SetAttachRectKeepingPixels(const TRect& rect);
  // Moves the composed pixels of rect (container coordinates; after SetAttachRectKeepingPixels
  // narrowed the surface, it may still name the columns it had) dx columns sideways, as far as
  // they land on the surface; columns it leaves keep their old pixels. What the window must show
  // again is the caller's to say (MarkUnpresented): moved pixels often equal the ones they land
  // on. False (nothing moved) when the surface is not cut from the container's own buffer.
  bool ShiftPixels(const TRect& rect, int32_t dx);
  // Presents what was composed since it was last presented, if anything. The host's paint
  // presents that too, with the part of the surface the paint was asked to draw.
  void PresentComposed();
  // Counts rect (container coordinates) among what waits to be presented. Composing marks what
  // it composed by itself.
  void MarkUnpresented(const TRect& rect);
  // How many times the whole surface was composed (Redraw) so far.
  uint32_t WholeComposes() const { return wholeComposes_; }
  // The memory RectsRefreshKept holds for the areas it kept.
  size_t KeptBytes() const { return kept_.Bytes(); }

  // The elements in z-order (index 0 at the bottom); not owned by the caller.
  size_t ElementCount() const { return elements_.size(); }
  TstdUIBase* Element(size_t index) const {
    return index < elements_.size() ? elements_[index].get() : nullptr;
  }

 private:
  static LRESULT CALLBACK HostWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
  void DispatchMouse(TWMMouse& mouse);
  // Registers a new element: shared steps of every Add (name, bounds, rollback on failure).
  template <class T, class Setup>
  bool AddElement(T** element, Setup&& setup);
  void PresentPart(const TRect& rect);

  TstdUIContainerParams params_;
  std::vector<std::unique_ptr<TstdUIBase>> elements_;  // owned; z-order
  // The surface is still the one ResetGraphics cut from dib_ (SetGraphics/SetImage may replace
  // it): it can then be cleared in place and go to the window with a plain BitBlt.
  bool SurfaceOnOwnDib() const;
  // The surface cut from dib_, in its pixels (only while SurfaceOnOwnDib).
  TRect OwnSurfaceRect() const;

  bool surfaceDeferred_ = false;  // see SetSurfaceDeferred
  Gdiplus::Image* dibImage_ = nullptr;  // not owned: the surface ResetGraphics made
  // The DIB that surface is cut from (with its memory DC), shared with the surface image; may be
  // larger than the surface, so a resize usually reuses it.
  std::shared_ptr<TDibBuffer> dib_;
  // Takes s (when made) as the surface, with the drawing modes every surface gets.
  void TakeSurface(TstdUISurface s);
  // Composed but not yet presented (container coordinates; empty: nothing): the host's paint
  // presents it with the part it was asked for, not the whole surface.
  TRect unpresented_;
  uint32_t wholeComposes_ = 0;
  // What RectsRefreshKept composed, by area and key. Any other compose, and any change to the
  // surface or to what composing uses, drops it all (ForgetKept): then nothing stale can be
  // copied back, and a finished animation holds no memory.
  TKeptAreas kept_;
  bool refreshingKept_ = false;  // inside RectsRefreshKept: its own composes keep what is kept
  void ForgetKept();
  // RectRedraw's fill in BackColor, made when the colour first needs it (not once per redraw).
  std::unique_ptr<Gdiplus::SolidBrush> backBrush_;
};

// ---- Helpers the element kinds share -------------------------------------------------------------
// The shift state of a mouse message (Alt from the keyboard state right now).
TShiftState ShiftOfMouse(const TWMMouse& mouse);
// Mouse button of a down, up or double-click message.
TMouseButton ButtonOfMessage(uint32_t msg);
// The cursor position in the container's coordinates; false when it cannot be had.
bool CursorInContainer(const IstdUIContainer* container, HWND host, TPoint& point);
// IsMouseIn: the cursor lies in rect (container coordinates).
bool CursorInRect(const IstdUIContainer* container, HWND host, const TRect& rect);
// IsMouseOver: the window under the cursor is host and HitTest there finds element.
bool CursorOverElement(const IstdUIContainer* container, HWND host, const TstdUIBase* element);
// Reports a press, release or double click of an element through the container's shared events,
// with element coordinates (XPos - left - AttachRect.Left, ...). A press stores its message time in
// downTime; a release also reports OnClick when it comes less than 800 ms after downTime.
// With report false (a disabled button) only downTime is updated.
void ReportElementButton(const IstdUIContainer* container, TstdUIBase* sender,
                         const TWMMouse& mouse, int32_t left, int32_t top, int32_t& downTime,
                         bool report);
// Element coordinates of a mouse message.
TPoint ElementPoint(const IstdUIContainer* container, const TWMMouse& mouse, int32_t left,
                    int32_t top);
// Saves the graphics state, narrows the clip to rect, and restores the state on destruction.
class ScopedClip {
 public:
  ScopedClip(Gdiplus::Graphics* g, const TRect& rect);
  ~ScopedClip();
  ScopedClip(const ScopedClip&) = delete;
  ScopedClip& operator=(const ScopedClip&) = delete;

 private:
  Gdiplus::Graphics* g_;
  Gdiplus::GraphicsState state_;
};
// Draws the part of piece (the source src drawn into dst, as one DrawImage call would) that lies
// inside clip, with exactly the pixels of the whole draw: 1:1 pieces are copied from the matching
// source part; stretched ones are drawn whole and cut to the clip. attrs may be null.
void DrawPieceClipped(Gdiplus::Graphics* g, Gdiplus::Image* image, const TSizeRect& src,
                      const TSizeRect& dst, const TRect& clip,
                      Gdiplus::ImageAttributes* attrs = nullptr);
