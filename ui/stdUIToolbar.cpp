/*
 * Connects a toolbar's item model to the surface it is drawn on. The model keeps items,
 * rectangles, hover and press state; this code supplies text and picture sizes for its layout,
 * hands it mouse points in surface coordinates, and paints what it holds. Control enters through
 * the hooks that AttachGraphics sets on the surface, and leaves through Report, which calls the
 * owner's callbacks. A full repaint runs layout, clear, items, chevron, in that order; a partial
 * one clears and redraws a single rectangle and presents it. Items from FirstHiddenIndex on are
 * offered in a menu that opens under the chevron.
 */
#include "ui/stdUIToolbar.h"

#include "core/Dpi.h"
#include "ui/NineGrid.h"
#include "platform/Application.h"
#include "platform/MessageTime.h"
#include "platform/ScopedWin.h"
#include "ui/stdUIFont.h"
#include "ui/stdUIGraphics.h"

#include <cmath>

namespace {

// This is only how often the timer asks; the model decides when a tip is due, from message times.
constexpr UINT kTipTimerMs = 50;
constexpr wchar_t kRebarMenuKind[] = L"rebarmenu";
constexpr int kMenuEntryHeight = 24;
// A COLORREF is laid out 0x00BBGGRR, the ARGB constants below 0xAARRGGBB. These two greys have
// equal red and blue bytes, so they read the same either way; another colour would need its bytes
// swapped.
constexpr COLORREF kMenuLineColor = 0xECECEC;
constexpr COLORREF kMenuDisabledText = 0xBCAABC;
// The selected chevron-menu entry without a MenuBitmap: the skin's own hover look, inset a little
// from the entry's edges; a quiet blue frame when the skin has no item strip.
constexpr int kHighlightInsetX = 3;
constexpr int kHighlightInsetY = 1;
constexpr Gdiplus::ARGB kHighlightFill = 0xFFE6F0FB;
constexpr Gdiplus::ARGB kHighlightFrame = 0xFFA0B4D2;

Gdiplus::Rect GpRect(const TSizeRect& r) { return Gdiplus::Rect(r.X, r.Y, r.Width, r.Height); }

// The screen's icon font (what the menu entries are written with) for a window at `dpi`, in the
// face the font resolver gives for it: a new font the caller owns.
HFONT CreateIconFont(uint32_t dpi) {
  LOGFONTW lf = {};
  if (SystemLogFontForDpi(TSystemFont::IconTitle, dpi, lf)) return CreateResolvedGdiFont(lf);
  return CreateMenuFont();
}

}  // namespace

// alive_ points to a cell that holds this object's address. The surface's hooks keep weak
// references to that cell, so they can outlive the toolbar; the tip timer's callback holds a bare
// this and depends on the destructor instead.
TstdUIToolbar::TstdUIToolbar(TForm* owner)
    : tipTimer_(owner), alive_(std::make_shared<TstdUIToolbar*>(this)) {
  model_.HoverIndex = kHitBack;
  model_.PressedIndex = kNoPress;
  tipTimer_.SetInterval(kTipTimerMs);
  tipTimer_.OnTimer = [this] { TipTimerTick(); };
  params_.FontName = IconTitleFaceName();
  rebarMenu_.OwnerDraw = true;  // no hot keys are ever added to its captions
}

TstdUIToolbar::~TstdUIToolbar() {
  alive_.reset();  // the surface's hooks go quiet
  // The tick callback has no weak reference to go quiet with, so the timer itself is stopped here.
  tipTimer_.SetEnabled(false);
}

// Asked from the container at every call and not stored, so a changed DPI takes effect at the next
// layout or paint.
uint32_t TstdUIToolbar::Dpi() const { return container_ ? container_->Dpi() : kDefaultDpi; }

