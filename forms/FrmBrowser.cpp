#include "forms/FrmBrowser.h"

TFFrmBrowser* FFrmBrowser = nullptr;

TFFrmBrowser::TFFrmBrowser() : TForm(L"TFFrmBrowser") {}

void TFFrmBrowser::CreateParams(TCreateParams& params) {
  TForm::CreateParams(params);
  params.Width = 1000;
  params.Height = 700;
  params.Caption = L"";
}

void TFFrmBrowser::FormCreate() {
  TabSet = std::make_unique<TstdBrowser>(this);
  TabSet->SetPageBounds(0, 100, 1000, 600);
}

LRESULT TFFrmBrowser::WndProc(UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_COPYDATA) return WMCopyData(wParam, lParam);
  return TForm::WndProc(msg, wParam, lParam);
}
