#include "forms/FrmBrowserHandOver.h"

#include "browser/stdBrowser.h"
#include "core/InstanceMessages.h"
#include "forms/FrmBrowser.h"

LRESULT ReceiveHandOver(TstdBrowser* tabs, WPARAM wParam, LPARAM lParam) {
  THandOver handOver;
  if (!tabs || ReadHandOverMessage(wParam, lParam, handOver) != THandOverVerdict::Accept)
    return 0;
  // The sender ends as soon as it has the answer; whatever happens to the page from here on,
  // the game is this window's.
  ReplyMessage(1);
  const int index = tabs->AddPage(handOver.DestUrl, true);
  if (TStdEmBrowser* page = tabs->GetPage(index)) {
    page->LockCaption = true;
    tabs->SetTabTitle(index, handOver.Caption);  // even an empty caption
  }
  return 1;
}

LRESULT TFFrmBrowser::WMCopyData(WPARAM wParam, LPARAM lParam) {
  return ReceiveHandOver(TabSet.get(), wParam, lParam);
}
