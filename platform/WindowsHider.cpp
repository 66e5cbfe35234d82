#include "platform/WindowsHider.h"

namespace {

bool IsClass(HWND hwnd, const wchar_t* name) {
  wchar_t cls[64] = {};
  GetClassNameW(hwnd, cls, 64);
  return lstrcmpiW(cls, name) == 0;
}

BOOL CALLBACK AddVisible(HWND hwnd, LPARAM list) {
  if (IsWindowVisible(hwnd)) reinterpret_cast<std::vector<HWND>*>(list)->push_back(hwnd);
  return TRUE;
}

}  // namespace

bool TWindowsHider::HideAll() {
  if (hidden_) return false;
  hidden_ = true;
  windows_.clear();
  active_ = GetActiveWindow();
  // A popup menu runs its own loop over its owner; it ends with the hiding.
  EndMenu();
  std::vector<HWND> visible;
  EnumThreadWindows(GetCurrentThreadId(), AddVisible, reinterpret_cast<LPARAM>(&visible));
  for (HWND hwnd : visible) {
    ShowWindow(hwnd, SW_HIDE);
    if (!IsClass(hwnd, L"tooltips_class32") && !IsClass(hwnd, L"#32768")) windows_.push_back(hwnd);
  }
  return true;
}

bool TWindowsHider::ShowAll() {
  if (!hidden_) return false;
  hidden_ = false;
  // Bottom first, none activated: each keeps its place in the z-order, size and state.
  for (auto it = windows_.rbegin(); it != windows_.rend(); ++it)
    if (IsWindow(*it)) ShowWindow(*it, SW_SHOWNA);
  if (active_ && IsWindow(active_) && IsWindowVisible(active_)) {
    SetForegroundWindow(active_);
    SetActiveWindow(active_);
  }
  windows_.clear();
  active_ = nullptr;
  return true;
}
