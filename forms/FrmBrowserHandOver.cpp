#include "forms/FrmBrowser.h"

LRESULT TFFrmBrowser::WMCopyData(WPARAM /*wParam*/, LPARAM /*lParam*/) { return 0; }