// Builds the font on first use and again when the DPI differs from the one it was built for. With
// FontSize 12, a 144-DPI window gets an 18-pixel font. When building gives no font the result is
// null, and the next call tries again.
Gdiplus::Font* TstdUIToolbar::CaptionFont() {
  const uint32_t dpi = Dpi();
  if (!params_.CaptionFont || fontDpi_ != dpi) {
    // FontSize is in 96-DPI pixels; the font is made in the pixels of the DPI it draws at.
    fontDpi_ = dpi;
    TstdUIFontObjects font = BuildCaptionFont(
        params_.FontName, DpiScale(RoundHalfUp(params_.FontSize), dpi), params_.FontStyle);
    params_.FontFamily = font.FontFamily;
    params_.CaptionFont = font.CaptionFont;
    // The brush is made only here, together with the font, so code that draws text has to call
    // CaptionFont() before it uses FontBrush.
    params_.FontBrush = MakeSolidBrush(params_.FontColor);
  }
  return params_.CaptionFont.get();
}

Gdiplus::Graphics* TstdUIToolbar::Graphics() const {
  return surface_ ? surface_->Graphics() : nullptr;
}

// The hint is a setting of the graphics object, not of the surface. It is therefore applied on
// attaching and again from the OnResetGraphics hook, since new graphics would start with the
// default hint.
void TstdUIToolbar::ApplyTextRenderingHint() {
  if (Gdiplus::Graphics* g = Graphics()) g->SetTextRenderingHint(params_.TextRenderingHint);
}

// A null surface is ignored and leaves an earlier attachment in place. The container may be null:
// the DPI is then the default one and the container steps of coordinate conversions are skipped.
// Both are kept as bare pointers and must stay valid while the toolbar uses them. Nothing is laid
// out or painted here; that takes a Rebuild().
void TstdUIToolbar::AttachGraphics(TstdUIGraphics* surface, IstdUIContainer* container) {
  if (!surface) return;
  surface_ = surface;
  container_ = container;
  params_.Top = 0;
  params_.Left = 0;
  params_.Width = surface->Width();
  params_.height = surface->Height();
  std::weak_ptr<TstdUIToolbar*> weak = alive_;
  // Each hook finds the toolbar through the weak reference: a no-op once it is destroyed.
  auto with = [weak](auto&& fn) {
    if (auto self = weak.lock()) fn(**self);
  };
  // Only the new size is recorded. The items keep their old rectangles, and the surface its old
  // content, until Layout() and painting run again.
  surface->OnResize = [with](TstdUIBase*) {
    with([](TstdUIToolbar& t) {
      t.params_.Top = 0;
      t.params_.Left = 0;
      t.params_.Width = t.surface_->Width();
      t.params_.height = t.surface_->Height();
    });
  };
  surface->OnResetGraphics = [with](TstdUIBase*) {
    with([](TstdUIToolbar& t) { t.ApplyTextRenderingHint(); });
  };
  surface->OnEventMouseMsg = [with](TWMMouse& mouse) {
    with([&mouse](TstdUIToolbar& t) { t.SurfaceMouse(mouse); });
  };
  surface->OnMouseEnter = [with](TstdUIBase*) {
    with([](TstdUIToolbar& t) { t.SurfaceMouseEnter(); });
  };
  surface->OnMouseLeave = [with](TstdUIBase*) {
    with([](TstdUIToolbar& t) { t.SurfaceMouseLeave(); });
  };
  ApplyTextRenderingHint();
}

int32_t TstdUIToolbar::AddItem(const std::wstring& Caption, uint8_t Style,
                               std::shared_ptr<Gdiplus::Image> Icon, const std::wstring& Name,
                               const std::wstring& Hint) {
  return model_.AddItem(Caption, Style, std::move(Icon), Name, Hint);
}

// Gives a copy, so a change to it reaches the toolbar only through SetItem. An index out of range
// gives a default item.
TstdToolBarItem TstdUIToolbar::Item(int32_t index) const {
  return model_.ValidIndex(index) ? model_.Items[index] : TstdToolBarItem();
}

