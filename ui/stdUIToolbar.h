// TstdUIToolbar: a row of skinned toolbar items drawn into a drawing surface (TstdUIGraphics).
//
// The toolbar is not an element of the container. It attaches to a surface that is one, draws
// into the surface's own bitmap and takes the surface's mouse messages and enter/leave notices.
// An item can have a nine-grid background cut from a strip of four looks (normal, hover, down,
// unused), a 16x16 icon, a caption and a drop-down part. Items that do not fit in the surface's
// width hide behind a chevron (RebarItem); pressing it pops up an owner-drawn menu of the hidden
// items. Each item's Hint shows as a hover tip after 500 ms (a new tip window per showing).
//
// The layout arithmetic, the hit codes and the hover/press state machine are the pure
// TToolbarModel (stdUIToolbarModel.h); this class draws, maps coordinates, runs the tip timer and
// the chevron menu, and turns the model's reports into the 21 events below.
//
// Coordinates: item rectangles are surface coordinates. Back and Rebar events give surface
// coordinates, Item events coordinates relative to the item, DropDown events relative to the
// drop-down part. GetItemRect gives host-window client coordinates, GetItemScreenRect screen ones.
//
// Ownership: the surface and its container are not owned and must outlive the toolbar's use of
// them; the hooks the toolbar installs on the surface turn into no-ops once the toolbar is gone,
// so the two may be destroyed in either order. Images are shared references.
#pragma once

#include "platform/PopupMenu.h"
#include "platform/Timer.h"
#include "ui/stdUIParamsElement.h"
#include "ui/stdUIToolbarModel.h"
#include "ui/stdUItooltip.h"

#include <memory>
#include <string>

class TForm;
class TstdUIGraphics;
class TstdUIToolbar;

// The toolbar's state record.
struct TstdUIToolbarParams {
  std::wstring Name;
  std::shared_ptr<Gdiplus::Image> ItemImage;      // background strip: 4 looks of equal width
  std::shared_ptr<Gdiplus::Image> DropDownImage;  // drop-down arrow strip: 4 looks
  std::shared_ptr<Gdiplus::Image> ArrowImage;     // the chevron's arrow
  int32_t FirstHiddenIndex = 0;   // first item that did not fit at the last overflow
  HBITMAP MenuBitmap = nullptr;   // not owned: background of the chevron menu's selected entry
  TRect MenuGrid;                 // nine-grid lines of MenuBitmap
  int32_t Top = 0, Left = 0, Width = 0, height = 0;  // copied from the surface
  bool Visible = false;           // stored only
  std::shared_ptr<Gdiplus::FontFamily> FontFamily;
  std::shared_ptr<Gdiplus::Font> CaptionFont;
  std::shared_ptr<Gdiplus::SolidBrush> FontBrush;
  std::wstring FontName;          // the icon-title font's face at creation
  double FontSize = 12;           // pixels at 96 DPI (made in DpiScale of it)
  int32_t FontStyle = Gdiplus::FontStyleRegular;
  Gdiplus::ARGB FontColor = 0xFF2B2C2D;
  Gdiplus::TextRenderingHint TextRenderingHint = Gdiplus::TextRenderingHintAntiAliasGridFit;
  TRect ItemGrid;                 // nine-grid lines inside one ItemImage look, 96-DPI units
  int32_t ItemsWidth = 0;         // width all items need, set by Layout
  int32_t ItemSpacing = 0;        // gap after every item, 96-DPI units
};

// Event types; Sender is the toolbar.
using TToolbarNotifyEvent = std::function<void(TstdUIToolbar* Sender)>;
using TToolbarMoveEvent =
    std::function<void(TstdUIToolbar* Sender, TShiftState Shift, int32_t X, int32_t Y)>;
using TToolbarButtonEvent = std::function<void(TstdUIToolbar* Sender, TMouseButton Button,
                                               TShiftState Shift, int32_t X, int32_t Y)>;
using TToolbarIndexEvent = std::function<void(TstdUIToolbar* Sender, int32_t ItemIndex)>;
using TToolbarItemMoveEvent = std::function<void(TstdUIToolbar* Sender, int32_t ItemIndex,
                                                 TShiftState Shift, int32_t X, int32_t Y)>;
using TToolbarItemButtonEvent =
    std::function<void(TstdUIToolbar* Sender, int32_t ItemIndex, TMouseButton Button,
                       TShiftState Shift, int32_t X, int32_t Y)>;

class TstdUIToolbar : public TstdUIParamsElement<TstdUIToolbarParams>, private IToolbarHost {
 public:
  // owner: not owned; the form that owns the tip timer.
  explicit TstdUIToolbar(TForm* owner);
  ~TstdUIToolbar() override;
  TstdUIToolbar(const TstdUIToolbar&) = delete;
  TstdUIToolbar& operator=(const TstdUIToolbar&) = delete;

  // Attaches to a drawing surface of `container` (both not owned; the surface does not tell its
  // container, so the caller names it). Copies the surface's size, hooks its resize, reset,
  // mouse, enter and leave events, and sets TextRenderingHint on its graphics. Null: nothing.
  void AttachGraphics(TstdUIGraphics* surface, IstdUIContainer* container);

  void SetItemImage(std::shared_ptr<Gdiplus::Image> image) { params_.ItemImage = std::move(image); }
  void SetDropDownImage(std::shared_ptr<Gdiplus::Image> image) {
    params_.DropDownImage = std::move(image);
  }
  void SetArrowImage(std::shared_ptr<Gdiplus::Image> image) {
    params_.ArrowImage = std::move(image);
  }
  void SetItemGrid(const TRect& grid) { params_.ItemGrid = grid; }
  int32_t ItemSpacing() const { return params_.ItemSpacing; }
  void SetItemSpacing(int32_t spacing) { params_.ItemSpacing = spacing; }

