#include "ui/stdUIToolbarModel.h"

#include "core/Dpi.h"

namespace {

// Mouse messages and key flags (the values of the Windows headers, which this file avoids).
constexpr uint32_t kMouseMove = 0x0200;
constexpr uint32_t kLButtonDown = 0x0201, kLButtonUp = 0x0202, kLButtonDblClk = 0x0203;
constexpr uint32_t kRButtonDown = 0x0204, kRButtonUp = 0x0205, kRButtonDblClk = 0x0206;
constexpr uint32_t kMButtonDown = 0x0207, kMButtonUp = 0x0208, kMButtonDblClk = 0x0209;
// MK_LBUTTON | MK_RBUTTON | MK_MBUTTON
constexpr uint32_t kAnyButtonKey = 0x0001 | 0x0002 | 0x0010;

constexpr uint32_t kTipDelayMs = 500;

TMouseButton ButtonOf(uint32_t msg) {
  switch (msg) {
    case kRButtonDown: case kRButtonUp: case kRButtonDblClk: return mbRight;
    case kMButtonDown: case kMButtonUp: case kMButtonDblClk: return mbMiddle;
    default: return mbLeft;
  }
}

}  // namespace

int32_t ToolbarLook(const TstdToolBarItem& item) { return item.Pushed ? tisDown : item.State; }

// Both edges are rounded from the same fractional width, so neighbouring looks meet without gap or
// overlap. A strip 30 wide gives 0..8, 8..15, 15..23 and 23..30.
TRect ToolbarLookRect(int32_t stripWidth, int32_t stripHeight, int32_t look) {
  double w = stripWidth / 4.0;
  return {RoundHalfUp(w * look), 0, RoundHalfUp(w * (look + 1)), stripHeight};
}

// The width is rounded by itself, so a look comes out as wide as the DropDownRect that Layout
// makes from the same strip: 8 for a strip 30 wide.
TSizeRect ToolbarDropDownLookRect(int32_t stripWidth, int32_t stripHeight, int32_t look) {
  double w = stripWidth / 4.0;
  return {RoundHalfUp(w * look), 0, RoundHalfUp(w), stripHeight};
}

int32_t TToolbarModel::AddItem(const std::wstring& caption, uint8_t style,
                               std::shared_ptr<Gdiplus::Image> icon, const std::wstring& name,
                               const std::wstring& hint) {
  TstdToolBarItem item;
  item.Caption = caption;
  item.Style = style;
  item.Icon = std::move(icon);
  item.Name = name;
  item.Hint = hint;
  Items.push_back(std::move(item));
  return static_cast<int32_t>(Items.size()) - 1;
}

void TToolbarModel::Layout(const TToolbarLayoutInput& in, int32_t& firstHiddenIndex,
                           int32_t& itemsWidth) {
  const int32_t h = in.Height;
  const uint32_t dpi = in.Dpi;
  // A place is `units` (96-DPI, scaled) plus `pixels` (what captions and drop-down parts added).
  int32_t units = 0, pixels = 0;
  auto at = [&](int32_t u) { return DpiScale(u, dpi) + pixels; };
  const int32_t icon = DpiScale(16, dpi);
  const int32_t rebarWidth = DpiScale(kRebarWidth, dpi);
  RebarItem.ItemRect = {};
  bool overflow = false;
  for (size_t i = 0; i < Items.size(); ++i) {
    TstdToolBarItem item = Items[i];
    if (!item.Visible) continue;
    const int32_t start = at(units);
    if (item.Style & tbsIcon) {
      item.IconRect = {at(units + 3), RoundHalfUp((h - icon) / 2.0), icon, icon};
      units += 3 + 16;
    }
    if (item.Style & tbsCaption) {
      const int32_t x = at(units);
      TSizeF size = in.MeasureCaption ? in.MeasureCaption(item.Caption) : TSizeF{};
      item.TextRect = {static_cast<float>(x), (h - size.Height) / 2.0f, size.Width, size.Height};
      pixels += RoundHalfUp(x + static_cast<double>(size.Width)) - x;
    }
    if (item.Style & tbsDropDown) {
      int32_t w = RoundHalfUp(in.DropDownWidth / 4.0);
      item.DropDownRect = {at(units), RoundHalfUp((h - in.DropDownHeight) / 2.0), w,
                           in.DropDownHeight};
      pixels += w;
    } else {
      units += 3;
    }
    const int32_t end = at(units);
    if (item.Style & tbsBackground) item.ItemRect = {start, 0, end - start, h};
    units += in.ItemSpacing;
    // An item that ends exactly at the surface's edge still fits.
    if (at(units) > in.SurfaceWidth) {
      if (!overflow) {
        overflow = true;
        firstHiddenIndex = static_cast<int32_t>(i);
        TSizeRect chevron = item.ItemRect;
        chevron.Width = rebarWidth;
        RebarItem.ItemRect = chevron;
        if (in.HasArrow) {
          RebarItem.IconRect = {chevron.X + RoundHalfUp((rebarWidth - in.ArrowWidth) / 2.0),
                                chevron.Y + RoundHalfUp((chevron.Height - in.ArrowHeight) / 2.0),
                                in.ArrowWidth, in.ArrowHeight};
        }
      }
      item.ItemRect = {};
    }
    Items[i] = item;
  }
  // Hidden items count too: this is the width that shows them all.
  itemsWidth = at(units);
}

