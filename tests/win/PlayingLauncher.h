// A second launcher process for tests that watch a whole launcher from outside: built with
// scripted pages (tests/helpers/ScriptedLauncher.cpp), it logs in by itself and plays in a game
// window of its own.
#pragma once

#include <windows.h>

#include "tests/win/TestSupport.h"

namespace testsupport {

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
      PumpFor(50);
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
    return process.WaitExit(20000);
  }

  TChildProcess process;
  bool started = false;
};

inline bool IsMaximized(HWND hwnd) {
  return (GetWindowLongPtrW(hwnd, GWL_STYLE) & WS_MAXIMIZE) != 0;
}

}  // namespace testsupport
