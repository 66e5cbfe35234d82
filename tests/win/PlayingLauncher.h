// A second launcher process for tests that watch a whole launcher from outside: built with
// scripted pages (tests/helpers/ScriptedLauncher.cpp), it logs in by itself and plays in a game
// window of its own.
//
// Waiting for it, this thread handles only messages sent to it (a launcher may send to every
// window), never posted ones: whatever an earlier test of this program left in the queue (a
// posted window drag, say) must not start a modal loop here.
#pragma once

#include <windows.h>

#include "tests/win/TestSupport.h"

namespace testsupport {

// Waits `ms` milliseconds, handling only sent messages meanwhile.
inline void WaitHandlingSent(DWORD ms) {
  TStopwatch watch;
  MSG msg;
  while (watch.Ms() < ms) {
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_SENDMESSAGE);
    PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
  }
}

class TPlayingLauncher {
 public:
  TPlayingLauncher() {
    SetEnvironmentVariableW(
        L"LAUNCHER_TEST_APP_COMMAND",
        L"app://loadgame:%E7%8E%A9%E5%AE%B6%E4%B8%89|http://127.0.0.1:1/orvane/game.php?sid=3");
    started = process.Start(HostPath(SCRIPTED_LAUNCHER_EXE), L"|Type=NewAccount|FromHandle=0|");
    SetEnvironmentVariableW(L"LAUNCHER_TEST_APP_COMMAND", nullptr);
  }
  // Its game window once it shows; null when that takes more than 30 s or the process ends.
  HWND GameWindow() {
    TStopwatch watch;
    while (started && process.Running() && watch.Ms() < 30000) {
      for (const TWindowInfo& w : process.Windows())
        if (w.className == L"TFFrmBrowser" && w.visible) return w.handle;
      WaitHandlingSent(50);
    }
    return nullptr;
  }
  // How many of its top-level windows are visible.
  int VisibleWindows() const {
    int n = 0;
    for (const TWindowInfo& w : process.Windows()) n += w.visible ? 1 : 0;
    return n;
  }
  // Ends it the launcher's own way, as closing its start window does; true when it ended.
  bool Quit() {
    for (const TWindowInfo& w : process.Windows())
      if (w.className == L"TFFrmMain") PostMessageW(w.handle, WM_CLOSE, 0, 0);
    TStopwatch watch;
    while (process.Running() && watch.Ms() < 20000) WaitHandlingSent(50);
    return !process.Running();
  }

  TChildProcess process;
  bool started = false;
};

inline bool IsMaximized(HWND hwnd) {
  return (GetWindowLongPtrW(hwnd, GWL_STYLE) & WS_MAXIMIZE) != 0;
}

}  // namespace testsupport