// Overwrites the whole record, including the rectangles and state held in it, so start from a copy
// taken with Item(). Nothing is laid out or repainted.
void TstdUIToolbar::SetItem(int32_t index, const TstdToolBarItem& item) {
  if (model_.ValidIndex(index)) model_.Items[index] = item;
}

// ---- Layout and painting ----------------------------------------------------------------------

void TstdUIToolbar::Layout() {
  // Without either picture the previous layout stands, and Rebuild() then paints from the
  // rectangles it already has.
  if (!params_.ItemImage || !params_.DropDownImage) return;
  // The surface's own size: a Move that gives it a new width and height (as a form does when
  // its DPI changes) reports no resize.
  if (surface_) {
    params_.Width = surface_->Width();
    params_.height = surface_->Height();
  }
  TToolbarLayoutInput in;
  in.Dpi = Dpi();
  in.Height = params_.height;
  in.SurfaceWidth = surface_ ? params_.Width : 0;
  in.DropDownWidth = static_cast<int32_t>(params_.DropDownImage->GetWidth());
  in.DropDownHeight = static_cast<int32_t>(params_.DropDownImage->GetHeight());
  if (params_.ArrowImage) {
    in.HasArrow = true;
    in.ArrowWidth = static_cast<int32_t>(params_.ArrowImage->GetWidth());
    in.ArrowHeight = static_cast<int32_t>(params_.ArrowImage->GetHeight());
  }
  in.ItemSpacing = params_.ItemSpacing;
  Gdiplus::Graphics* g = Graphics();
  // The model obtains caption sizes through this callback. They are measured with the same font,
  // graphics and default string format that PaintItem draws with, so a caption fits the rectangle
  // laid out for it. The 1000 x 1000 box is in surface pixels at every DPI; a wider caption would
  // be measured as wrapped. The captured graphics pointer is good only for the duration of this
  // layout.
  in.MeasureCaption = [this, g](const std::wstring& caption) {
    TSizeF size;
    Gdiplus::Font* font = g ? CaptionFont() : nullptr;
    if (!font) return size;
    Gdiplus::StringFormat format;
    Gdiplus::RectF bound;
    if (g->MeasureString(caption.c_str(), -1, font, Gdiplus::RectF(0, 0, 1000, 1000), &format,
                         &bound) == Gdiplus::Ok) {
      size.Width = bound.Width;
      size.Height = bound.Height;
    }
    return size;
  };
  model_.Layout(in, params_.FirstHiddenIndex, params_.ItemsWidth);
}

// Layout comes first because painting reads the rectangles it sets. The result stays on the
// surface: unlike RepaintItem, this presents nothing to the window.
void TstdUIToolbar::Rebuild() {
  Layout();
  // Clear replaces the pixels, alpha included. Filling with a fully transparent brush would blend
  // and leave the old picture standing.
  if (Gdiplus::Graphics* g = Graphics()) g->Clear(Gdiplus::Color(0x00FFFFFF));
  for (int32_t i = 0; i < ItemCount(); ++i) PaintItem(i);
  PaintRebar();
}

// look selects the part of the strip that shows the item's state, and that part is stretched over
// the item as a nine-grid. ItemGrid is kept in 96-DPI units and scaled at each use. Without a
// strip there is no background.
void TstdUIToolbar::PaintBackground(Gdiplus::Graphics* g, const TstdToolBarItem& item,
                                    int32_t look) {
  Gdiplus::Image* strip = params_.ItemImage.get();
  if (!strip) return;
  TRect source = ToolbarLookRect(static_cast<int32_t>(strip->GetWidth()),
                                 static_cast<int32_t>(strip->GetHeight()), look);
  DrawNineGridPart(g, strip, EdgeRect(item.ItemRect), source, DpiScale(params_.ItemGrid, Dpi()));
}

