// Entry point of the Windows test program: the same process-wide set-up as the launcher (OLE,
// GDI+, the application object), then every test.
#include <gtest/gtest.h>

#include "platform/Application.h"
#include "platform/ScopedWin.h"

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  ScopedOleInit ole;
  ScopedGdiplus gdiplus;
  Application.Initialize();
  return RUN_ALL_TESTS();
}
