// TPopupMenu and TMenuItem: a popup menu whose entries are C++ objects with click, measure and
// draw handlers, popped up at a screen point and returning when the menu closes.
//
// Model: the menu owns its entries (Add, Clear). Popup builds a fresh Win32 menu from the
// entries, tracks it modally (TrackPopupMenu with TPM_RETURNCMD) on one hidden owner window of the
// thread, and then runs the chosen entry's OnClick. While the menu is open the owner window turns
// WM_MEASUREITEM and WM_DRAWITEM into the entries' OnMeasureItem and OnDrawItem handlers; an
// entry without a handler gets a plain default.
//
// Owner-drawn entries are measured and drawn for the DPI of the screen the menu opens on (Dpi()):
// the menu font of that DPI is selected for the handlers, and the default sizes (written in
// 96-DPI units) are scaled to it.
//
// Captions are used as they are: no hot keys are ever added ("automatic hot keys off"), and "-"
// makes a separator. An entry is owner-drawn when its menu's OwnerDraw is set.
//
// TstdMenuItem is the skinned framework's entry: an icon, the kind of menu it belongs to and the
// index of the thing it stands for (for example a hidden toolbar item).
#pragma once

#include <windows.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Gdiplus {
class Image;
}

class TPopupMenu;

class TMenuItem {
 public:
  TMenuItem() = default;
  virtual ~TMenuItem() = default;
  // The skinned framework's entry, or null for a plain one (the product is built without RTTI).
  virtual class TstdMenuItem* AsStdItem() { return nullptr; }
  TMenuItem(const TMenuItem&) = delete;
  TMenuItem& operator=(const TMenuItem&) = delete;

  std::wstring Caption;  // "-" makes a separator
  bool Enabled = true;
  bool Visible = true;
  bool Checked = false;

  bool IsLine() const { return Caption == L"-"; }
  TPopupMenu* Owner() const { return owner_; }  // not owned: the menu that holds the entry

  // Runs OnClick when it is set.
  void Click();

  std::function<void(TMenuItem* Sender)> OnClick;
  // Owner-drawn entries: width and height arrive with the default size (device pixels) and may
  // be changed. canvas: a screen-compatible device context with the menu font selected.
  std::function<void(TMenuItem* Sender, HDC canvas, int& width, int& height)> OnMeasureItem;
  // rect: the entry's rectangle in canvas coordinates; selected: the entry is highlighted.
  std::function<void(TMenuItem* Sender, HDC canvas, const RECT& rect, bool selected)> OnDrawItem;

 private:
  friend class TPopupMenu;
  TPopupMenu* owner_ = nullptr;
};

class TstdMenuItem : public TMenuItem {
 public:
  TstdMenuItem* AsStdItem() override { return this; }
  std::shared_ptr<Gdiplus::Image> Icon;  // shared reference; may be empty
  std::wstring MenuKind;                 // "rebarmenu" for the toolbar's chevron menu
  int ItemIndex = -1;                    // what the entry stands for
};

class TPopupMenu {
 public:
  TPopupMenu() = default;
  ~TPopupMenu();
  TPopupMenu(const TPopupMenu&) = delete;
  TPopupMenu& operator=(const TPopupMenu&) = delete;

  bool OwnerDraw = false;  // every entry is drawn by its handlers (or the default drawing)

  // Takes ownership of the entry and appends it; returns it.
  TMenuItem* Add(std::unique_ptr<TMenuItem> item);
  template <class T>
  T* Add(std::unique_ptr<T> item) {
    return static_cast<T*>(Add(std::unique_ptr<TMenuItem>(std::move(item))));
  }
  // Removes (and frees) every entry. Not while the menu is open.
  void Clear();
  int Count() const { return static_cast<int>(items_.size()); }
  TMenuItem* Items(int index) const;  // null outside 0..Count-1

  // Shows the menu with its top-left corner at the screen point (x, y) and waits until it
  // closes; then runs the chosen entry's OnClick. Returns the chosen entry or null.
  TMenuItem* Popup(int x, int y);
  // The same without running OnClick: the caller decides what happens before the click.
  TMenuItem* Track(int x, int y);
  bool IsOpen() const { return open_; }
  // The DPI the menu was last opened at (that of the screen under its corner); 96 before.
  uint32_t Dpi() const { return dpi_; }

  // Runs when the menu is about to show, before it is built.
  std::function<void(TPopupMenu* Sender)> OnPopup;

  // The hidden window that owns every open popup menu of the thread (made on first use).
  static HWND OwnerWindow();

 private:
  static LRESULT CALLBACK OwnerWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

  std::vector<std::unique_ptr<TMenuItem>> items_;
  bool open_ = false;
  uint32_t dpi_ = 96;
};

// The system's menu font for `dpi` (SystemParametersInfoForDpi where the system has it, else the
// system's own scaled to it): a new font the caller owns. Without a DPI: the system's DPI.
HFONT CreateMenuFont(uint32_t dpi);
HFONT CreateMenuFont();