  // Appends an item (visible, not pushed, normal); nothing is laid out or painted. Style: the
  // TToolbarStyle flags. Returns its index.
  int32_t AddItem(const std::wstring& Caption, uint8_t Style,
                  std::shared_ptr<Gdiplus::Image> Icon, const std::wstring& Name,
                  const std::wstring& Hint);
  int32_t ItemCount() const { return static_cast<int32_t>(model_.Items.size()); }
  // A copy of the item record (an empty record outside 0..count-1); SetItem replaces it whole.
  TstdToolBarItem Item(int32_t index) const;
  void SetItem(int32_t index, const TstdToolBarItem& item);
  const TstdToolBarItem& RebarItem() const { return model_.RebarItem; }
  int32_t HoverIndex() const { return model_.HoverIndex; }

  // Layout, clear the whole surface, paint every item and the chevron. Presents nothing: the
  // owner asks the container to redraw.
  void Rebuild();
  // Places the items (only once ItemImage and DropDownImage are both set).
  void Layout();
  // Paint one item / the chevron into the surface (no clearing, no presenting).
  void PaintItem(int32_t index);
  void PaintRebar();
  // Clear the item's / chevron's rectangle, paint it and present just that rectangle.
  void RepaintItem(int32_t index) override;
  void RepaintRebar() override;

  std::wstring GetItemName(int32_t index) const;
  // The item in host-window client coordinates; (0, 0, 0, 0) outside 0..count-1.
  TRect GetItemRect(int32_t index) const;
  // The same in screen coordinates.
  TRect GetItemScreenRect(int32_t index) const;
  // Change the record only; the caller repaints (RepaintItem). Out of range: ignored.
  void SetItemIcon(int32_t index, std::shared_ptr<Gdiplus::Image> image);
  void SetItemPushed(int32_t index, bool value);

  Gdiplus::TextRenderingHint TextRenderingHint() const { return params_.TextRenderingHint; }
  // Stored only: reaches the surface at the next attach or surface reset.
  void SetTextRenderingHint(Gdiplus::TextRenderingHint hint) { params_.TextRenderingHint = hint; }

  // The DPI the toolbar lays out and draws at: its container's (96 before AttachGraphics). Its
  // own sizes, the item grid, the spacing and FontSize are 96-DPI values scaled by it at every
  // Layout and paint; the pictures and the surface come already made for it. After the container's
  // DPI changes, the owner gives the pictures for the new DPI (the strips and every item's icon,
  // SetItemIcon), sizes the surface and calls Rebuild; the caption font follows by itself.
  uint32_t Dpi() const;

  // The element contract, as far as the toolbar fills it. Bounds are stored only.
  // The attached surface's graphics (null before AttachGraphics).
  Gdiplus::Graphics* Graphics() const override;

  // ---- Events (each sent only when set) ----
  TToolbarMoveEvent OnBackMouseMove, OnRebarMouseMove;
  TToolbarButtonEvent OnBackMouseDown, OnBackMouseUp, OnRebarMouseDown, OnRebarMouseUp;
  TToolbarNotifyEvent OnBackClick, OnBackDblClick, OnRebarClick, OnRebarDblClick;
  TToolbarIndexEvent OnRebarMenuClick;
  TToolbarItemMoveEvent OnItemMouseMove, OnDropDownMouseMove;
  TToolbarItemButtonEvent OnItemMouseDown, OnItemMouseUp, OnDropDownMouseDown, OnDropDownMouseUp;
  TToolbarIndexEvent OnItemClick, OnItemDblClick, OnDropDownClick, OnDropDownDblClick;

  // ---- For tests ----
  void TipTimerTick();
  bool TipTimerRunning() const { return tipTimer_.Enabled(); }
  const TstdUItooltip& Tip() const { return tip_; }
  TPopupMenu& RebarMenu() { return rebarMenu_; }
  // The chevron menu's entry handlers (they act only for entries of RebarMenu).
  void RebarMenuMeasure(TMenuItem* Sender, HDC canvas, int& width, int& height);
  void RebarMenuDraw(TMenuItem* Sender, HDC canvas, const RECT& rect, bool selected);

 private:
  // IToolbarHost (RepaintItem and RepaintRebar are public above).
  void HideTip() override;
  void ShowRebarMenu() override;
  void Report(const TToolbarEvent& e) override;

  void SurfaceMouse(TWMMouse& mouse);
  void SurfaceMouseEnter();
  void SurfaceMouseLeave();
  void ApplyTextRenderingHint();
  // The caption font, built on first use (a toolbar that never measures or draws a caption
  // builds none) and again when the DPI it draws at changes.
  Gdiplus::Font* CaptionFont();
  bool CursorOverChevron() const;
  // The chevron or an item rectangle (surface coordinates) in host-window coordinates.
  TRect ToWindow(const TSizeRect& r) const;
  void PaintBackground(Gdiplus::Graphics* g, const TstdToolBarItem& item, int32_t look);

  TstdUIGraphics* surface_ = nullptr;     // not owned
  IstdUIContainer* container_ = nullptr;  // not owned: the surface's container
  TToolbarModel model_;
  uint32_t fontDpi_ = 0;  // the DPI CaptionFont was made for
  TTimer tipTimer_;
  TstdUItooltip tip_;
  TPopupMenu rebarMenu_;
  // The surface's hooks hold a weak reference to this: they do nothing once the toolbar is gone.
  std::shared_ptr<TstdUIToolbar*> alive_;
};
