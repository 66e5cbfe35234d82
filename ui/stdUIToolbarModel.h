// The toolbar's model: its items, the chevron, the layout arithmetic, the hit codes and the
// hover/press state machine that turns mouse messages into the toolbar's 21 events.
//
// Free of Windows headers (pure): TstdUIToolbar (stdUIToolbar.h) owns one TToolbarModel, gives it
// surface coordinates and message times, measures captions for it, and carries out what the model
// asks through IToolbarHost (repaint an item or the chevron, hide the tip, open the chevron menu,
// send an event). Everything here can therefore be driven by tables in native tests.
//
// Coordinates are surface coordinates (the attached drawing surface's own pixels). Hit codes: an
// item index (0 or more), kHitBack (-1) for the background, kHitRebar (-2) for the chevron.
//
// Display scaling: the toolbar's own sizes (paddings, the icon place, the chevron's width, the item
// spacing) are 96-DPI units, laid out for TToolbarLayoutInput::Dpi. They are scaled edge by edge
// from the toolbar's left end, as DpiScale scales a rectangle, so items that touch at 96 DPI touch
// at every DPI and an item made only of such sizes is DpiScale of its 96-DPI rectangle; two equal
// items may then differ by one pixel in width. What has pixel sizes of its own (a caption as
// measured in the scaled font, a drop-down part as wide as one look of its picture, which the
// owner draws for the DPI) adds those pixels and shifts everything after it.
#pragma once

#include "core/Geometry.h"
#include "ui/stdUItype.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Gdiplus {
class Image;
}

// A size rectangle in floating point (a caption's place).
struct TSizeRectF {
  float X = 0;
  float Y = 0;
  float Width = 0;
  float Height = 0;
};

struct TSizeF {
  float Width = 0;
  float Height = 0;
};

// Style flags of an item.
enum TToolbarStyle : uint8_t {
  tbsBackground = 1,
  tbsIcon = 2,
  tbsCaption = 4,
  tbsDropDown = 8,
};

// Looks of an item or of the chevron.
enum TToolbarItemState : uint8_t { tisNormal = 0, tisHover = 1, tisDown = 2 };

// One toolbar item (also the record of the chevron). Copied whole on every read and write.
struct TstdToolBarItem {
  std::wstring Caption;  // drawn when Style has tbsCaption; also the chevron menu's entry text
  std::wstring Name;     // the owner's key for the item
  std::wstring Hint;     // tip text; no tip when empty
  TSizeRect ItemRect;    // whole item
  TSizeRect IconRect;    // icon place; for the chevron the arrow's place
  TSizeRectF TextRect;   // caption place
  TSizeRect DropDownRect;
  bool Pushed = false;   // drawn as down while set
  bool Visible = true;
  uint8_t Style = 0;     // TToolbarStyle flags
  std::shared_ptr<Gdiplus::Image> Icon;  // shared reference; may be empty
  uint8_t State = tisNormal;
};

constexpr int32_t kHitBack = -1;
constexpr int32_t kHitRebar = -2;
// PressedIndex when no press is pending. Kept apart from kHitBack so that a release on the
// background only clicks after a press on the background.
constexpr int32_t kNoPress = -3;

// The chevron is this wide (96-DPI units), wherever the first hidden item would have started.
constexpr int32_t kRebarWidth = 17;

// The look to draw: 2 while Pushed, else the item's State.
int32_t ToolbarLook(const TstdToolBarItem& item);

// Look k of a strip of four equal looks, as an edge rectangle within the strip.
TRect ToolbarLookRect(int32_t stripWidth, int32_t stripHeight, int32_t look);

// Drop-down look k as a size rectangle within its strip of four looks.
TSizeRect ToolbarDropDownLookRect(int32_t stripWidth, int32_t stripHeight, int32_t look);

// (X, Y, X+Width, Y+Height) of a size rectangle.
inline TRect EdgeRect(const TSizeRect& r) { return {r.X, r.Y, r.X + r.Width, r.Y + r.Height}; }

