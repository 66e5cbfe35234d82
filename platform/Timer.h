// TTimer: a periodic callback on the user-interface thread (WM_TIMER of a hidden utility window).
//
// A timer is stopped at creation (Enabled false) and runs OnTimer every Interval milliseconds while
// enabled. Destroying the timer kills it, and a tick already queued for a destroyed or stopped
// timer is dropped, so a tick never reaches an object that no longer exists as long as the object
// owns its timer. OnTimer may destroy its own timer or the timer's owner: the tick runs a copy of
// the handler, which lives until the handler returns. Exceptions thrown by OnTimer go to
// Application.HandleException.
#pragma once

#include <windows.h>

#include <functional>

class TForm;

class TTimer {
 public:
  explicit TTimer(TForm* owner = nullptr);  // owner: not owned; the form the timer belongs to
  ~TTimer();
  TTimer(const TTimer&) = delete;
  TTimer& operator=(const TTimer&) = delete;

  UINT Interval() const { return interval_; }
  void SetInterval(UINT ms);  // restarts a running timer with the new period
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  TForm* Owner() const { return owner_; }

  std::function<void()> OnTimer;

 private:
  void Start();
  void Stop();
  static LRESULT CALLBACK UtilWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

  TForm* owner_;
  UINT interval_ = 1000;
  bool enabled_ = false;
  UINT_PTR id_ = 0;  // 0 while stopped
};
