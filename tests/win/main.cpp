// Entry point of the Windows test program: the same process-wide set-up as the launcher (OLE,
// GDI+, the application object), then every test.
//
// Code under test that starts "this program" again with launcher parameters (RunOwnExecutable,
// the start window's tip thread) starts this test program. Such a start is no test run and ends
// at once; with LAUNCHER_TEST_RECORD_START naming a file it first appends its command line to that
// file, so tests see exactly what was started; with LAUNCHER_TEST_RECORD_SHOW naming a file it
// appends the show command it was given ("show=N", or "show=none" without STARTF_USESHOWWINDOW).
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdio>
#include <cwchar>
#include <string>

#include "platform/Application.h"
#include "platform/ScopedWin.h"
#include "platform/WindowPlacementStore.h"
#include "services/BossKey.h"

namespace {

// True for a start with launcher parameters (recorded when asked to).
// Appends `line` and a line end (UTF-16) to the file named by the environment variable `name`.
void AppendRecord(const wchar_t* name, const std::wstring& line) {
  wchar_t file[1024] = {};
  const DWORD n = GetEnvironmentVariableW(name, file, 1024);
  if (n == 0 || n >= 1024) return;
  if (FILE* f = _wfopen(file, L"ab")) {
    const std::wstring text = line + L"\n";
    fwrite(text.data(), sizeof(wchar_t), text.size(), f);
    fclose(f);
  }
}

bool IsLauncherStart() {
  const wchar_t* commandLine = GetCommandLineW();
  if (!wcsstr(commandLine, L"|Type=")) return false;
  AppendRecord(L"LAUNCHER_TEST_RECORD_START", commandLine);
  STARTUPINFOW startup = {sizeof(startup)};
  GetStartupInfoW(&startup);
  AppendRecord(L"LAUNCHER_TEST_RECORD_SHOW",
               (startup.dwFlags & STARTF_USESHOWWINDOW)
                   ? L"show=" + std::to_wstring(startup.wShowWindow)
                   : std::wstring(L"show=none"));
  return true;
}

}  // namespace

int RunTests(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  ScopedOleInit ole;
  ScopedGdiplus gdiplus;
  Application.Initialize();
  // The game windows made here save their placement under a key of this run, never where the
  // launchers that tests start look for theirs.
  PlacementRegistryKey =
      L"Software\\Orvane\\LauncherTests\\" + std::to_wstring(GetCurrentProcessId());
  // Likewise the game windows made here hear the boss key only among themselves, never from the
  // launchers that tests start (nor do those hide this program's windows).
  BossKeyMessageName = L"Orvane.LauncherTests.BossKey." + std::to_wstring(GetCurrentProcessId());
  const int result = RUN_ALL_TESTS();
  RegDeleteTreeW(HKEY_CURRENT_USER, PlacementRegistryKey.c_str());
  // And the parent once no other test program holds a key there: the setup tests run in copies
  // of this prefix, and their uninstaller checks that nothing is left under Software\Orvane.
  RegDeleteKeyW(HKEY_CURRENT_USER, L"Software\\Orvane\\LauncherTests");
  return result;
}

int main(int argc, char** argv) {
  if (IsLauncherStart()) return 0;
  // As the launcher ends: threads of the tests (the icon worker, HTTP requests) are stopped
  // before the runtime's own exit could tear down what they use.
  EndProcess(RunTests(argc, argv));
}
