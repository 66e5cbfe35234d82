#include "platform/Timer.h"

#include "platform/Application.h"

#include <map>

namespace {

// Timers of the user-interface thread, by the id given to SetTimer.
std::map<UINT_PTR, TTimer*>& LiveTimers() {
  static std::map<UINT_PTR, TTimer*> timers;
  return timers;
}

UINT_PTR g_nextId = 1;
HWND g_utilWindow = nullptr;

}  // namespace

LRESULT CALLBACK TTimer::UtilWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_TIMER) {
    auto it = LiveTimers().find(static_cast<UINT_PTR>(wParam));
    // A tick queued before its timer was stopped or destroyed is dropped here.
    if (it != LiveTimers().end() && it->second->enabled_ && it->second->OnTimer) {
      // The handler runs from a copy: it may free its own timer, or the timer's owner, and the
      // copy (with everything the handler captured) stays alive until the handler returns.
      // Nothing here touches the timer after the call.
      const std::function<void()> handler = it->second->OnTimer;
      Application.Guard([&handler] { handler(); });
    }
    return 0;
  }
  return DefWindowProcW(hwnd, msg, wParam, lParam);
}

TTimer::TTimer(TForm* owner) : owner_(owner) {}

TTimer::~TTimer() { Stop(); }

void TTimer::SetInterval(UINT ms) {
  if (ms == interval_) return;
  interval_ = ms;
  if (enabled_) {
    Stop();
    Start();
  }
}

void TTimer::SetEnabled(bool enabled) {
  if (enabled == enabled_) return;
  enabled_ = enabled;
  if (enabled_)
    Start();
  else
    Stop();
}

void TTimer::Start() {
  if (id_ || interval_ == 0) return;
  if (!g_utilWindow) {
    WNDCLASSEXW wc = {};
    wc.cbSize = sizeof(wc);
    wc.lpfnWndProc = UtilWndProc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = L"TPUtilWindow";
    RegisterClassExW(&wc);
    g_utilWindow = CreateWindowExW(0, wc.lpszClassName, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                   wc.hInstance, nullptr);
  }
  id_ = g_nextId++;
  LiveTimers()[id_] = this;
  SetTimer(g_utilWindow, id_, interval_, nullptr);
}

void TTimer::Stop() {
  if (!id_) return;
  KillTimer(g_utilWindow, id_);
  LiveTimers().erase(id_);
  id_ = 0;
}
