#include "services/BossKey.h"

#include "services/Mute.h"

#include <vector>

std::wstring BossKeyMessageName = L"Orvane.Launcher.BossKey";

namespace {

UINT g_peerMessage = 0;  // registered on the user-interface thread before any wait reads it

bool IsPeerClass(HWND hwnd) {
  wchar_t cls[64] = {};
  GetClassNameW(hwnd, cls, 64);
  return lstrcmpW(cls, TBossKey::kPeerClass) == 0;
}

DWORD ProcessOf(HWND hwnd) {
  DWORD pid = 0;
  GetWindowThreadProcessId(hwnd, &pid);
  return pid;
}

BOOL CALLBACK AddPeer(HWND hwnd, LPARAM list) {
  const DWORD pid = ProcessOf(hwnd);
  if (pid && pid != GetCurrentProcessId() && IsPeerClass(hwnd))
    reinterpret_cast<std::vector<HWND>*>(list)->push_back(hwnd);
  return TRUE;
}

// The game windows of the other launchers on this desktop.
std::vector<HWND> PeerWindows() {
  std::vector<HWND> peers;
  EnumWindows(AddPeer, reinterpret_cast<LPARAM>(&peers));
  return peers;
}

}  // namespace

TBossKey::TBossKey() {
  retry_.SetInterval(kRetryMs);
  retry_.OnTimer = [this] {
    retry_.SetEnabled(false);
    TakeOverOrWatch();
  };
}

TBossKey::~TBossKey() {
  StopWatching();
  if (Hidden() && savedMuteKnown_) RestoreMuteAfterHiding(savedMute_);
}

UINT TBossKey::PeerMessage() {
  if (!g_peerMessage) g_peerMessage = RegisterWindowMessageW(BossKeyMessageName.c_str());
  return g_peerMessage;
}

bool TBossKey::Register(HWND owner) {
  owner_ = owner;
  PeerMessage();
  retriesLeft_ = kRetries;
  TakeOverOrWatch();
  return Registered();
}

void TBossKey::TakeOverOrWatch() {
  StopWatching();
  if (!owner_ || hotKey_.Register(owner_, kHotKeyId, kModifiers, kKey)) return;
  for (HWND peer : PeerWindows()) {
    DWORD_PTR holds = 0;
    // Bounded: a hung launcher is passed over, and this thread still answers others meanwhile.
    if (!SendMessageTimeoutW(peer, PeerMessage(), kAskHolder, reinterpret_cast<LPARAM>(owner_),
                             SMTO_NORMAL | SMTO_ABORTIFHUNG, 500, &holds) ||
        holds != 1)
      continue;
    holder_ = OpenProcess(SYNCHRONIZE, FALSE, ProcessOf(peer));
    if (holder_ && RegisterWaitForSingleObject(&wait_, holder_, HolderEnded, owner_, INFINITE,
                                               WT_EXECUTEONLYONCE))
      return;
    wait_ = nullptr;
    StopWatching();
  }
  // No launcher holds them: another program does, or the holder is just ending.
  if (retriesLeft_ > 0) {
    --retriesLeft_;
    retry_.SetEnabled(true);
  }
}

void TBossKey::StopWatching() {
  // Waits for a callback that may be running: it only posts a message.
  if (wait_) UnregisterWaitEx(wait_, INVALID_HANDLE_VALUE);
  wait_ = nullptr;
  if (holder_) CloseHandle(holder_);
  holder_ = nullptr;
}

VOID CALLBACK TBossKey::HolderEnded(PVOID owner, BOOLEAN /*timedOut*/) {
  // A thread-pool thread: nothing but a message to the owner's thread.
  const HWND hwnd = static_cast<HWND>(owner);
  PostMessageW(hwnd, g_peerMessage, kTakeOver, reinterpret_cast<LPARAM>(hwnd));
}

bool TBossKey::HandleHotKey(LPARAM lParam) {
  if (!THotKey::Matches(lParam, kModifiers, kKey)) return false;
  const bool hide = !Hidden();
  if (hide)
    Hide();
  else
    Show();
  // Every other launcher goes the same way, whatever state it was in.
  for (HWND peer : PeerWindows())
    PostMessageW(peer, PeerMessage(), hide ? kOrderHide : kOrderShow,
                 reinterpret_cast<LPARAM>(owner_));
  return true;
}

bool TBossKey::HandlePeerMessage(WPARAM wParam, LPARAM lParam, LRESULT& answer) {
  answer = 0;
  switch (wParam) {
    case kAskHolder:
      answer = Registered() ? 1 : 0;
      return false;
    case kTakeOver: {
      if (Registered()) return false;
      // The holder watched is still running: not its end, whoever sent this.
      if (holder_ && WaitForSingleObject(holder_, 0) == WAIT_TIMEOUT) return false;
      // Without a holder watched, a nudge makes one try at most each second.
      const DWORD now = GetTickCount();
      if (!holder_ && now - lastTry_ < 1000 && lastTry_ != 0) return false;
      lastTry_ = now;
      retriesLeft_ = kRetries;
      TakeOverOrWatch();
      answer = Registered() ? 1 : 0;
      return false;
    }
    case kOrderHide:
    case kOrderShow: {
      // Only another launcher's live game window gives orders.
      const HWND sender = reinterpret_cast<HWND>(lParam);
      if (!sender || !IsWindow(sender) || !IsPeerClass(sender)) return false;
      const DWORD pid = ProcessOf(sender);
      if (!pid || pid == GetCurrentProcessId()) return false;
      answer = 1;
      if (wParam == kOrderHide) {
        if (Hidden()) return false;
        Hide();
      } else {
        if (!Hidden()) return false;
        Show();
      }
      return true;
    }
    default:
      return false;
  }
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
