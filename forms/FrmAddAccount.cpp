#include "forms/FrmAddAccount.h"

#include "core/Dpi.h"
#include "core/IntText.h"
#include "forms/FrmBrowser.h"
#include "platform/Dpi.h"
#include "platform/SysUtils.h"
#include "ui/SkinScaled.h"
#include "ui/stdUIElementLogic.h"
#include "ui/stdUISkin.h"
#include "ui/stdUIbutton.h"
#include "ui/stdUIimage.h"

#include <cstdint>

TFFrmAddAccount* FFrmAddAccount = nullptr;

TFFrmAddAccount::TFFrmAddAccount() : TForm(L"TFFrmAddAccount") {}

TFFrmAddAccount::~TFFrmAddAccount() = default;

void TFFrmAddAccount::CreateParams(TCreateParams& params) {
  TForm::CreateParams(params);
  params.Width = 284;
  params.Height = 150;
  params.Caption = L"";
  // Owned by the game window: above it, and gone with it.
  if (FFrmBrowser && FFrmBrowser->HandleAllocated()) params.WndParent = FFrmBrowser->Handle();
}

std::wstring TFFrmAddAccount::NewAccountParameters(HWND gameWindow) {
  if (!gameWindow) return L"|Type=NewAccount|FromHandle=0";
  // Window handles are 32-bit values (sign-extended in a 64-bit process).
  const int32_t handle = static_cast<int32_t>(reinterpret_cast<intptr_t>(gameWindow));
  return L"|Type=NewAccount|FromHandle=" + IntToStr(handle) + L"|";
}

void TFFrmAddAccount::FormCreate() {
  // 1.-2. The picture decides the size: the size its header declares, in 96-DPI units. The
  // picture itself is decoded, and the surface made, when the dialog is first shown
  // (FormFirstShow).
  UIcontainer = std::make_unique<TstdUIContainer>(this);
  int pictureWidth = 0, pictureHeight = 0;
  if (SkinImageExtent(L"img_addaccount", RT_RCDATA, pictureWidth, pictureHeight)) {
    width96_ = pictureWidth;
    height96_ = pictureHeight;
  }
  SetBounds(Left(), Top(), Scaled(width96_), Scaled(height96_));
  const int w = ClientWidth(), h = ClientHeight();
  // 3. White with alpha 0 under everything: the picture alone decides what shows.
  UIcontainer->SetDpi(Dpi());
  UIcontainer->SetBackColor(0x00FFFFFF);
  UIcontainer->SetSurfaceDeferred(true);
  UIcontainer->Attach(Handle(), {0, 0, w, h});
  UIcontainer->SetName(L"UIcontainer");
  UIcontainer->OnClick = [this](TstdUIBase* sender, const std::wstring& name) {
    UIcontainerClick(sender, name);
  };
  // 4.-7. The picture, then close, "否" and "是"; LayOut places them for the DPI.
  UIcontainer->AddImage(&img_addaccount, nullptr, L"img_addaccount", 0, 0, w, h, false);
  if (img_addaccount) img_addaccount->SetDrawStyle(EnumStretch);
  if (UIcontainer->AddButton(&btn_close_, nullptr, L"btn_close", -1, -1, -1, -1, false))
    btn_close_->SetTipText(L"点击取消/关闭");
  if (UIcontainer->AddButton(&btn_cancel_, nullptr, L"btn_cancel", -1, -1, -1, -1, false))
    btn_cancel_->SetCaption(L"否");
  if (UIcontainer->AddButton(&btn_ok_, nullptr, L"btn_ok", -1, -1, -1, -1, false))
    btn_ok_->SetCaption(L"是");
  LayOut();
}

