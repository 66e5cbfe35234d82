#include "forms/ProgressDialog.h"

#include <algorithm>

#include "core/Dpi.h"
#include "platform/Dpi.h"
#include "ui/SkinScaled.h"
#include "ui/stdUILabel.h"
#include "ui/stdUISkin.h"
#include "ui/stdUIElementLogic.h"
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
  // 96-DPI sizes: FormCreate gives the window its size for the DPI it was made at.
  params.Width = kWidth;
  params.Height = kHeight;
  params.Caption = L"";
}

void TProgressDialog::FormCreate() {
  SetSize(Scaled(kWidth), Scaled(kHeight));
  const int w = ClientWidth(), h = ClientHeight();
  // 1. The container over the whole dialog.
  UIcontainer = std::make_unique<TstdUIContainer>(this);
  UIcontainer->SetDpi(Dpi());
  UIcontainer->SetSurfaceDeferred(true);  // no pixels until the dialog is first shown
  UIcontainer->Attach(Handle(), TRect{0, 0, w, h});
  UIcontainer->SetBackColor(0x00FFFFFF);
  UIcontainer->SetName(L"UIcontainer");
  UIcontainer->OnClick = [this](TstdUIBase* sender, const std::wstring&) { ButtonClick(sender); };
  UIcontainer->OnMouseDown = [this](TstdUIBase* sender, const std::wstring&, TMouseButton,
                                    TShiftState, int32_t, int32_t) { BackMouseDown(sender); };
  // 2.-6. The background, the close button, the progress line, the bar and the cancel button;
  // LayOut gives them their pictures, fonts and places for the dialog's DPI.
  UIcontainer->AddImage(&img_frmback, nullptr, L"img_frmback", 0, 0, w, h, false);
  if (img_frmback) img_frmback->SetDrawStyle(EnumGrid);
  UIcontainer->AddButton(&btn_close, nullptr, L"btn_close", -1, -1, -1, -1, false);
  if (btn_close) btn_close->SetTipText(closeTip_);
  // The line's text is measured when the dialog first shows.
  UIcontainer->AddLabel(&lab_text, L"lab_text", firstText_, -1, -1, -1, -1, false);
  pb1.Create(Handle(), Scaled(15), Scaled(65), Scaled(kBarWidth), Scaled(kBarHeight));
  UIcontainer->AddButton(&btn_cancel, nullptr, L"btn_cancel", -1, -1, -1, -1, false);
  if (btn_cancel) btn_cancel->SetCaption(L"取消");
  LayOut();
}

// The pixels of every element for Dpi(): the same whether the dialog was made at this DPI or
// came to it later.
void TProgressDialog::LayOut() {
  const uint32_t dpi = Dpi();
  const int w = ClientWidth(), h = ClientHeight();
  UIcontainer->SetDpi(dpi);
  UIcontainer->SetAttachRect(TRect{0, 0, w, h});
  if (img_frmback) {
    // At 100 % the skin's shared dialog background: no second copy of it.
    img_frmback->SetImage(dpi == kDefaultDpi ? SkinDialogBackImage
                                             : LoadSkinImageForDpi(L"img_pub_frmback", dpi));
    img_frmback->SetGridRect(DpiScale(SkinDialogGridRect, dpi));
    img_frmback->Move(0, 0, w, h, false);
  }
  // The close button in the top right corner, the cancel button in the bottom right one.
  if (btn_close) {
    SetButtonPicture(*btn_close, LoadSkinImageForDpi(L"btn_pub_close", dpi));
    btn_close->Move(w - btn_close->Width() - Scaled(8), Scaled(2), -1, -1, false);
  }
  if (btn_cancel) {
    SetButtonPicture(*btn_cancel, LoadSkinImageForDpi(L"btn_pub_normal", dpi));
    btn_cancel->SetFontSize(Scaled(kFontSize));
    btn_cancel->Move(w - btn_cancel->Width() - Scaled(15), h - btn_cancel->Height() - Scaled(10),
                     -1, -1, false);
  }
  if (lab_text) {
    lab_text->SetFontSize(Scaled(kFontSize));  // re-measured now when already shown
    lab_text->Move(Scaled(15), Scaled(40), -1, -1, false);
  }
  PlaceBar();
}

void TProgressDialog::SetButtonPicture(TstdUIbutton& button, TGPImage picture) {
  // One look of the strip wide, as a button added with its picture's own size.
  const int width = picture ? StripLookWidth(static_cast<int32_t>(picture->GetWidth()), button.PicNum()) : 0;
  const int height = picture ? static_cast<int>(picture->GetHeight()) : 0;
  button.SetImage(std::move(picture));
  button.Move(-1, -1, width, height, false);
}

void TProgressDialog::PlaceBar() {
  // The bar 8 pixels under the measured line, once the line is measured (first show).
  if (!firstShown_ || !lab_text) return;
  pb1.SetBounds(lab_text->Left(), lab_text->Top() + lab_text->Height() + Scaled(8),
                Scaled(kBarWidth), Scaled(kBarHeight));
}

void TProgressDialog::FormFirstShow() {
  // 5. The bar under the measured line. 7. The surface composed; the first WM_PAINT presents it.
  firstShown_ = true;
  PlaceBar();
  UIcontainer->SetSurfaceDeferred(false);
  UIcontainer->Redraw();
}

void TProgressDialog::FormDpiChanged(uint32_t oldDpi, const RECT& suggested) {
  TForm::FormDpiChanged(oldDpi, suggested);
  // The suggested rectangle keeps the proportions; the dialog's own size is exact.
  SetSize(Scaled(kWidth), Scaled(kHeight));
  LayOut();
  if (!firstShown_) return;
  UIcontainer->Redraw();
  InvalidateRect(Handle(), nullptr, FALSE);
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
  // The dialog takes the DPI of the screen it is to show on (its owner's) before it is placed,
  // so it is centred at the size it shows with.
  FollowDpi(MonitorDpi(MonitorFromRect(&r, MONITOR_DEFAULTTOPRIMARY)));
  int left = r.left + (r.right - r.left - Width()) / 2;
  int top = r.top + (r.bottom - r.top - Height()) / 2;
  // Keep it on the owner's screen, as a dialog over a window partly off screen should be.
  left = std::max<int>(work.left, std::min<int>(left, work.right - Width()));
  top = std::max<int>(work.top, std::min<int>(top, work.bottom - Height()));
  SetPos(left, top);
}

void TProgressDialog::FollowDpi(uint32_t dpi) {
  if (dpi == Dpi()) return;
  RECT r = {Left(), Top(), Left() + DpiScale(kWidth, dpi), Top() + DpiScale(kHeight, dpi)};
  SendMessageW(Handle(), WM_DPICHANGED, MAKEWPARAM(dpi, dpi), reinterpret_cast<LPARAM>(&r));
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
