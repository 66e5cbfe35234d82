// TWindowsHider: hides every visible top-level window of the calling thread at once and shows
// them again later as they were: same places, sizes and states (a window hidden maximised comes
// back maximised), the one that was active active again. An open popup menu is closed, and
// tooltips are hidden but not brought back (they show again on the next hover). Windows that were
// destroyed meanwhile are skipped; windows shown meanwhile are left as they are.
// User-interface thread.
#pragma once

#include <windows.h>

#include <vector>

class TWindowsHider {
 public:
  // Hides them; false (nothing done) when they are hidden already.
  bool HideAll();
  // Shows what HideAll hid; false when nothing is hidden.
  bool ShowAll();
  bool Hidden() const { return hidden_; }
  // What HideAll hid and ShowAll will show (not owned), top of the z-order first.
  const std::vector<HWND>& Windows() const { return windows_; }

 private:
  bool hidden_ = false;
  std::vector<HWND> windows_;  // not owned
  HWND active_ = nullptr;      // not owned
};
