// Drives a popup menu's modal loop with keys posted from a thread timer: the test names the keys,
// the menu runs as it would for the user.
#pragma once

#include <windows.h>

#include <functional>
#include <utility>
#include <vector>

#include "platform/PopupMenu.h"

// Keys to post into the open menu, one per timer tick, and what was seen meanwhile.
struct TMenuDriver {
  std::vector<UINT> keys;
  size_t next = 0;
  RECT menuWindow = {};
  bool sawMenu = false;
};

inline TMenuDriver*& CurrentMenuDriver() {
  static TMenuDriver* driver = nullptr;
  return driver;
}

inline VOID CALLBACK DriveMenu(HWND, UINT, UINT_PTR, DWORD) {
  TMenuDriver* d = CurrentMenuDriver();
  if (!d) return;
  HWND menu = FindWindowW(L"#32768", nullptr);
  if (!menu || !IsWindowVisible(menu)) return;
  if (!d->sawMenu) {
    d->sawMenu = true;
    GetWindowRect(menu, &d->menuWindow);
  }
  if (d->next < d->keys.size())
    PostMessageW(TPopupMenu::OwnerWindow(), WM_KEYDOWN, d->keys[d->next++], 0);
}

// Runs `openMenu` (which shows a menu and returns when it closes) while the keys are fed to the
// menu; the key list always ends with Escape, so no test stays stuck in the menu loop.
inline void WithMenuKeys(std::vector<UINT> keys, TMenuDriver& d, const std::function<void()>& openMenu) {
  d.keys = std::move(keys);
  d.keys.push_back(VK_ESCAPE);
  d.keys.push_back(VK_ESCAPE);
  CurrentMenuDriver() = &d;
  UINT_PTR timer = SetTimer(nullptr, 0, 40, DriveMenu);
  openMenu();
  KillTimer(nullptr, timer);
  CurrentMenuDriver() = nullptr;
}

// Pops the menu up at (x, y) and feeds it the keys.
inline TMenuItem* PopupWithKeys(TPopupMenu& menu, int x, int y, std::vector<UINT> keys,
                                TMenuDriver& d, bool runClick = true) {
  TMenuItem* chosen = nullptr;
  WithMenuKeys(std::move(keys), d, [&] { chosen = runClick ? menu.Popup(x, y) : menu.Track(x, y); });
  return chosen;
}
