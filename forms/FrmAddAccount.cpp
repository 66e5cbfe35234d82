#include "forms/FrmAddAccount.h"

#include "core/IntText.h"
#include "forms/FrmBrowser.h"
#include "platform/SysUtils.h"
#include "ui/stdUISkin.h"
#include "ui/stdUIbutton.h"
#include "ui/stdUIimage.h"

#include <cstdint>

TFFrmAddAccount* FFrmAddAccount = nullptr;

namespace {

TGPImage Skin(const wchar_t* name) {
  TGPImage image;
  LoadSkinImage(name, RT_RCDATA, image);
  return image;
}

}  // namespace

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
  // 1.-2. The picture decides the size: the size its header declares. The picture itself is
  // decoded, and the surface made, when the dialog is first shown (FormFirstShow).
  UIcontainer = std::make_unique<TstdUIContainer>(this);
  int pictureWidth = 0, pictureHeight = 0;
  if (SkinImageExtent(L"img_addaccount", RT_RCDATA, pictureWidth, pictureHeight))
    SetBounds(Left(), Top(), pictureWidth, pictureHeight);
  const int w = ClientWidth(), h = ClientHeight();
  // 3. White with alpha 0 under everything: the picture alone decides what shows.
  UIcontainer->SetBackColor(0x00FFFFFF);
  UIcontainer->SetSurfaceDeferred(true);
  UIcontainer->Attach(Handle(), {0, 0, w, h});
  UIcontainer->SetName(L"UIcontainer");
  UIcontainer->OnClick = [this](TstdUIBase* sender, const std::wstring& name) {
    UIcontainerClick(sender, name);
  };
  // 4.
  UIcontainer->AddImage(&img_addaccount, nullptr, L"img_addaccount", 0, 0, w, h, false);
  if (img_addaccount) img_addaccount->SetDrawStyle(EnumStretch);
  // 5. Close at the top right.
  TstdUIbutton* close = nullptr;
  if (UIcontainer->AddButton(&close, Skin(L"btn_pub_close"), L"btn_close", -1, -1, -1, -1, false)) {
    close->SetTipText(L"点击取消/关闭");
    close->Move(w - close->Width() - 8, 2, -1, -1, false);
  }
  // 6. "否" 15 pixels in from the bottom right corner.
  TstdUIbutton* cancel = nullptr;
  if (UIcontainer->AddButton(&cancel, Skin(L"btn_pub_normal"), L"btn_cancel", -1, -1, -1, -1,
                             false)) {
    cancel->Move(w - cancel->Width() - 15, h - cancel->Height() - 15, -1, -1, false);
    cancel->SetCaption(L"否");
  }
  // 7. "是" 15 pixels to its left.
  TstdUIbutton* ok = nullptr;
  if (UIcontainer->AddButton(&ok, Skin(L"btn_pub_ok"), L"btn_ok", -1, -1, -1, -1, false)) {
    const int left = cancel ? cancel->Left() : w - 15;
    const int top = cancel ? cancel->Top() : h - ok->Height() - 15;
    ok->Move(left - ok->Width() - 15, top, -1, -1, false);
    ok->SetCaption(L"是");
  }
}

// 8. Composed (picture decoded, captions drawn) when first shown; the first WM_PAINT presents it.
void TFFrmAddAccount::FormFirstShow() {
  if (img_addaccount) img_addaccount->SetImage(Skin(L"img_addaccount"));
  UIcontainer->SetSurfaceDeferred(false);
  UIcontainer->Redraw();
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
  if (msg == WM_ACTIVATE && LOWORD(wParam) == WA_INACTIVE && Visible()) FormDeactivate();
  return TForm::WndProc(msg, wParam, lParam);
}
