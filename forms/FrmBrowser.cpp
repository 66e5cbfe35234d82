#include "forms/FrmBrowser.h"

TFFrmBrowser* FFrmBrowser = nullptr;

TFFrmBrowser::TFFrmBrowser() : TForm(L"TFFrmBrowser") {}

void TFFrmBrowser::CreateParams(TCreateParams& params) {
  TForm::CreateParams(params);
  params.Width = 1000;
  params.Height = 700;
  params.Caption = L"";
}

void TFFrmBrowser::FormCreate() {}
