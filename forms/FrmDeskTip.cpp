#include "forms/FrmDeskTip.h"

TFFrmDeskTip* FFrmDeskTip = nullptr;

TFFrmDeskTip::TFFrmDeskTip() : TForm(L"TFFrmDeskTip") {}

void TFFrmDeskTip::CreateParams(TCreateParams& params) {
  TForm::CreateParams(params);
  params.Width = 210;
  params.Height = 65;
  params.Caption = L"";
}

void TFFrmDeskTip::FormCreate() {}
