// THotKey: one system-wide hot key of a window (RegisterHotKey), held from Register until the
// holder goes or Unregister. Another program may hold the same keys already: Register then fails
// and the window simply goes without the key.
//
// The window learns of the key as WM_HOTKEY. Anyone can post that message, so a window tells a
// hot key by the keys the message carries (Matches), not by trusting its sender.
// User-interface thread (a hot key belongs to the thread of its window).
#pragma once

#include <windows.h>

class THotKey {
 public:
  THotKey() = default;
  ~THotKey() { Unregister(); }
  THotKey(const THotKey&) = delete;
  THotKey& operator=(const THotKey&) = delete;

  // Registers `key` with `modifiers` (MOD_ALT, MOD_CONTROL, MOD_SHIFT, MOD_WIN) for `owner`
  // (not owned) under `id`, releasing a key held before. A held key does not repeat while it stays
  // pressed where the system offers that (MOD_NOREPEAT). False when the keys are taken.
  bool Register(HWND owner, int id, UINT modifiers, UINT key);
  void Unregister();
  bool Registered() const { return owner_ != nullptr; }

  // A WM_HOTKEY's lParam carries exactly these modifiers (MOD_NOREPEAT aside) and this key.
  static bool Matches(LPARAM lParam, UINT modifiers, UINT key);

 private:
  HWND owner_ = nullptr;  // not owned; set while registered
  int id_ = 0;
};