// Every element's pixels for Dpi(), the same whether the dialog was made at it or came to it.
void TFFrmAddAccount::LayOut() {
  const uint32_t dpi = Dpi();
  const int w = ClientWidth(), h = ClientHeight();
  UIcontainer->SetDpi(dpi);
  UIcontainer->SetAttachRect({0, 0, w, h});
  if (img_addaccount) {
    img_addaccount->Move(0, 0, w, h, false);
    if (firstShown_) img_addaccount->SetImage(LoadSkinImageForDpi(L"img_addaccount", dpi));
  }
  // 5. Close at the top right.
  if (btn_close_) {
    SetButtonPicture(*btn_close_, L"btn_pub_close");
    btn_close_->Move(w - btn_close_->Width() - Scaled(8), Scaled(2), -1, -1, false);
  }
  // 6. "否" 15 pixels in from the bottom right corner.
  if (btn_cancel_) {
    SetButtonPicture(*btn_cancel_, L"btn_pub_normal");
    btn_cancel_->Move(w - btn_cancel_->Width() - Scaled(15), h - btn_cancel_->Height() - Scaled(15),
                      -1, -1, false);
  }
  // 7. "是" 15 pixels to its left.
  if (btn_ok_) {
    SetButtonPicture(*btn_ok_, L"btn_pub_ok");
    const int left = btn_cancel_ ? btn_cancel_->Left() : w - Scaled(15);
    const int top = btn_cancel_ ? btn_cancel_->Top() : h - btn_ok_->Height() - Scaled(15);
    btn_ok_->Move(left - btn_ok_->Width() - Scaled(15), top, -1, -1, false);
  }
}

void TFFrmAddAccount::SetButtonPicture(TstdUIbutton& button, const wchar_t* name) {
  // One look of the strip wide, as a button added with its picture's own size.
  TGPImage picture = LoadSkinImageForDpi(name, Dpi());
  const int width =
      picture ? StripLookWidth(static_cast<int32_t>(picture->GetWidth()), button.PicNum()) : 0;
  const int height = picture ? static_cast<int>(picture->GetHeight()) : 0;
  button.SetImage(std::move(picture));
  button.SetFontSize(Scaled(kFontSize));
  button.Move(-1, -1, width, height, false);
}

// 8. Composed (picture decoded, captions drawn) when first shown; the first WM_PAINT presents it.
void TFFrmAddAccount::FormFirstShow() {
  firstShown_ = true;
  if (img_addaccount) img_addaccount->SetImage(LoadSkinImageForDpi(L"img_addaccount", Dpi()));
  UIcontainer->SetSurfaceDeferred(false);
  UIcontainer->Redraw();
}

void TFFrmAddAccount::FormDpiChanged(uint32_t oldDpi, const RECT& suggested) {
  TForm::FormDpiChanged(oldDpi, suggested);
  SetSize(Scaled(width96_), Scaled(height96_));  // exact, whatever the suggestion's rounding
  LayOut();
  if (!firstShown_) return;
  UIcontainer->Redraw();
  InvalidateRect(Handle(), nullptr, FALSE);
}

void TFFrmAddAccount::UIcontainerClick(TstdUIBase* /*Sender*/, const std::wstring& ctlName) {
  if (ctlName == L"btn_ok") {
    // The new launcher hands its game to this game window.
    RunOwnExecutableFrom(Handle(),
                         NewAccountParameters(FFrmBrowser ? FFrmBrowser->Handle() : nullptr));
    Close();
  } else if (ctlName == L"btn_cancel") {
    RunOwnExecutableFrom(Handle(), NewAccountParameters(nullptr));
    Close();
  } else if (ctlName == L"btn_close") {
    Close();
  }
}

void TFFrmAddAccount::FormDeactivate() { Close(); }

LRESULT TFFrmAddAccount::WndProc(UINT msg, WPARAM wParam, LPARAM lParam) {
  // About to show where the game window placed it: it takes the DPI of that screen, keeping its
  // top right corner (the corner the game window lines up under its toolbar item).
  if (msg == WM_SHOWWINDOW && wParam && !IsWindowVisible(Handle())) {
    const uint32_t dpi = MonitorDpi(MonitorFromWindow(Handle(), MONITOR_DEFAULTTONEAREST));
    if (dpi != Dpi()) {
      const int right = Left() + Width();
      RECT r = {right - DpiScale(width96_, dpi), Top(), right, Top() + DpiScale(height96_, dpi)};
      SendMessageW(Handle(), WM_DPICHANGED, MAKEWPARAM(dpi, dpi), reinterpret_cast<LPARAM>(&r));
    }
  }
  if (msg == WM_ACTIVATE && LOWORD(wParam) == WA_INACTIVE && Visible()) FormDeactivate();
  return TForm::WndProc(msg, wParam, lParam);
}
