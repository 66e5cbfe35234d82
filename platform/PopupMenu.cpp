#include "platform/PopupMenu.h"

#include "core/Dpi.h"
#include "platform/Application.h"
#include "platform/Dpi.h"
#include "platform/ScopedWin.h"

namespace {

constexpr wchar_t kOwnerClass[] = L"TPopupMenuOwner";
// Default drawing, in 96-DPI units: room for an icon left of the caption, the margin right of it,
// the height of a separator and the caption's padding.
constexpr int kIconColumn = 22;
constexpr int kRightMargin = 12;
constexpr int kLineHeight = 5;
constexpr int kTextPadding = 6;
constexpr int kLineInset = 4;

HWND g_owner = nullptr;
uint32_t g_openDpi = kDefaultDpi;  // the DPI of the menu that is open (one per thread at a time)

// Newer than Windows 7 (10 1607): bound by name at run time.
using SystemParametersInfoForDpiFn = BOOL(WINAPI*)(UINT, UINT, PVOID, UINT, UINT);
using GetSystemMetricsForDpiFn = int(WINAPI*)(int, UINT);

FARPROC User32Proc(const char* name) {
  const HMODULE user32 = GetModuleHandleW(L"user32.dll");  // imported: always loaded
  return user32 ? GetProcAddress(user32, name) : nullptr;
}

// A system length of the system's DPI in the pixels of `dpi`, its sign kept (font heights are
// negative).
int FromSystemDpi(int value, uint32_t dpi) {
  const int magnitude = ScaleBetweenDpi(value < 0 ? -value : value, SystemDpi(), dpi);
  return value < 0 ? -magnitude : magnitude;
}

// The height of a menu bar line for `dpi`.
int MenuLineHeight(uint32_t dpi) {
  if (dpi == SystemDpi()) return GetSystemMetrics(SM_CYMENU);
  static const auto forDpi = reinterpret_cast<GetSystemMetricsForDpiFn>(
      reinterpret_cast<void*>(User32Proc("GetSystemMetricsForDpi")));
  if (forDpi) return forDpi(SM_CYMENU, dpi);
  return FromSystemDpi(GetSystemMetrics(SM_CYMENU), dpi);
}

SIZE CaptionSize(HDC dc, const std::wstring& text) {
  SIZE size = {0, 0};
  if (!text.empty()) GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
  return size;
}

void DefaultMeasure(HDC dc, const TMenuItem& item, uint32_t dpi, int& width, int& height) {
  if (item.IsLine()) {
    width = 0;
    height = DpiScale(kLineHeight, dpi);
    return;
  }
  SIZE text = CaptionSize(dc, item.Caption);
  width = DpiScale(kIconColumn, dpi) + text.cx + DpiScale(kRightMargin, dpi);
  height = text.cy + DpiScale(kTextPadding, dpi);
  const int line = MenuLineHeight(dpi);
  if (height < line) height = line;
}

void DefaultDraw(HDC dc, const TMenuItem& item, uint32_t dpi, const RECT& r, bool selected) {
  FillRect(dc, &r, GetSysColorBrush(selected && !item.IsLine() ? COLOR_HIGHLIGHT : COLOR_MENU));
  if (item.IsLine()) {
    const int inset = DpiScale(kLineInset, dpi);
    const int middle = (r.top + r.bottom) / 2;
    RECT line = {r.left + inset, middle, r.right - inset, middle + DpiScale(1, dpi)};
    FillRect(dc, &line, GetSysColorBrush(COLOR_GRAYTEXT));
    return;
  }
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, GetSysColor(!item.Enabled ? COLOR_GRAYTEXT
                               : selected    ? COLOR_HIGHLIGHTTEXT
                                             : COLOR_MENUTEXT));
  RECT text = r;
  text.left += DpiScale(kIconColumn, dpi);
  DrawTextW(dc, item.Caption.c_str(), static_cast<int>(item.Caption.size()), &text,
            DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
}

}  // namespace

HFONT CreateMenuFont(uint32_t dpi) {
  NONCLIENTMETRICSW metrics = {};
  metrics.cbSize = sizeof(metrics);
  if (dpi == 0) dpi = kDefaultDpi;
  const uint32_t systemDpi = SystemDpi();
  bool got = false;
  if (dpi != systemDpi) {
    static const auto forDpi = reinterpret_cast<SystemParametersInfoForDpiFn>(
        reinterpret_cast<void*>(User32Proc("SystemParametersInfoForDpi")));
    got = forDpi && forDpi(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0, dpi);
  }
  if (!got) {
    // The system's own metrics (its DPI), scaled when another DPI is asked for and the system
    // cannot tell them for it.
    if (!SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0))
      return static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
    if (dpi != systemDpi) metrics.lfMenuFont.lfHeight = FromSystemDpi(metrics.lfMenuFont.lfHeight, dpi);
  }
  return CreateFontIndirectW(&metrics.lfMenuFont);
}

HFONT CreateMenuFont() { return CreateMenuFont(SystemDpi()); }

void TMenuItem::Click() {
  if (OnClick) OnClick(this);
}

TPopupMenu::~TPopupMenu() { items_.clear(); }

// The list owns the item; the returned pointer is borrowed and ends with Clear or the menu object.
// A null item is ignored.
TMenuItem* TPopupMenu::Add(std::unique_ptr<TMenuItem> item) {
  if (!item) return nullptr;
  item->owner_ = this;
  items_.push_back(std::move(item));
  return items_.back().get();
}

void TPopupMenu::Clear() {
  // The open menu still points at its entries: they go once it has closed.
  if (open_) return;
  items_.clear();
}

TMenuItem* TPopupMenu::Items(int index) const {
  if (index < 0 || index >= Count()) return nullptr;
  return items_[static_cast<size_t>(index)].get();
}

