/*
 * Registers one hot key at a time for a window and recognises its message; owner_ is set only
 * after a successful registration, so Unregister may be called at any time.
 */
#include "platform/HotKey.h"

#ifndef MOD_NOREPEAT
#define MOD_NOREPEAT 0x4000
#endif

bool THotKey::Register(HWND owner, int id, UINT modifiers, UINT key) {
  Unregister();
  if (!owner) return false;
  bool ok = RegisterHotKey(owner, id, modifiers | MOD_NOREPEAT, key) != FALSE;
  // Systems before Windows 7 refuse the no-repeat flag as an unknown parameter.
  if (!ok && GetLastError() != ERROR_HOTKEY_ALREADY_REGISTERED)
    ok = RegisterHotKey(owner, id, modifiers, key) != FALSE;
  if (!ok) return false;
  owner_ = owner;
  id_ = id;
  return true;
}

void THotKey::Unregister() {
  if (!owner_) return;
  UnregisterHotKey(owner_, id_);
  owner_ = nullptr;
}

bool THotKey::Matches(LPARAM lParam, UINT modifiers, UINT key) {
  // For Ctrl+Alt+A lParam is 0x00410003: modifiers 3 in the low word, key 0x41 in the high.
  const UINT carried = LOWORD(static_cast<DWORD_PTR>(lParam)) & ~static_cast<UINT>(MOD_NOREPEAT);
  return carried == modifiers && HIWORD(static_cast<DWORD_PTR>(lParam)) == key;
}
