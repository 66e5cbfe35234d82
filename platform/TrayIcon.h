// TTrayIcon: one icon of a window in the notification area ("tray"), through Shell_NotifyIconW.
//
// The icon is present from Add until Remove, and never outlives its holder: the destructor
// removes it. Because a process can end without running destructors, every present icon is also
// removed when the session ends (WM_ENDSESSION reaching HandleMessage), on a crash (an unhandled
// exception filter) and on std::terminate; so the shell never keeps a dead launcher's icon.
//
// Explorer forgets every icon when it restarts and then broadcasts the "TaskbarCreated" message;
// HandleMessage adds a present icon again, so a window hidden in the tray can always be found.
// An add the shell refuses is tried once more; if that fails too the icon is not present, and
// the holder must not rely on it (a window hidden with no icon could not be brought back).
// All members run on the user-interface thread.
#pragma once

#include <windows.h>
#include <shellapi.h>

#include <cstdint>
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
  // Not owned (a shared icon). Null: the application icon at the small-icon size of the owner's
  // DPI (platform/AppIcon.h), taken anew when the owner's DPI changes.
  HICON Icon = nullptr;
  std::wstring Tip;            // at most 127 characters are shown

  // Adds the icon (NIM_ADD with message, icon and tip), a second time after a refusal (with a
  // delete first, in case a timed-out add did land). True when the icon is present afterwards;
  // after two refusals nothing of it is left with the shell. An icon already present stays.
  bool Add();
  // Removes the icon (NIM_DELETE) when present.
  void Remove();
  bool Present() const { return present_; }

  // Give every message of the owner window here first. TaskbarCreated re-adds a present icon
  // (as Add does: when the new shell refuses it twice, the icon is no longer present);
  // WM_ENDSESSION (the session ends, the process is ended without cleaning up) removes it.
  // WM_DPICHANGED gives a present application icon the size of the new DPI (NIM_MODIFY).
  // Returns true when the message was one of them; the caller still handles it normally.
  bool HandleMessage(UINT msg, WPARAM wParam);

  // The registered "TaskbarCreated" message.
  static UINT TaskbarCreatedMessage();
  // Removes every present icon of the process (the crash and terminate paths call it).
  static void RemoveAll();

  // The shell call behind every add and delete. Tests put a stand-in here; null puts
  // Shell_NotifyIconW back.
  using TShellNotifyIcon = BOOL(WINAPI*)(DWORD op, NOTIFYICONDATAW* data);
  static void SetShellNotifyIcon(TShellNotifyIcon call);

 private:
  bool Notify(DWORD op);

  bool present_ = false;
  uint32_t dpi_ = 0;  // the owner's DPI as WM_DPICHANGED last gave it; 0: ask the owner window
};
