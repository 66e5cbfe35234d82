// A notification-area stand-in for the tray tests: it holds at most one icon, refuses a chosen
// number of adds, and records every call. Installed for a scope.
#pragma once

#include "platform/TrayIcon.h"

#include <vector>

struct TFakeShell {
  int refusals = 0;          // adds still to refuse
  bool holds = false;        // the icon is in the notification area
  std::vector<DWORD> calls;  // NIM_ADD, NIM_DELETE, ... in order

  static TFakeShell& Get() {
    static TFakeShell shell;
    return shell;
  }
  static BOOL WINAPI Notify(DWORD op, NOTIFYICONDATAW* data) {
    TFakeShell& s = Get();
    s.calls.push_back(op);
    if (!data || data->cbSize != sizeof(NOTIFYICONDATAW)) return FALSE;
    switch (op) {
      case NIM_ADD:
        if (s.refusals > 0) {
          --s.refusals;
          return FALSE;
        }
        if (s.holds) return FALSE;  // as the shell: an icon is added once
        s.holds = true;
        return TRUE;
      case NIM_DELETE: {
        const bool had = s.holds;
        s.holds = false;
        return had ? TRUE : FALSE;
      }
      default:
        return s.holds ? TRUE : FALSE;
    }
  }
};

// The fake shell, reset, for the scope's life.
class ScopedFakeShell {
 public:
  ScopedFakeShell() {
    TFakeShell::Get() = TFakeShell();
    TTrayIcon::SetShellNotifyIcon(TFakeShell::Notify);
  }
  ~ScopedFakeShell() { TTrayIcon::SetShellNotifyIcon(nullptr); }
  TFakeShell* operator->() const { return &TFakeShell::Get(); }
};