// Paints from back to front: background, icon, caption, drop-down arrow, each only when its style
// bit is set. Nothing is cleared here, so the caller must have cleared the area; otherwise soft
// edges and antialiased text would build up over the previous painting.
void TstdUIToolbar::PaintItem(int32_t index) {
  if (!model_.ValidIndex(index)) return;
  const TstdToolBarItem& item = model_.Items[index];
  Gdiplus::Graphics* g = Graphics();
  if (!g || !item.Visible || !SizeNotEmpty(item.ItemRect)) return;
  const int32_t look = ToolbarLook(item);
  if (item.Style & tbsBackground) PaintBackground(g, item, look);
  if ((item.Style & tbsIcon) && item.Icon) {
    g->DrawImage(item.Icon.get(), GpRect(item.IconRect), 0, 0,
                 static_cast<INT>(item.Icon->GetWidth()), static_cast<INT>(item.Icon->GetHeight()),
                 Gdiplus::UnitPixel);
  }
  // The order of these tests matters: CaptionFont() may be the call that creates FontBrush, which
  // is tested after it.
  if ((item.Style & tbsCaption) && !item.Caption.empty() && CaptionFont() && params_.FontBrush) {
    const TSizeRectF& t = item.TextRect;
    g->DrawString(item.Caption.c_str(), -1, params_.CaptionFont.get(),
                  Gdiplus::RectF(t.X, t.Y, t.Width, t.Height), nullptr, params_.FontBrush.get());
  }
  if ((item.Style & tbsDropDown) && params_.DropDownImage) {
    Gdiplus::Image* strip = params_.DropDownImage.get();
    TSizeRect s = ToolbarDropDownLookRect(static_cast<int32_t>(strip->GetWidth()),
                                          static_cast<int32_t>(strip->GetHeight()), look);
    g->DrawImage(strip, GpRect(item.DropDownRect), s.X, s.Y, s.Width, s.Height,
                 Gdiplus::UnitPixel);
  }
}

// The chevron has no style bits to test; an empty rectangle is what keeps it from being painted.
void TstdUIToolbar::PaintRebar() {
  const TstdToolBarItem& rebar = model_.RebarItem;
  Gdiplus::Graphics* g = Graphics();
  if (!g || !SizeNotEmpty(rebar.ItemRect)) return;
  PaintBackground(g, rebar, ToolbarLook(rebar));
  if (params_.ArrowImage) {
    Gdiplus::Image* arrow = params_.ArrowImage.get();
    g->DrawImage(arrow, GpRect(rebar.IconRect), 0, 0, static_cast<INT>(arrow->GetWidth()),
                 static_cast<INT>(arrow->GetHeight()), Gdiplus::UnitPixel);
  }
}

// Clearing and painting use surface coordinates, presenting uses container coordinates.
// LocalToContainerRect changes r in place, so it must come after ClearRect.
void TstdUIToolbar::RepaintItem(int32_t index) {
  if (!model_.ValidIndex(index) || !surface_) return;
  TRect r = EdgeRect(model_.Items[index].ItemRect);
  surface_->ClearRect(r);
  PaintItem(index);
  surface_->LocalToContainerRect(r);
  surface_->RectRefresh(r);
}

void TstdUIToolbar::RepaintRebar() {
  if (!surface_) return;
  TRect r = EdgeRect(model_.RebarItem.ItemRect);
  surface_->ClearRect(r);
  PaintRebar();
  surface_->LocalToContainerRect(r);
  surface_->RectRefresh(r);
}

// ---- Items --------------------------------------------------------------------------------------

std::wstring TstdUIToolbar::GetItemName(int32_t index) const {
  return model_.ValidIndex(index) ? model_.Items[index].Name : std::wstring();
}

// Goes from surface to container to host window coordinates; SurfaceMouse makes the same trip in
// reverse. A step whose surface or container is absent is left out.
TRect TstdUIToolbar::ToWindow(const TSizeRect& r) const {
  TRect rect = EdgeRect(r);
  if (surface_) surface_->LocalToContainerRect(rect);
  if (container_) container_->ToWindowRect(rect);
  return rect;
}

