// The game window's placement across runs: the restored bounds and the maximised state saved when
// the launcher ends and given back at the next start in place of the first-start default. Full
// screen is never brought back (the state from before it is saved), and bounds saved on screens
// that have changed since are fitted into today's work areas, following a change of their
// monitor's scaling (core/WindowPlacement.h).
#include "forms/FrmBrowser.h"

#include "core/Config.h"
#include "platform/Monitors.h"
#include "platform/WindowPlacementStore.h"

bool TFFrmBrowser::ApplySavedPlacement() {
  TWindowPlacement saved;
  if (!LoadWindowPlacement(saved)) return false;
  // The minimum in the pixels of the window's DPI, as the position-changing handler keeps it.
  const TRect r =
      PlaceOnMonitors(saved, ListMonitors(), Scaled(kMinWidth), Scaled(kMinHeight));
  SetBounds(r.Left, r.Top, r.Width(), r.Height());
  SetWindowState(saved.Maximized ? TWindowState::wsMaximized : TWindowState::wsNormal);
  return true;
}

void TFFrmBrowser::NoteRestoredBounds() {
  // Full-screen bounds, and those of a maximised or minimised window, are not its restored ones.
  // (The style is read directly: a state set on the hidden window is not applied yet.)
  const LONG_PTR style = GetWindowLongPtrW(Handle(), GWL_STYLE);
  placedMaximized_ = (style & WS_MAXIMIZE) && !(style & WS_MINIMIZE);
  RECT r = {};
  if (!GetWindowRect(Handle(), &r)) return;
  if (!(style & WS_MINIMIZE)) placedRect_ = {r.left, r.top, r.right, r.bottom};
  if (IsFullScreen || (style & (WS_MAXIMIZE | WS_MINIMIZE))) return;
  RestoredBounds = {r.left, r.top, r.right, r.bottom};
}

TWindowPlacement TFFrmBrowser::CurrentPlacement() const {
  TWindowPlacement p;
  p.Bounds = RestoredBounds;
  // Its monitor and that monitor's DPI, so a change of the monitor's scaling can be followed.
  const TMonitorInfo monitor = MonitorOfRect(RestoredBounds);
  p.Monitor = monitor.Bounds;
  p.Dpi = monitor.Dpi;
  if (IsFullScreen) {
    p.Maximized = SavedWindowState == TWindowState::wsMaximized;
  } else {
    const LONG_PTR style = GetWindowLongPtrW(Handle(), GWL_STYLE);
    WINDOWPLACEMENT wp = {};
    wp.length = sizeof(wp);
    if (style & WS_MINIMIZE)
      p.Maximized = GetWindowPlacement(Handle(), &wp) && (wp.flags & WPF_RESTORETOMAXIMIZED);
    else
      p.Maximized = (style & WS_MAXIMIZE) != 0;
  }
  return p;
}

void TFFrmBrowser::SavePlacement() {
  if (!shownThisRun_ || !HandleAllocated() || !RectNotEmpty(RestoredBounds)) return;
  SaveWindowPlacement(CurrentPlacement());
}
