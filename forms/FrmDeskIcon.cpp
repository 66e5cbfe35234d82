#include "forms/FrmDeskIcon.h"

TFFrmDeskIcon* FFrmDeskIcon = nullptr;

namespace {
const UINT kPresenceQuery = 2051;  // from a starting desktop-icon process: "are you alive?"
}

TFFrmDeskIcon::TFFrmDeskIcon() : TForm(L"TFFrmDeskIcon") {}

void TFFrmDeskIcon::CreateParams(TCreateParams& params) {
  TForm::CreateParams(params);
  params.Width = 48;
  params.Height = 48;
  params.Caption = L"KelmoOrvane登陆器";
}

void TFFrmDeskIcon::FormCreate() {}

LRESULT TFFrmDeskIcon::WndProc(UINT msg, WPARAM wParam, LPARAM lParam) {
  // The presence query: a living desktop icon answers 1, so a second one does not start.
  if (msg == kPresenceQuery && wParam == kPresenceQuery) return 1;
  return TForm::WndProc(msg, wParam, lParam);
}
