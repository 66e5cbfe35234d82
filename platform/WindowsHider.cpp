#include "platform/WindowsHider.h"

#include "platform/Timer.h"

#include <algorithm>

namespace {

TWindowsHider* g_holder = nullptr;  // the hider holding the windows now, if any

bool IsClass(HWND hwnd, const wchar_t* name) {
  wchar_t cls[64] = {};
  GetClassNameW(hwnd, cls, 64);
  return lstrcmpiW(cls, name) == 0;
}

// Tooltips and menus are hidden but never brought back: they belong to a hover or a click.
bool IsTransient(HWND hwnd) {
  return IsClass(hwnd, L"tooltips_class32") || IsClass(hwnd, L"#32768");
}

BOOL CALLBACK AddVisibleOfProcess(HWND hwnd, LPARAM list) {
  DWORD pid = 0;
  GetWindowThreadProcessId(hwnd, &pid);
  if (pid == GetCurrentProcessId() && IsWindowVisible(hwnd))
    reinterpret_cast<std::vector<HWND>*>(list)->push_back(hwnd);
  return TRUE;
}

// Visible top-level windows of this process, of every thread, top of the z-order first.
std::vector<HWND> VisibleWindowsOfProcess() {
  std::vector<HWND> visible;
  EnumWindows(AddVisibleOfProcess, reinterpret_cast<LPARAM>(&visible));
  return visible;
}

}  // namespace

TWindowsHider::TWindowsHider() = default;

TWindowsHider::~TWindowsHider() {
  if (g_holder == this) g_holder = nullptr;
}

bool TWindowsHider::HideAll() {
  if (hidden_ || g_holder) return false;
  hidden_ = true;
  g_holder = this;
  windows_.clear();
  active_ = GetActiveWindow();
  // A popup menu runs its own loop over its owner; it ends with the hiding.
  EndMenu();
  HideVisible();
  // Windows that appear from now on (a message box at the end of a run, another thread's
  // notice) are hidden as they show.
  if (!watch_) {
    watch_ = std::make_unique<TTimer>();
    watch_->SetInterval(kWatchMs);
    watch_->OnTimer = [this] {
      if (hidden_) HideVisible();
    };
  }
  watch_->SetEnabled(true);
  return true;
}

void TWindowsHider::HideVisible() {
  const std::vector<HWND> visible = VisibleWindowsOfProcess();
  // Walked from the bottom: each new one goes on top of those taken before it.
  for (auto it = visible.rbegin(); it != visible.rend(); ++it) {
    const HWND hwnd = *it;
    ShowWindow(hwnd, SW_HIDE);
    if (IsTransient(hwnd) || Find(hwnd)) continue;
    windows_.insert(windows_.begin(), TEntry{hwnd, GetWindowThreadProcessId(hwnd, nullptr), {}});
  }
}

TWindowsHider::TEntry* TWindowsHider::Find(HWND hwnd) {
  for (TEntry& e : windows_)
    if (e.hwnd == hwnd) return &e;
  return nullptr;
}

bool TWindowsHider::ShowAll() {
  if (!hidden_) return false;
  hidden_ = false;
  if (g_holder == this) g_holder = nullptr;
  if (watch_) watch_->SetEnabled(false);
  std::vector<TEntry> entries;
  entries.swap(windows_);
  // Only windows that still exist and are still the same window come back.
  entries.erase(std::remove_if(entries.begin(), entries.end(),
                               [](const TEntry& e) {
                                 return !IsWindow(e.hwnd) ||
                                        GetWindowThreadProcessId(e.hwnd, nullptr) != e.thread;
                               }),
                entries.end());
  // Bottom first, none activated: each keeps its place in the z-order, size and state.
  for (auto it = entries.rbegin(); it != entries.rend(); ++it)
    if (!it->show) ShowWindow(it->hwnd, SW_SHOWNA);
  if (active_ && IsWindow(active_) && IsWindowVisible(active_)) {
    SetForegroundWindow(active_);
    SetActiveWindow(active_);
  }
  active_ = nullptr;
  // Forms the program showed during the hold show now, their own way (in front, as they would
  // have then).
  for (auto it = entries.rbegin(); it != entries.rend(); ++it)
    if (it->show) it->show();
  return true;
}

std::vector<HWND> TWindowsHider::Windows() const {
  std::vector<HWND> list;
  for (const TEntry& e : windows_) list.push_back(e.hwnd);
  return list;
}

bool TWindowsHider::WillShow(HWND hwnd) const {
  if (!hidden_) return false;
  for (const TEntry& e : windows_)
    if (e.hwnd == hwnd) return true;
  return false;
}

bool TWindowsHider::DeferShow(HWND hwnd, std::function<void()> show) {
  if (!g_holder || !hwnd) return false;
  if (TEntry* e = g_holder->Find(hwnd)) {
    e->show = std::move(show);
  } else {
    g_holder->windows_.insert(g_holder->windows_.begin(),
                              TEntry{hwnd, GetWindowThreadProcessId(hwnd, nullptr), std::move(show)});
  }
  return true;
}

void TWindowsHider::NoteHide(HWND hwnd) {
  if (!g_holder || !hwnd) return;
  auto& list = g_holder->windows_;
  list.erase(std::remove_if(list.begin(), list.end(), [hwnd](const TEntry& e) { return e.hwnd == hwnd; }),
             list.end());
}
