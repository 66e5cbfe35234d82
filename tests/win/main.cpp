// Entry point of the Windows test program: the same process-wide set-up as the launcher (OLE,
// GDI+, the application object), then every test.
#include <gtest/gtest.h>

#include <windows.h>

#include <cwchar>

#include "platform/Application.h"
#include "platform/ScopedWin.h"

int main(int argc, char** argv) {
  // Started again by a launcher start inside a test (the start window's tip thread, beside a fake
  // desktop left over by a failed test): this program is no launcher, end at once.
  if (wcsstr(GetCommandLineW(), L"|Type=")) return 0;
  testing::InitGoogleTest(&argc, argv);
  ScopedOleInit ole;
  ScopedGdiplus gdiplus;
  Application.Initialize();
  return RUN_ALL_TESTS();
}