// What the layout needs to know besides the items.
struct TToolbarLayoutInput {
  uint32_t Dpi = 96;         // the DPI the toolbar draws at (its container's)
  int32_t Height = 0;        // the toolbar's height in pixels (its surface's)
  int32_t SurfaceWidth = 0;  // the attached surface's width
  int32_t DropDownWidth = 0, DropDownHeight = 0;  // size of the whole drop-down strip
  bool HasArrow = false;
  int32_t ArrowWidth = 0, ArrowHeight = 0;
  int32_t ItemSpacing = 0;   // 96-DPI units
  // Caption size in the caption font (layout box 1000 x 1000, default string format).
  std::function<TSizeF(const std::wstring& caption)> MeasureCaption;
};

// Where the mouse is, by hit code.
struct TToolbarHit {
  int32_t Code = kHitBack;
  bool OnDropDown = false;  // an item with a drop-down part, on that part
};

// The 21 reports of the toolbar, in four groups by where the mouse is.
enum class TToolbarEventKind {
  BackMouseMove, BackMouseDown, BackMouseUp, BackClick, BackDblClick,
  RebarMouseMove, RebarMouseDown, RebarMouseUp, RebarClick, RebarDblClick, RebarMenuClick,
  ItemMouseMove, ItemMouseDown, ItemMouseUp, ItemClick, ItemDblClick,
  DropDownMouseMove, DropDownMouseDown, DropDownMouseUp, DropDownClick, DropDownDblClick,
};

// One report. X and Y: surface coordinates for Back and Rebar reports, relative to ItemRect for
// Item reports and to DropDownRect for DropDown reports. Fields a report has no use for stay 0.
struct TToolbarEvent {
  TToolbarEventKind Kind = TToolbarEventKind::BackMouseMove;
  int32_t ItemIndex = -1;
  TMouseButton Button = mbLeft;
  TShiftState Shift;
  int32_t X = 0;
  int32_t Y = 0;
};

// What the model asks of the toolbar that owns it.
class IToolbarHost {
 public:
  virtual void RepaintItem(int32_t index) = 0;  // clear, paint and present one item
  virtual void RepaintRebar() = 0;              // the same for the chevron
  virtual void HideTip() = 0;                   // hide the hover tip if it shows
  virtual void ShowRebarMenu() = 0;             // pop up the chevron menu; returns when it closes
  virtual void Report(const TToolbarEvent& e) = 0;

 protected:
  ~IToolbarHost() = default;
};

class TToolbarModel {
 public:
  std::vector<TstdToolBarItem> Items;  // index 0 first
  TstdToolBarItem RebarItem;           // the chevron
  int32_t HoverIndex = kHitBack;       // hit code under the mouse
  int32_t PressedIndex = kNoPress;     // hit code of the pending press
  uint32_t EnterTime = 0;              // message time at which HoverIndex last changed

  // Appends an item (visible, not pushed, normal, zero rectangles); returns its index.
  int32_t AddItem(const std::wstring& caption, uint8_t style,
                  std::shared_ptr<Gdiplus::Image> icon, const std::wstring& name,
                  const std::wstring& hint);
  bool ValidIndex(int32_t index) const {
    return index >= 0 && index < static_cast<int32_t>(Items.size());
  }

  // Places every visible item and hides those that do not fit behind the chevron. Sets
  // itemsWidth to the width that shows every item, and firstHiddenIndex to the first item that
  // did not fit (left as it was when everything fits).
  void Layout(const TToolbarLayoutInput& in, int32_t& firstHiddenIndex, int32_t& itemsWidth);

  // Hit code at a surface point: the first item whose ItemRect holds it (edges included), the
  // chevron above all. Zero-sized rectangles (not laid out, hidden, no chevron) are never hit.
  TToolbarHit ItemAt(TPoint p) const;

  // One mouse message (WM_MOUSEMOVE .. WM_MBUTTONDBLCLK) at surface point p; keys: the MK_ flags;
  // time: the message time. Other messages are ignored.
  void MouseMessage(uint32_t msg, uint32_t keys, TShiftState shift, TPoint p, uint32_t time,
                    IToolbarHost& host);
  // The cursor left the surface.
  void MouseLeave(IToolbarHost& host);
  // Sets the State of an item or of the chevron and repaints it; other codes do nothing.
  void SetItemState(int32_t code, uint8_t value, IToolbarHost& host);
  // Whether the tip tick should show the hovered item's tip now (tip not yet showing).
  bool TipDue(uint32_t now, bool tipShowing) const;

 private:
  void Report(IToolbarHost& host, TToolbarEventKind kind, int32_t index, TMouseButton button,
              TShiftState shift, int32_t x, int32_t y);
};
