// Page zoom of the game window: Ctrl + mouse wheel, Ctrl+=, Ctrl+- step the active page's zoom by
// 10 % between 50 % and 200 %, Ctrl+0 puts it back to 100 %. The zoom belongs to the tab (its
// page keeps it) and is asked for again when the page's document is loaded anew (F5), since a
// new document starts at 100 %. The control's optical zoom does the work; a control that refuses
// it (or has no HTML engine) leaves the page as it is and the tab still remembers the zoom.
// The zoom is the player's factor on top of the display's: the control scales pages for the DPI
// by itself (TWebBrowser::HostInfoFlags), so 100 % is a page drawn for the screen's scale.
#include "forms/FrmBrowser.h"

#include "core/PageZoom.h"

bool TFFrmBrowser::ZoomMessage(const MSG& msg) {
  if (msg.message != WM_MOUSEWHEEL && msg.message != WM_KEYDOWN) return false;
  // Only for this window and its pages (another form's keys and wheel are its own).
  if (!msg.hwnd || !Handle() || (msg.hwnd != Handle() && !IsChild(Handle(), msg.hwnd)))
    return false;
  TStdEmBrowser* page = TabSet ? TabSet->GetPage(TabSet->GetActiveIndex()) : nullptr;
  if (!page) return false;
  if (msg.message == WM_MOUSEWHEEL) {
    if (!(GET_KEYSTATE_WPARAM(msg.wParam) & MK_CONTROL)) return false;
    const int notches = WheelNotches(wheelPending_, GET_WHEEL_DELTA_WPARAM(msg.wParam));
    if (notches != 0) SetActivePageZoom(StepZoom(page->Zoom(), notches));
    return true;  // the control would otherwise zoom on its own, past our record
  }
  if (GetKeyState(VK_CONTROL) >= 0 || GetKeyState(VK_MENU) < 0) return false;
  switch (msg.wParam) {
    case VK_OEM_PLUS:  // the "=" key (with or without Shift: "+")
      SetActivePageZoom(StepZoom(page->Zoom(), 1));
      return true;
    case VK_OEM_MINUS:
      SetActivePageZoom(StepZoom(page->Zoom(), -1));
      return true;
    case '0':
      SetActivePageZoom(kZoomDefault);
      return true;
    default:
      return false;
  }
}

void TFFrmBrowser::SetActivePageZoom(int percent) {
  TStdEmBrowser* page = TabSet ? TabSet->GetPage(TabSet->GetActiveIndex()) : nullptr;
  // The control's answer is not checked: one without optical zoom simply shows 100 %.
  if (page) page->SetZoom(StepZoom(percent, 0));
}

void TFFrmBrowser::TabSetDocumentComplete(int ItemIndex, TStdEmBrowser* ASender,
                                          IDispatch* pDisp) {
  TStdEmBrowser* page = TabSet->GetPage(ItemIndex);
  if (!page || page != ASender || page->OpticalZoom() == 100 || !page->IsTopLevel(pDisp))
    return;
  page->ApplyZoom();
}
