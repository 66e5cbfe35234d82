/*
 * Hides and restores windows, notification icon and sound together; the windows' hidden state
 * decides which half may run.
 */
#include "services/BossKey.h"

#include "services/Mute.h"

TBossKey::~TBossKey() {
  if (Hidden() && savedMuteKnown_) RestoreMuteAfterHiding(savedMute_);
}

bool TBossKey::Register(HWND owner) { return hotKey_.Register(owner, kHotKeyId, kModifiers, kKey); }

bool TBossKey::HandleHotKey(LPARAM lParam) {
  if (!THotKey::Matches(lParam, kModifiers, kKey)) return false;
  if (Hidden())
    Show();
  else
    Hide();
  return true;
}

void TBossKey::Hide() {
  // A repeated Hide must stop here, or it would save the muted state as the one to restore.
  if (!windows_.HideAll()) return;
  iconWasPresent_ = TrayIcon && TrayIcon->Present();
  if (iconWasPresent_) TrayIcon->Remove();
  savedMuteKnown_ = MuteWhileHidden(savedMute_);
}

void TBossKey::Show() {
  if (!windows_.ShowAll()) return;
  // Add is tried only for an icon that Hide removed.
  iconLost_ = iconWasPresent_ && TrayIcon && !TrayIcon->Add();
  iconWasPresent_ = false;
  if (savedMuteKnown_) RestoreMuteAfterHiding(savedMute_);
  savedMuteKnown_ = false;
}
