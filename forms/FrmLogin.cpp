#include "forms/FrmLogin.h"

TFFrmLogin* FFrmLogin = nullptr;

TFFrmLogin::TFFrmLogin() : TForm(L"TFFrmLogin") {}

void TFFrmLogin::CreateParams(TCreateParams& params) {
  TForm::CreateParams(params);
  params.Width = 730;
  params.Height = 320;
  params.Caption = L"";
}

void TFFrmLogin::FormCreate() {}
