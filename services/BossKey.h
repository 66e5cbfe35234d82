// TBossKey: Ctrl+Alt+B, held system-wide by the game window while it exists, hides the whole
// launcher at once (every window of the user-interface thread and the notification icon) and
// silences the game as hiding to the notification area does; the same keys bring everything back
// as it was: windows in their places and states (maximised, full screen), the icon when it was
// there, the sound as it was before. When another program holds the keys, the launcher goes on
// without them.
//
// The window hands its WM_HOTKEY messages to HandleHotKey, which acts only on a message that
// carries Ctrl+Alt with B (the message may come from anywhere). User-interface thread.
#pragma once

#include <windows.h>

#include "platform/HotKey.h"
#include "platform/TrayIcon.h"
#include "platform/WindowsHider.h"

class TBossKey {
 public:
  static constexpr UINT kModifiers = MOD_CONTROL | MOD_ALT;
  static constexpr UINT kKey = 'B';
  static constexpr int kHotKeyId = 0x4B01;

  TBossKey() = default;
  ~TBossKey();  // a launcher that ends while hidden gives the sound back
  TBossKey(const TBossKey&) = delete;
  TBossKey& operator=(const TBossKey&) = delete;

  // The notification icon hidden and shown along with the windows (not owned; may be null).
  TTrayIcon* TrayIcon = nullptr;

  // Takes the keys for `owner` (not owned); false when another program holds them.
  bool Register(HWND owner);
  bool Registered() const { return hotKey_.Registered(); }
  // A WM_HOTKEY of the owner: hides or shows when it carries Ctrl+Alt+B; true when it did.
  bool HandleHotKey(LPARAM lParam);

  void Hide();
  void Show();
  bool Hidden() const { return windows_.Hidden(); }
  // The last bring-back could not give the notification icon back (the shell refused it twice):
  // a window that was hidden in the tray has no way back now, and its holder must show it.
  bool IconLost() const { return iconLost_; }
  const TWindowsHider& Windows() const { return windows_; }

 private:
  THotKey hotKey_;
  TWindowsHider windows_;
  bool iconWasPresent_ = false;
  bool iconLost_ = false;
  bool savedMute_ = false;
  bool savedMuteKnown_ = false;  // savedMute_ could be read (else the sound is left alone)
};
