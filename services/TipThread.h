// The tip thread: once per launcher start it looks for the launcher's own shortcut on the desktop
// and, when the shortcut is there and no desktop icon runs, starts this program again in the
// desktop-icon mode ("|Type=ShowDeskIcon|"), which lays the animation over the shortcut. The
// launcher's windows are not affected.
//
// Threads: the thread shares nothing writable with the user-interface thread. It asks the shell's
// icon list (every question bounded in time by FindDesktopIcon), initialises COM for the shell
// start, frees itself when done and is never waited for: the process may end while it still runs.
#pragma once

#include <functional>
#include <string>

// What one run did.
enum class TShowTipResult {
  NoDesktopList,     // no desktop icon list
  ShortcutNotFound,  // no item captioned exactly like the shortcut (or the shell did not answer)
  DeskIconRunning,   // a desktop icon window exists already: nothing started
  Started,           // the desktop-icon start was handed to the shell
  StartRefused,      // the shell refused the start
};

// The tip thread's steps, run on the calling thread. startOwnExecutable starts this program with
// the given parameters and tells whether the shell accepted (StartDeskIconProcess in the thread).
TShowTipResult ShowTipProcess(const std::function<bool(const std::wstring&)>& startOwnExecutable);

// The thread's start of this program: through the shell, shown normally (SW_SHOWNORMAL).
bool StartDeskIconProcess(const std::wstring& parameters);

// Starts the one-shot tip thread and returns at once; a thread that cannot be made is no error.
void StartShowTipProcess();
