#include "forms/FrmBrowserHandOver.h"

#include "browser/stdBrowser.h"
#include "core/InstanceMessages.h"
#include "forms/FrmBrowser.h"
#include "forms/FrmLogin.h"
#include "forms/FrmMain.h"

LRESULT ReceiveHandOver(TstdBrowser* tabs, WPARAM wParam, LPARAM lParam,
                        const std::function<void()>& beforeOpen) {
  THandOver handOver;
  if (!tabs || ReadHandOverMessage(wParam, lParam, handOver) != THandOverVerdict::Accept)
    return 0;
  // The sender ends as soon as it has the answer; whatever happens to the page from here on,
  // the game is this window's.
  ReplyMessage(1);
  if (beforeOpen) beforeOpen();
  const int index = tabs->AddPage(handOver.DestUrl, true);
  if (TStdEmBrowser* page = tabs->GetPage(index)) {
    page->LockCaption = true;
    tabs->SetTabTitle(index, handOver.Caption);  // even an empty caption
  }
  return 1;
}

LRESULT TFFrmBrowser::WMCopyData(WPARAM wParam, LPARAM lParam) {
  return ReceiveHandOver(TabSet.get(), wParam, lParam, [this] {
    // Hidden in the tray, the game stays hidden. Hidden without an icon (its last tab closed, the
    // start window back) the new account would play unseen: come up as a game start does.
    // Hidden by the boss key, it is as the window was when the key was pressed, and what is done
    // here shows when the player brings everything back (the forms wait for the key).
    const bool shownOrInTray = BossKey.Hidden()
                                   ? BossKey.Windows().WillShow(Handle()) || BossKey.IconHidden()
                                   : Visible() || TrayIcon.Present();
    if (shownOrInTray) return;
    Show();
    if (FFrmLogin) FFrmLogin->Hide();
    if (FFrmMain) FFrmMain->Hide();
  });
}