TToolbarHit TToolbarModel::ItemAt(TPoint p) const {
  TToolbarHit hit;
  // With no spacing the chevron starts on the right edge of the last item that fits. Edges count
  // as inside, so testing the chevron first gives it that shared edge.
  if (SizeNotEmpty(RebarItem.ItemRect) && PointInGPRect(p, RebarItem.ItemRect)) {
    hit.Code = kHitRebar;
    return hit;
  }
  for (size_t i = 0; i < Items.size(); ++i) {
    const TstdToolBarItem& item = Items[i];
    if (!SizeNotEmpty(item.ItemRect) || !PointInGPRect(p, item.ItemRect)) continue;
    hit.Code = static_cast<int32_t>(i);
    hit.OnDropDown = (item.Style & tbsDropDown) && PointInGPRect(p, item.DropDownRect);
    return hit;
  }
  return hit;
}

void TToolbarModel::SetItemState(int32_t code, uint8_t value, IToolbarHost& host) {
  if (code == kHitRebar) {
    // State is stored before the repaint, which draws from it. The repaint is asked for even when
    // the value is the same.
    RebarItem.State = value;
    host.RepaintRebar();
  } else if (ValidIndex(code)) {
    Items[code].State = value;
    host.RepaintItem(code);
  }
}

void TToolbarModel::Report(IToolbarHost& host, TToolbarEventKind kind, int32_t index,
                           TMouseButton button, TShiftState shift, int32_t x, int32_t y) {
  TToolbarEvent e;
  e.Kind = kind;
  e.ItemIndex = index;
  e.Button = button;
  e.Shift = shift;
  e.X = x;
  e.Y = y;
  host.Report(e);
}

