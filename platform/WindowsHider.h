// TWindowsHider: hides every visible top-level window of this process at once, whatever thread
// made it (message boxes of other threads included), and shows them again later as they were:
// same places, sizes and states (a window hidden maximised comes back maximised), the one that was
// active active again. An open popup menu is closed, and tooltips are hidden but not brought back
// (they show again on the next hover).
//
// While the windows are held hidden the program runs on, and what it does meanwhile is what comes
// back: a form the program shows meanwhile (TForm::Show) is shown only when the hold ends, a form
// it hides meanwhile stays hidden, a window that ended (a message box answered) is gone. Any other
// window of the process that appears meanwhile (a message box, a window shown by a raw ShowWindow)
// is hidden as soon as it shows and comes back with the rest if it still exists then.
//
// One hider holds the process's windows at a time. User-interface thread.
#pragma once

#include <windows.h>

#include <functional>
#include <memory>
#include <vector>

class TTimer;

class TWindowsHider {
 public:
  TWindowsHider();
  ~TWindowsHider();  // a hider that ends while holding lets the process's forms show again
  TWindowsHider(const TWindowsHider&) = delete;
  TWindowsHider& operator=(const TWindowsHider&) = delete;

  // Hides them; false (nothing done) when they are hidden already or another hider holds them.
  bool HideAll();
  // Shows what should show now; false when nothing is hidden.
  bool ShowAll();
  bool Hidden() const { return hidden_; }
  // What ShowAll would show now (not owned), top of the z-order first.
  std::vector<HWND> Windows() const;
  // `hwnd` would show when the hold ends.
  bool WillShow(HWND hwnd) const;

  // Asked by a form before it shows itself: while a hider holds the windows, the showing is kept
  // for the end of the hold (`show` runs it then) and true is returned; false: show now.
  static bool DeferShow(HWND hwnd, std::function<void()> show);
  // Told by a form that hides itself: while a hider holds the windows, it is not brought back.
  static void NoteHide(HWND hwnd);

  // How often windows that appear during the hold are looked for.
  static constexpr UINT kWatchMs = 50;

 private:
  struct TEntry {
    HWND hwnd;                   // not owned
    DWORD thread;                // its thread when it was taken: a reused handle is not ours
    std::function<void()> show;  // the form's own showing, kept during the hold; empty: SW_SHOWNA
  };
  // Hides every visible window of the process not hidden yet and takes note of it.
  void HideVisible();
  TEntry* Find(HWND hwnd);

  bool hidden_ = false;
  std::vector<TEntry> windows_;  // top of the z-order first
  HWND active_ = nullptr;        // not owned
  std::unique_ptr<TTimer> watch_;
};