TRect TstdUIToolbar::GetItemRect(int32_t index) const {
  if (!model_.ValidIndex(index)) return TRect();
  return ToWindow(model_.Items[index].ItemRect);
}

// ClientToScreen converts a point, so only the corner is converted and the size added back. An
// item at (10, 4, 34, 26) in a window whose client area starts at screen (200, 100) gives (210,
// 104, 234, 126).
TRect TstdUIToolbar::GetItemScreenRect(int32_t index) const {
  if (!model_.ValidIndex(index)) return TRect();
  TRect r = GetItemRect(index);
  POINT p = {r.Left, r.Top};
  if (surface_) ClientToScreen(surface_->Params().HostHandle, &p);
  return {p.x, p.y, p.x + r.Width(), p.y + r.Height()};
}

// Changes the record only; the old icon stays visible until the item is painted again.
void TstdUIToolbar::SetItemIcon(int32_t index, std::shared_ptr<Gdiplus::Image> image) {
  if (model_.ValidIndex(index)) model_.Items[index].Icon = std::move(image);
}

// Like SetItemIcon, this needs a repaint of the item before the change shows.
void TstdUIToolbar::SetItemPushed(int32_t index, bool value) {
  if (model_.ValidIndex(index)) model_.Items[index].Pushed = value;
}

// ---- Mouse, tip and events ----------------------------------------------------------------------

void TstdUIToolbar::SurfaceMouse(TWMMouse& mouse) {
  if (!surface_) return;
  TPoint p = {mouse.XPos, mouse.YPos};
  if (container_) container_->ToContainerPoint(p);
  surface_->ContainerToLocalPoint(p);
  model_.MouseMessage(mouse.Msg, mouse.Keys, ShiftOfMouse(mouse), p,
                      static_cast<uint32_t>(CurrentMessageTime()), *this);
}

// The tip timer runs only between this call and SurfaceMouseLeave, so an idle toolbar costs no
// ticks.
void TstdUIToolbar::SurfaceMouseEnter() {
  if (!tipTimer_.Enabled()) tipTimer_.SetEnabled(true);
}

void TstdUIToolbar::SurfaceMouseLeave() {
  tipTimer_.SetEnabled(false);
  model_.MouseLeave(*this);
}

void TstdUIToolbar::HideTip() {
  if (tip_.IsShowing()) tip_.Activate(false);
}

void TstdUIToolbar::TipTimerTick() {
  if (!model_.TipDue(static_cast<uint32_t>(CurrentMessageTime()), tip_.IsShowing())) return;
  // HoverIndex is used unchecked, which relies on TipDue answering true only while it names an
  // item.
  const std::wstring& hint = model_.Items[model_.HoverIndex].Hint;
  if (hint.empty()) return;
  // A new tip window for every showing.
  if (CreateElementTip(tip_, hint, Dpi())) tip_.Activate(true);
}

