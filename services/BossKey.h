// TBossKey: Ctrl+Alt+B hides every running launcher of this desktop at once (every window of each
// launcher process and its notification icon) and silences the game as hiding to the
// notification area does; the same keys bring everything back as it should be now: windows in
// their places and states (maximised, full screen), what the program showed meanwhile (a game
// handed over), not what it closed meanwhile; the icon when it was there, the sound as it was.
//
// The keys are system-wide (RegisterHotKey), so one launcher holds them: the first game window.
// The holder tells the others, by a registered window message to their game windows, to hide or
// to show, as it does itself, so one press leaves every launcher in the same state. A launcher
// that finds the keys taken asks the other launchers which holds them and waits for that process
// to end (a thread-pool wait, nothing runs meanwhile); then it takes them over. When another
// program holds the keys, the launcher goes on without them.
//
// Messages are outside input: a WM_HOTKEY counts only with Ctrl+Alt+B in it (anyone can post
// one, and it acts as a press); an order to hide or show counts only when it names, as its
// sender, a live game window of another process; a nudge to take the keys over only makes the
// launcher try, at most once a second. User-interface thread.
#pragma once

#include <windows.h>

#include <string>

#include "platform/HotKey.h"
#include "platform/Timer.h"
#include "platform/TrayIcon.h"
#include "platform/WindowsHider.h"

// Name of the registered message the launchers speak among themselves. Only windows that use the
// same name hear each other (the test program gives its own windows a name of their own).
extern std::wstring BossKeyMessageName;

class TBossKey {
 public:
  static constexpr UINT kModifiers = MOD_CONTROL | MOD_ALT;
  static constexpr UINT kKey = 'B';
  static constexpr int kHotKeyId = 0x4B01;
  // Tries more when the keys are taken but no launcher says it holds them (the one that held them
  // may be on its way out), this far apart.
  static constexpr int kRetries = 3;
  static constexpr UINT kRetryMs = 1000;
  // What the message between launchers says (wParam); lParam names the sending game window.
  enum TOrder : WPARAM { kOrderHide = 1, kOrderShow = 2, kAskHolder = 3, kTakeOver = 4 };
  // Class of the windows that hear the message: every launcher has one game window.
  static constexpr const wchar_t* kPeerClass = L"TFFrmBrowser";

  TBossKey();
  ~TBossKey();  // a launcher that ends while hidden gives the sound back
  TBossKey(const TBossKey&) = delete;
  TBossKey& operator=(const TBossKey&) = delete;

  // The message between launchers (registered under BossKeyMessageName on first use).
  static UINT PeerMessage();

  // The notification icon hidden and shown along with the windows (not owned; may be null).
  TTrayIcon* TrayIcon = nullptr;

  // Takes the keys for `owner` (not owned; the launcher's game window, which hears PeerMessage).
  // False when they are taken: then the holder, when it is a launcher, is watched to take over.
  bool Register(HWND owner);
  bool Registered() const { return hotKey_.Registered(); }
  // A WM_HOTKEY of the owner: when it carries Ctrl+Alt+B, hides or shows this launcher and the
  // others; true when it did.
  bool HandleHotKey(LPARAM lParam);
  // PeerMessage of the owner; answer: the message's answer. True when it hid or showed.
  bool HandlePeerMessage(WPARAM wParam, LPARAM lParam, LRESULT& answer);

  void Hide();
  void Show();
  bool Hidden() const { return windows_.Hidden(); }
  // The notification icon was present when the key hid everything (it comes back with the rest).
  bool IconHidden() const { return Hidden() && iconWasPresent_; }
  // The last bring-back could not give the notification icon back (the shell refused it twice):
  // a window that was hidden in the tray has no way back now, and its holder must show it.
  bool IconLost() const { return iconLost_; }
  const TWindowsHider& Windows() const { return windows_; }
  // A launcher process holding the keys is being watched, to take them over when it ends.
  bool WatchingHolder() const { return wait_ != nullptr; }

 private:
  // Tries the keys again; failing, finds the launcher that holds them and waits for its end.
  void TakeOverOrWatch();
  void StopWatching();
  static VOID CALLBACK HolderEnded(PVOID owner, BOOLEAN timedOut);

  THotKey hotKey_;
  TWindowsHider windows_;
  TTimer retry_;                // a few more tries when no launcher is found holding the keys
  int retriesLeft_ = 0;
  HWND owner_ = nullptr;        // not owned
  HANDLE holder_ = nullptr;     // owned: the holding launcher's process (SYNCHRONIZE)
  HANDLE wait_ = nullptr;       // owned: the thread-pool wait on it
  DWORD lastTry_ = 0;           // tick of the last try on a nudge
  bool iconWasPresent_ = false;
  bool iconLost_ = false;
  bool savedMute_ = false;
  bool savedMuteKnown_ = false;  // savedMute_ could be read (else the sound is left alone)
};