void TToolbarModel::MouseMessage(uint32_t msg, uint32_t keys, TShiftState shift, TPoint p,
                                 uint32_t time, IToolbarHost& host) {
  if (msg < kMouseMove || msg > kMButtonDblClk) return;
  using K = TToolbarEventKind;
  const TToolbarHit hit = ItemAt(p);
  const int32_t old = HoverIndex;
  const bool changed = hit.Code != old;
  // Crossing between an item's body and its drop-down part keeps the same code, so the tip and its
  // delay carry on.
  if (changed) {
    host.HideTip();
    EnterTime = time;
  }
  HoverIndex = hit.Code;
  const int32_t code = HoverIndex;
  const bool isItem = code >= 0;
  const bool dropDown = isItem && hit.OnDropDown;
  // Item reports are relative to the item, drop-down reports to the drop-down part.
  int32_t ix = 0, iy = 0;
  if (isItem) {
    const TSizeRect& r = dropDown ? Items[code].DropDownRect : Items[code].ItemRect;
    ix = p.X - r.X;
    iy = p.Y - r.Y;
  }
  const TMouseButton button = ButtonOf(msg);

  switch (msg) {
    case kMouseMove:
      // A press ends when the mouse moves off its target or moves with no button held, as after a
      // release outside the surface. Pressing item 2, dragging to 3 and back, then releasing gives
      // no click.
      if ((keys & kAnyButtonKey) == 0 || changed) PressedIndex = kNoPress;
      if (changed) {
        SetItemState(old, tisNormal, host);
        SetItemState(code, tisHover, host);
      }
      if (isItem) {
        Report(host, dropDown ? K::DropDownMouseMove : K::ItemMouseMove, code, mbLeft, shift, ix,
               iy);
      } else if (code == kHitRebar) {
        if (RebarItem.State == tisNormal) RebarItem.State = tisHover;  // no repaint
        Report(host, K::RebarMouseMove, -1, mbLeft, shift, p.X, p.Y);
      } else {
        Report(host, K::BackMouseMove, -1, mbLeft, shift, p.X, p.Y);
      }
      break;

    case kLButtonDown:
    case kRButtonDown:
    case kMButtonDown:
      PressedIndex = code;
      if (isItem) {
        SetItemState(code, tisDown, host);
        Report(host, dropDown ? K::DropDownMouseDown : K::ItemMouseDown, code, button, shift, ix,
               iy);
      } else if (code == kHitRebar) {
        if (RebarItem.State != tisDown) {
          RebarItem.State = tisDown;
          host.RepaintRebar();
        }
        Report(host, K::RebarMouseDown, -1, button, shift, p.X, p.Y);
        // Last, because the call returns when the menu closes; the down look and the report have
        // to come before it.
        host.ShowRebarMenu();
      } else {
        Report(host, K::BackMouseDown, -1, button, shift, p.X, p.Y);
      }
      break;

    case kLButtonUp:
    case kRButtonUp:
    case kMButtonUp:
      SetItemState(old, tisNormal, host);
      SetItemState(code, tisHover, host);
      if (isItem) {
        Report(host, dropDown ? K::DropDownMouseUp : K::ItemMouseUp, code, button, shift, ix, iy);
        // The press is remembered by item, not by part: pressed on the body and released on the
        // drop-down part, the item reports DropDownClick. Clicks carry mbLeft whichever button was
        // used.
        if (PressedIndex == HoverIndex)
          Report(host, dropDown ? K::DropDownClick : K::ItemClick, code, mbLeft, {}, 0, 0);
      } else if (code == kHitRebar) {
        if (RebarItem.State != tisHover) {
          RebarItem.State = tisHover;
          host.RepaintRebar();
        }
        Report(host, K::RebarMouseUp, -1, button, shift, p.X, p.Y);
        if (PressedIndex == kHitRebar) Report(host, K::RebarClick, -1, mbLeft, {}, 0, 0);
      } else {
        Report(host, K::BackMouseUp, -1, button, shift, p.X, p.Y);
        if (PressedIndex == kHitBack) Report(host, K::BackClick, -1, mbLeft, {}, 0, 0);
      }
      break;

    default:  // the three double-click messages
      // A release leaves PressedIndex set, so the double-click message can still match the first
      // press. A move with no button held in between clears it, and no double-click is reported.
      if (PressedIndex != HoverIndex) break;
      if (isItem)
        Report(host, dropDown ? K::DropDownDblClick : K::ItemDblClick, code, mbLeft, {}, 0, 0);
      else if (code == kHitRebar)
        Report(host, K::RebarDblClick, -1, mbLeft, {}, 0, 0);
      else
        Report(host, K::BackDblClick, -1, mbLeft, {}, 0, 0);
      break;
  }
}

void TToolbarModel::MouseLeave(IToolbarHost& host) {
  host.HideTip();
  const int32_t old = HoverIndex;
  // Moved to the background before the repaint, which also keeps TipDue false until an item is
  // entered again.
  HoverIndex = kHitBack;
  SetItemState(old, tisNormal, host);
}

// Unsigned subtraction stays right when the message clock wraps: entered at 0xFFFFFF00 and now
// 0x00000100 gives 512, so the tip is due.
bool TToolbarModel::TipDue(uint32_t now, bool tipShowing) const {
  return ValidIndex(HoverIndex) && now - EnterTime >= kTipDelayMs && !tipShowing;
}
