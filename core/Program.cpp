/*
 * Sets up OLE and GDI+, creates the six forms in a fixed order, hands control to Run and returns 0
 * after it.
 */
#include "core/Program.h"

#include "forms/FrmAddAccount.h"
#include "forms/FrmBrowser.h"
#include "forms/FrmDeleteCache.h"
#include "forms/FrmFullScreen.h"
#include "forms/FrmLogin.h"
#include "forms/FrmMain.h"
#include "platform/Application.h"
#include "platform/ScopedWin.h"

int LauncherMain() {
  // Both objects live until the function returns, so they outlast Run; GDI+ is released before
  // OLE.
  ScopedOleInit ole;
  ScopedGdiplus gdiplus;
  Application.Initialize();
  Application.SetTitle(L"Orvane登陆器");
  Application.CreateForm(&FFrmMain);
  Application.CreateForm(&FFrmLogin);
  Application.CreateForm(&FFrmBrowser);
  Application.CreateForm(&FFrmFullScreen);
  Application.CreateForm(&FFrmAddAccount);
  Application.CreateForm(&FFrmDeleteCache);
  Application.Run();
  return 0;
}
