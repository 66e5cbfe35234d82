#include "forms/FrmAddAccount.h"

TFFrmAddAccount* FFrmAddAccount = nullptr;

TFFrmAddAccount::TFFrmAddAccount() : TForm(L"TFFrmAddAccount") {}

void TFFrmAddAccount::CreateParams(TCreateParams& params) {
  TForm::CreateParams(params);
  params.Width = 284;
  params.Height = 150;
  params.Caption = L"";
}

void TFFrmAddAccount::FormCreate() {}
