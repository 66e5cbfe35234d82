// Entry point of the Windows test program: the same process-wide set-up as the launcher (OLE,
// GDI+, the application object), then every test.
//
// Code under test that starts "this program" again with launcher parameters (RunOwnExecutable,
// the start window's tip thread) starts this test program. Such a start is no test run and ends
// at once; with LAUNCHER_TEST_RECORD_START naming a file it first appends its command line to that
// file, so tests see exactly what was started.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdio>
#include <cwchar>
#include <string>

#include "platform/Application.h"
#include "platform/ScopedWin.h"
#include "platform/WindowPlacementStore.h"

namespace {

// True for a start with launcher parameters (recorded when asked to).
bool IsLauncherStart() {
  const wchar_t* commandLine = GetCommandLineW();
  if (!wcsstr(commandLine, L"|Type=")) return false;
  wchar_t file[1024] = {};
  const DWORD n = GetEnvironmentVariableW(L"LAUNCHER_TEST_RECORD_START", file, 1024);
  if (n > 0 && n < 1024) {
    if (FILE* f = _wfopen(file, L"ab")) {
      const std::wstring line = std::wstring(commandLine) + L"\n";
      fwrite(line.data(), sizeof(wchar_t), line.size(), f);
      fclose(f);
    }
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (IsLauncherStart()) return 0;
  testing::InitGoogleTest(&argc, argv);
  ScopedOleInit ole;
  ScopedGdiplus gdiplus;
  Application.Initialize();
  // The game windows made here save their placement under a key of this run, never where the
  // launchers that tests start look for theirs.
  PlacementRegistryKey =
      L"Software\\Orvane\\LauncherTests\\" + std::to_wstring(GetCurrentProcessId());
  const int result = RUN_ALL_TESTS();
  RegDeleteTreeW(HKEY_CURRENT_USER, PlacementRegistryKey.c_str());
  return result;
}
