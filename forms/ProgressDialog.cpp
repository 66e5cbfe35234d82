#include "forms/ProgressDialog.h"

#include <algorithm>

#include "ui/stdUILabel.h"
#include "ui/stdUISkin.h"
#include "ui/stdUIbutton.h"
#include "ui/stdUIimage.h"

TProgressDialog::TProgressDialog(std::wstring className, const wchar_t* closeTip,
                                 const wchar_t* firstText, bool centreOverHiddenOwner)
    : TForm(std::move(className)),
      closeTip_(closeTip),
      firstText_(firstText),
      centreOverHiddenOwner_(centreOverHiddenOwner) {}

TProgressDialog::~TProgressDialog() = default;

void TProgressDialog::CreateParams(TCreateParams& params) {
  TForm::CreateParams(params);
  params.Width = 343;
  params.Height = 126;
  params.Caption = L"";
}

void TProgressDialog::FormCreate() {
  const int w = ClientWidth(), h = ClientHeight();
  // 1. The container over the whole dialog.
  UIcontainer = std::make_unique<TstdUIContainer>(this);
  UIcontainer->SetSurfaceDeferred(true);  // no pixels until the dialog is first shown
  UIcontainer->Attach(Handle(), TRect{0, 0, w, h});
  UIcontainer->SetBackColor(0x00FFFFFF);
  UIcontainer->SetName(L"UIcontainer");
  UIcontainer->OnClick = [this](TstdUIBase* sender, const std::wstring&) { ButtonClick(sender); };
  UIcontainer->OnMouseDown = [this](TstdUIBase* sender, const std::wstring&, TMouseButton,
                                    TShiftState, int32_t, int32_t) { BackMouseDown(sender); };
  // 2. The dialog background, cut as a nine-grid.
  UIcontainer->AddImage(&img_frmback, SkinDialogBackImage, L"img_frmback", 0, 0, w, h, false);
  if (img_frmback) {
    img_frmback->SetDrawStyle(EnumGrid);
    img_frmback->SetGridRect(SkinDialogGridRect);
  }
  // 3. The close button in the top right corner.
  TGPImage closeImage;
  LoadSkinImage(L"btn_pub_close", RT_RCDATA, closeImage);
  UIcontainer->AddButton(&btn_close, closeImage, L"btn_close", -1, -1, -1, -1, false);
  if (btn_close) {
    btn_close->SetTipText(closeTip_);
    btn_close->Move(w - btn_close->Width() - 8, 2, -1, -1, false);
  }
  // 4. The progress line (its text is measured when the dialog first shows).
  UIcontainer->AddLabel(&lab_text, L"lab_text", firstText_, -1, -1, -1, -1, false);
  if (lab_text) lab_text->Move(15, 40, -1, -1, true);
  // 5. The progress bar; FormFirstShow puts it under the line.
  pb1.Create(Handle(), lab_text ? lab_text->Left() : 15, 65, 313, 15);
  // 6. The cancel button in the bottom right corner.
  TGPImage normalImage;
  LoadSkinImage(L"btn_pub_normal", RT_RCDATA, normalImage);
  UIcontainer->AddButton(&btn_cancel, normalImage, L"btn_cancel", -1, -1, -1, -1, false);
  if (btn_cancel) {
    btn_cancel->SetCaption(L"取消");
    btn_cancel->Move(w - btn_cancel->Width() - 15, h - btn_cancel->Height() - 10, -1, -1, false);
  }
}

void TProgressDialog::FormFirstShow() {
  // 5. The bar 8 pixels under the measured line. 7. The surface composed; the first WM_PAINT
  // presents it.
  if (lab_text) pb1.SetBounds(lab_text->Left(), lab_text->Top() + lab_text->Height() + 8, 313, 15);
  UIcontainer->SetSurfaceDeferred(false);
  UIcontainer->Redraw();
}

LRESULT TProgressDialog::WndProc(UINT msg, WPARAM wParam, LPARAM lParam) {
  // Shown: centre over the owner first, so the dialog never shows anywhere else.
  if (msg == WM_SHOWWINDOW && wParam && !IsWindowVisible(Handle())) CenterOverOwner();
  return TForm::WndProc(msg, wParam, lParam);
}

void TProgressDialog::CenterOverOwner() {
  HWND owner = GetWindow(Handle(), GW_OWNER);
  RECT r = {};
  WINDOWPLACEMENT placement = {sizeof(placement)};
  if (owner && IsIconic(owner) && GetWindowPlacement(owner, &placement))
    r = placement.rcNormalPosition;  // a minimised owner: where it will come back
  else if (owner && (centreOverHiddenOwner_ || IsWindowVisible(owner)))
    GetWindowRect(owner, &r);
  MONITORINFO monitor = {sizeof(monitor)};
  GetMonitorInfoW(MonitorFromRect(&r, MONITOR_DEFAULTTOPRIMARY), &monitor);
  const RECT& work = monitor.rcWork;
  // No owner of any size (the hidden application window): the middle of the screen.
  if (r.right - r.left <= 0 || r.bottom - r.top <= 0) r = work;
  int left = r.left + (r.right - r.left - Width()) / 2;
  int top = r.top + (r.bottom - r.top - Height()) / 2;
  // Keep it on the owner's screen, as a dialog over a window partly off screen should be.
  left = std::max<int>(work.left, std::min<int>(left, work.right - Width()));
  top = std::max<int>(work.top, std::min<int>(top, work.bottom - Height()));
  SetPos(left, top);
}

void TProgressDialog::ButtonClick(TstdUIBase* sender) {
  if (!sender || (sender != btn_close && sender != btn_cancel)) return;
  Cancel();
}

void TProgressDialog::BackMouseDown(TstdUIBase* sender) {
  if (!sender || sender != img_frmback) return;
  // Let the system drag the dialog as by a title bar.
  PostMessageW(Handle(), WM_LBUTTONUP, 0, 0);
  PostMessageW(Handle(), WM_SYSCOMMAND, SC_MOVE | HTCAPTION, 0);
}