HWND TPopupMenu::OwnerWindow() {
  // The window is made on first use and again if it has been destroyed since.
  if (g_owner && IsWindow(g_owner)) return g_owner;
  HINSTANCE inst = GetModuleHandleW(nullptr);
  WNDCLASSEXW wc = {};
  wc.cbSize = sizeof(wc);
  wc.lpfnWndProc = OwnerWndProc;
  wc.hInstance = inst;
  wc.lpszClassName = kOwnerClass;
  // The result is not checked: when the window is made again the class already exists, and
  // creation simply uses it.
  RegisterClassExW(&wc);
  // A hidden top-level window (not message-only): menus need an owner that can be foreground.
  g_owner = CreateWindowExW(WS_EX_TOOLWINDOW, kOwnerClass, L"", WS_POPUP, 0, 0, 0, 0, nullptr,
                            nullptr, inst, nullptr);
  return g_owner;
}

LRESULT CALLBACK TPopupMenu::OwnerWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_MEASUREITEM: {
      auto* mis = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
      if (mis->CtlType != ODT_MENU || !mis->itemData) break;
      auto* item = reinterpret_cast<TMenuItem*>(mis->itemData);
      ScopedGetDC screen(nullptr);
      ScopedGdiObj<HFONT> font(CreateMenuFont(g_openDpi));
      ScopedSelectObject selectFont(screen, font);
      int width = 0, height = 0;
      DefaultMeasure(screen, *item, g_openDpi, width, height);
      if (item->OnMeasureItem)
        Application.Guard([&] { item->OnMeasureItem(item, screen, width, height); });
      mis->itemWidth = static_cast<UINT>(width > 0 ? width : 0);
      mis->itemHeight = static_cast<UINT>(height > 0 ? height : 0);
      return TRUE;
    }
    case WM_DRAWITEM: {
      auto* dis = reinterpret_cast<DRAWITEMSTRUCT*>(lParam);
      if (dis->CtlType != ODT_MENU || !dis->itemData) break;
      auto* item = reinterpret_cast<TMenuItem*>(dis->itemData);
      const bool selected = (dis->itemState & ODS_SELECTED) != 0;
      const int saved = SaveDC(dis->hDC);
      ScopedGdiObj<HFONT> font(CreateMenuFont(g_openDpi));
      SelectObject(dis->hDC, font);
      if (item->OnDrawItem)
        Application.Guard([&] { item->OnDrawItem(item, dis->hDC, dis->rcItem, selected); });
      else
        DefaultDraw(dis->hDC, *item, g_openDpi, dis->rcItem, selected);
      RestoreDC(dis->hDC, saved);  // puts the system's font back before ours is deleted
      return TRUE;
    }
    default:
      break;
  }
  return DefWindowProcW(hwnd, msg, wParam, lParam);
}

TMenuItem* TPopupMenu::Track(int x, int y) {
  if (open_) return nullptr;
  if (OnPopup) OnPopup(this);
  HWND owner = OwnerWindow();
  HMENU menu = CreatePopupMenu();
  if (!menu || !owner) {
    if (menu) DestroyMenu(menu);
    return nullptr;
  }
  UINT id = 0;
  for (const auto& entry : items_) {
    ++id;  // command ids are 1-based positions in items_; 0 means nothing was chosen
    if (!entry->Visible) continue;
    MENUITEMINFOW mii = {};
    mii.cbSize = sizeof(mii);
    mii.fMask = MIIM_FTYPE | MIIM_STATE | MIIM_ID | MIIM_DATA;
    mii.wID = id;
    mii.dwItemData = reinterpret_cast<ULONG_PTR>(entry.get());
    if (OwnerDraw) {
      mii.fType = MFT_OWNERDRAW | (entry->IsLine() ? MFT_SEPARATOR : 0);
    } else if (entry->IsLine()) {
      mii.fType = MFT_SEPARATOR;
    } else {
      mii.fType = MFT_STRING;
      mii.fMask |= MIIM_STRING;
      mii.dwTypeData = const_cast<wchar_t*>(entry->Caption.c_str());
    }
    mii.fState = (entry->Enabled ? MFS_ENABLED : MFS_DISABLED) |
                 (entry->Checked ? MFS_CHECKED : MFS_UNCHECKED);
    InsertMenuItemW(menu, GetMenuItemCount(menu), TRUE, &mii);
  }
  // A menu only closes on a click elsewhere when its owner's thread is in the foreground (the
  // case for a notification-area menu).
  HWND fore = GetForegroundWindow();
  if (!fore || GetWindowThreadProcessId(fore, nullptr) != GetCurrentThreadId())
    SetForegroundWindow(owner);
  // Measured and drawn for the screen it opens on.
  const POINT at = {x, y};
  dpi_ = MonitorDpi(MonitorFromPoint(at, MONITOR_DEFAULTTONEAREST));
  g_openDpi = dpi_;
  open_ = true;
  UINT chosen = static_cast<UINT>(TrackPopupMenu(
      menu, TPM_LEFTALIGN | TPM_TOPALIGN | TPM_RIGHTBUTTON | TPM_RETURNCMD | TPM_NONOTIFY, x, y, 0,
      owner, nullptr));
  open_ = false;
  DestroyMenu(menu);
  PostMessageW(owner, WM_NULL, 0, 0);
  if (chosen == 0 || chosen > items_.size()) return nullptr;
  TMenuItem* item = items_[chosen - 1].get();
  return item->Enabled ? item : nullptr;
}

TMenuItem* TPopupMenu::Popup(int x, int y) {
  TMenuItem* item = Track(x, y);
  // The click comes after the menu is destroyed and open_ is reset, so its handler can show a menu
  // again.
  if (item) item->Click();
  return item;
}
