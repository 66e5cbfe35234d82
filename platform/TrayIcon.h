// TTrayIcon: one icon of a window in the notification area ("tray"), through Shell_NotifyIconW.
//
// The icon is present from Add until Remove, and never outlives its holder: the destructor
// removes it. Because a process can end without running destructors, every present icon is also
// removed when the session ends (WM_ENDSESSION reaching HandleMessage), on a crash (an unhandled
// exception filter) and on std::terminate; so the shell never keeps a dead launcher's icon.
//
// Explorer forgets every icon when it restarts and then broadcasts the "TaskbarCreated" message;
// HandleMessage adds a present icon again, so a window hidden in the tray can always be found.
// All members run on the user-interface thread.
#pragma once

#include <windows.h>

#include <string>

class TTrayIcon {
 public:
  TTrayIcon();
  ~TTrayIcon();  // removes the icon
  TTrayIcon(const TTrayIcon&) = delete;
  TTrayIcon& operator=(const TTrayIcon&) = delete;

  // What Add hands the shell; changes take effect at the next Add.
  HWND Owner = nullptr;        // not owned: receives CallbackMessage
  UINT Id = 0;
  UINT CallbackMessage = 0;
  HICON Icon = nullptr;        // not owned (a shared icon)
  std::wstring Tip;            // at most 127 characters are shown

  // Adds the icon (NIM_ADD with message, icon and tip). The icon counts as present even when the
  // shell is not there right now: it is added once the shell announces itself. Returns the
  // shell's answer.
  bool Add();
  // Removes the icon (NIM_DELETE) when present.
  void Remove();
  bool Present() const { return present_; }

  // Give every message of the owner window here first. TaskbarCreated re-adds a present icon;
  // WM_ENDSESSION (the session ends, the process is ended without cleaning up) removes it.
  // Returns true when the message was one of them; the caller still handles it normally.
  bool HandleMessage(UINT msg, WPARAM wParam);

  // The registered "TaskbarCreated" message.
  static UINT TaskbarCreatedMessage();
  // Removes every present icon of the process (the crash and terminate paths call it).
  static void RemoveAll();

 private:
  bool Notify(DWORD op);

  bool present_ = false;
};
