#include "forms/FrmFullScreen.h"

TFFrmFullScreen* FFrmFullScreen = nullptr;

TFFrmFullScreen::TFFrmFullScreen() : TForm(L"TFFrmFullScreen") {}

void TFFrmFullScreen::CreateParams(TCreateParams& params) {
  TForm::CreateParams(params);
  params.Width = 338;
  params.Height = 64;
  params.Caption = L"";
}

void TFFrmFullScreen::FormCreate() {}
