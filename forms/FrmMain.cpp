#include "forms/FrmMain.h"

TFFrmMain* FFrmMain = nullptr;

TFFrmMain::TFFrmMain() : TForm(L"TFFrmMain") { Position = TPosition::poScreenCenter; }

void TFFrmMain::CreateParams(TCreateParams& params) {
  TForm::CreateParams(params);
  params.Width = 1055;
  params.Height = 588;
  params.Caption = L"KelmoOrvane登陆器";
  // Borderless, but the taskbar button can minimise and restore it; it is the main window and
  // has a taskbar button of its own.
  params.Style |= WS_MINIMIZEBOX | WS_MAXIMIZEBOX;
  params.ExStyle |= WS_EX_APPWINDOW;
}

void TFFrmMain::FormCreate() {}