// Translates an event into the owner's callback for its kind, with one small helper per callback
// signature. Callbacks that are not set are skipped. The switch has no default, so a new event
// kind needs its own case here or it goes unreported.
void TstdUIToolbar::Report(const TToolbarEvent& e) {
  using K = TToolbarEventKind;
  auto move = [&](const TToolbarMoveEvent& ev) {
    if (ev) ev(this, e.Shift, e.X, e.Y);
  };
  auto button = [&](const TToolbarButtonEvent& ev) {
    if (ev) ev(this, e.Button, e.Shift, e.X, e.Y);
  };
  auto notify = [&](const TToolbarNotifyEvent& ev) {
    if (ev) ev(this);
  };
  auto index = [&](const TToolbarIndexEvent& ev) {
    if (ev) ev(this, e.ItemIndex);
  };
  auto itemMove = [&](const TToolbarItemMoveEvent& ev) {
    if (ev) ev(this, e.ItemIndex, e.Shift, e.X, e.Y);
  };
  auto itemButton = [&](const TToolbarItemButtonEvent& ev) {
    if (ev) ev(this, e.ItemIndex, e.Button, e.Shift, e.X, e.Y);
  };
  switch (e.Kind) {
    case K::BackMouseMove: move(OnBackMouseMove); break;
    case K::BackMouseDown: button(OnBackMouseDown); break;
    case K::BackMouseUp: button(OnBackMouseUp); break;
    case K::BackClick: notify(OnBackClick); break;
    case K::BackDblClick: notify(OnBackDblClick); break;
    case K::RebarMouseMove: move(OnRebarMouseMove); break;
    case K::RebarMouseDown: button(OnRebarMouseDown); break;
    case K::RebarMouseUp: button(OnRebarMouseUp); break;
    case K::RebarClick: notify(OnRebarClick); break;
    case K::RebarDblClick: notify(OnRebarDblClick); break;
    case K::RebarMenuClick: index(OnRebarMenuClick); break;
    case K::ItemMouseMove: itemMove(OnItemMouseMove); break;
    case K::ItemMouseDown: itemButton(OnItemMouseDown); break;
    case K::ItemMouseUp: itemButton(OnItemMouseUp); break;
    case K::ItemClick: index(OnItemClick); break;
    case K::ItemDblClick: index(OnItemDblClick); break;
    case K::DropDownMouseMove: itemMove(OnDropDownMouseMove); break;
    case K::DropDownMouseDown: itemButton(OnDropDownMouseDown); break;
    case K::DropDownMouseUp: itemButton(OnDropDownMouseUp); break;
    case K::DropDownClick: index(OnDropDownClick); break;
    case K::DropDownDblClick: index(OnDropDownDblClick); break;
  }
}

// ---- The chevron menu ---------------------------------------------------------------------------

bool TstdUIToolbar::CursorOverChevron() const {
  // Asks for the cursor's present position instead of using the last mouse message, which is out
  // of date once a menu has been open. The WindowFromPoint test rules out a cursor that is over
  // another window covering the chevron.
  if (!surface_ || !container_ || !SizeNotEmpty(model_.RebarItem.ItemRect)) return false;
  HWND host = surface_->Params().HostHandle;
  POINT cursor;
  if (!GetCursorPos(&cursor) || WindowFromPoint(cursor) != host) return false;
  ScreenToClient(host, &cursor);
  TPoint p = {cursor.x, cursor.y};
  container_->ToContainerPoint(p);
  surface_->ContainerToLocalPoint(p);
  return PointInGPRect(p, model_.RebarItem.ItemRect);
}

