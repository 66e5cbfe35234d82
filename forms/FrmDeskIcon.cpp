#include "forms/FrmDeskIcon.h"

TFFrmDeskIcon* FFrmDeskIcon = nullptr;

TFFrmDeskIcon::TFFrmDeskIcon() : TForm(L"TFFrmDeskIcon") {}

void TFFrmDeskIcon::CreateParams(TCreateParams& params) {
  TForm::CreateParams(params);
  params.Width = 48;
  params.Height = 48;
  params.Caption = L"KelmoOrvane登陆器";
}

void TFFrmDeskIcon::FormCreate() {}