// Does nothing when no item is hidden or the menu is already open. Otherwise it fills the menu
// anew, shows the chevron pushed, waits in Track until the menu closes, restores the chevron, and
// only then acts on the choice.
void TstdUIToolbar::ShowRebarMenu() {
  if (!model_.ValidIndex(params_.FirstHiddenIndex) || rebarMenu_.IsOpen()) return;
  rebarMenu_.Clear();
  for (int32_t i = params_.FirstHiddenIndex; i < ItemCount(); ++i) {
    const TstdToolBarItem& item = model_.Items[i];
    if (!item.Visible) continue;
    auto entry = std::make_unique<TstdMenuItem>();
    entry->Caption = item.Caption;
    entry->Icon = item.Icon;
    entry->MenuKind = kRebarMenuKind;
    // Invisible items get no entry, so positions in the menu and in the toolbar differ. With
    // FirstHiddenIndex 3 and item 4 invisible, the first two entries carry ItemIndex 3 and 5.
    entry->ItemIndex = i;
    entry->OnClick = [this](TMenuItem* sender) {
      // The cast below is valid because this handler is set only on TstdMenuItem entries made
      // here.
      if (sender->Owner() != &rebarMenu_) return;
      TToolbarEvent e;
      e.Kind = TToolbarEventKind::RebarMenuClick;
      e.ItemIndex = static_cast<TstdMenuItem*>(sender)->ItemIndex;
      Report(e);
    };
    entry->OnMeasureItem = [this](TMenuItem* s, HDC dc, int& w, int& h) {
      RebarMenuMeasure(s, dc, w, h);
    };
    entry->OnDrawItem = [this](TMenuItem* s, HDC dc, const RECT& r, bool selected) {
      RebarMenuDraw(s, dc, r, selected);
    };
    rebarMenu_.Add(std::move(entry));
  }
  // Painted before Track, which does not return while the menu is open, so the chevron looks
  // pushed all that time.
  model_.RebarItem.Pushed = true;
  RepaintRebar();

  // Under the chevron: its left-bottom corner in screen coordinates.
  TRect r = ToWindow(model_.RebarItem.ItemRect);
  POINT corner = {r.Left, r.Top};
  if (surface_) ClientToScreen(surface_->Params().HostHandle, &corner);
  TMenuItem* chosen = rebarMenu_.Track(corner.x, corner.y + r.Height());

  model_.RebarItem.Pushed = false;
  // The menu swallowed the release: the press is over, whatever the chevron's State says.
  if (model_.RebarItem.State == tisDown)
    model_.RebarItem.State = CursorOverChevron() ? tisHover : tisNormal;
  RepaintRebar();
  // Comes last because it runs the owner's code, which should find the chevron restored. The entry
  // is still alive: the menu keeps its entries after closing, until the next opening clears them.
  if (chosen) chosen->Click();
}

void TstdUIToolbar::RebarMenuMeasure(TMenuItem* Sender, HDC, int& width, int& height) {
  // Separators keep the size they were given. A height of zero or less is turned away because the
  // width is divided by it below.
  if (!Sender || Sender->Owner() != &rebarMenu_ || Sender->IsLine() || height <= 0) return;
  // The width keeps its proportion to the height; halves round to even.
  const int entryHeight = DpiScale(kMenuEntryHeight, Dpi());
  // Must precede the change of height, since it divides by the old one. At 96 DPI an entry of 100
  // x 20 becomes 120 x 24; one of 55 x 16 gives 82.5, which rounds to 82.
  width = static_cast<int>(std::nearbyint(static_cast<double>(width) * entryHeight / height));
  height = entryHeight;
}

// Paints one entry completely, starting with a white fill. The fill removes an earlier highlight
// and gives the soft edges of a new one something to blend with.
void TstdUIToolbar::RebarMenuDraw(TMenuItem* Sender, HDC canvas, const RECT& R, bool selected) {
  if (!Sender || Sender->Owner() != &rebarMenu_) return;
  const uint32_t dpi = Dpi();
  auto S = [dpi](int v) { return DpiScale(v, dpi); };
  const TRect rect = {R.left, R.top, R.right, R.bottom};
  // 1. Background.
  FillRect(canvas, &R, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  if (selected && params_.MenuBitmap) {
    BITMAP bm = {};
    GetObjectW(params_.MenuBitmap, sizeof(bm), &bm);
    ScopedMemDC source(canvas);
    // Declared after the DC so that it is undone first: the bitmap is out of the DC before the DC
    // goes.
    ScopedSelectObject select(source, params_.MenuBitmap);
    BltNineGrid(canvas, source, rect, TRect{0, 0, bm.bmWidth, bm.bmHeight}, params_.MenuGrid);
  } else if (selected) {
    Gdiplus::Graphics g(canvas);
    g.SetInterpolationMode(Gdiplus::InterpolationModeHighQualityBicubic);
    // With the half-pixel offset, stretched parts line up with whole target pixels instead of
    // being shifted up and left by half a pixel.
    g.SetPixelOffsetMode(Gdiplus::PixelOffsetModeHalf);
    const int x = S(kHighlightInsetX), y = S(kHighlightInsetY);
    const TRect inner = {rect.Left + x, rect.Top + y, rect.Right - x, rect.Bottom - y};
    if (Gdiplus::Image* strip = params_.ItemImage.get()) {
      TRect hover = ToolbarLookRect(static_cast<int32_t>(strip->GetWidth()),
                                    static_cast<int32_t>(strip->GetHeight()), tisHover);
      DrawNineGridPart(&g, strip, inner, hover, DpiScale(params_.ItemGrid, dpi));
    } else {
      Gdiplus::SolidBrush fill{Gdiplus::Color(kHighlightFill)};
      Gdiplus::Pen frame(Gdiplus::Color(kHighlightFrame), 1.0f);
      g.FillRectangle(&fill, inner.Left, inner.Top, inner.Width(), inner.Height());
      // DrawRectangle also draws the line at left + width, so one is taken off to keep the frame
      // inside the fill. With Left 3 and width 100 the fill covers columns 3 to 102, and the right
      // line falls on 102.
      g.DrawRectangle(&frame, inner.Left, inner.Top, inner.Width() - 1, inner.Height() - 1);
    }
  }
  // 2. A separator line.
  if (Sender->IsLine()) {
    ScopedGdiObj<HPEN> pen(CreatePen(PS_SOLID, S(1), kMenuLineColor));
    // The pen is declared before its selection, so it is deselected before it is deleted; the font
    // below follows the same order.
    ScopedSelectObject selectPen(canvas, pen);
    // A separator with Top 48 and height 5 has its middle at 50.5, which rounds to 51.
    const int m = RoundHalfUp(rect.Top + rect.Height() / 2.0);
    const int margin = S(4);
    MoveToEx(canvas, margin, m, nullptr);
    LineTo(canvas, rect.Right - margin, m);
    // A separator has neither caption nor icon.
    return;
  }
  // 3. The caption, vertically centred, right of the icon column.
  SetBkMode(canvas, TRANSPARENT);
  ScopedGdiObj<HFONT> font(CreateIconFont(dpi));
  ScopedSelectObject selectFont(canvas, font);
  SetTextColor(canvas, Sender->Enabled ? RGB(0, 0, 0) : kMenuDisabledText);
  const std::wstring& caption = Sender->Caption;
  SIZE text = {0, 0};
  GetTextExtentPoint32W(canvas, caption.c_str(), static_cast<int>(caption.size()), &text);
  // An empty caption can measure as zero high; the font's line height then stands in for the
  // centring.
  if (text.cy == 0) {
    TEXTMETRICW tm = {};
    GetTextMetricsW(canvas, &tm);
    text.cy = tm.tmHeight;
  }
  // At 96 DPI, text 15 high in an entry 24 high is placed (24 - 15) / 2 = 4.5, rounded to 5, below
  // the top. The icon takes columns 3 to 18, so a caption starting at 22 leaves a gap of three
  // pixels.
  TextOutW(canvas, rect.Left + S(22), rect.Top + RoundHalfUp((rect.Height() - text.cy) / 2.0),
           caption.c_str(), static_cast<int>(caption.size()));
  // 4. The icon, 16 x 16, left of the caption.
  TstdMenuItem* entry = Sender->AsStdItem();
  if (entry && entry->Icon) {
    Gdiplus::Graphics g(canvas);
    g.SetInterpolationMode(Gdiplus::InterpolationModeHighQualityBicubic);
    Gdiplus::Image* icon = entry->Icon.get();
    const int size = S(16);
    // The whole icon is scaled into the square, whatever its own size. In an entry 24 high at 96
    // DPI it sits 4 pixels below the top.
    g.DrawImage(icon,
                Gdiplus::Rect(rect.Left + S(3), RoundHalfUp(rect.Top + (rect.Height() - size) / 2.0),
                              size, size),
                0, 0, static_cast<INT>(icon->GetWidth()), static_cast<INT>(icon->GetHeight()),
                Gdiplus::UnitPixel);
  }
}
