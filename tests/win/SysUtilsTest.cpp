// The system helpers: the browser cache folder, the message-keeping wait, the shell's "open",
// the 64-bit check.
#include <gtest/gtest.h>

#include <shlobj.h>

#include <functional>

#include "LinkRecorder.h"
#include "TestSupport.h"
#include "platform/SysUtils.h"
#include "platform/Form.h"
#include "platform/Timer.h"

using namespace testsupport;

namespace {

TEST(GetInternetCacheDir, ExpandsTheRegistryValueAndEndsWithABackslash) {
  TCacheFolderValue value;
  wchar_t profile[MAX_PATH] = {};
  ASSERT_GT(GetEnvironmentVariableW(L"USERPROFILE", profile, MAX_PATH), 0u);

  value.Set(REG_EXPAND_SZ, L"%USERPROFILE%\\Local Settings\\Temporary Internet Files");
  EXPECT_EQ(GetInternetCacheDir(),
            std::wstring(profile) + L"\\Local Settings\\Temporary Internet Files\\");
  value.Set(REG_SZ, L"C:\\Cache\\");
  EXPECT_EQ(GetInternetCacheDir(), L"C:\\Cache\\");
  // A value of 300 characters does not fit the 260-character buffer: no folder.
  value.Set(REG_SZ, L"C:\\" + std::wstring(300, L'a'));
  EXPECT_EQ(GetInternetCacheDir(), L"");
  // An empty value names no folder (never the root of the drive).
  value.Set(REG_SZ, L"");
  EXPECT_EQ(GetInternetCacheDir(), L"");
  value.Delete();
  EXPECT_EQ(GetInternetCacheDir(), L"");
}

TEST(GetInternetCacheDir, RefusesRootsRelativePathsAndSystemFolders) {
  // The cache cleaner deletes every file below this folder: none of these may come back.
  TCacheFolderValue value;
  const struct {
    DWORD type;
    const wchar_t* value;
  } refused[] = {
      {REG_SZ, L"\\"},
      {REG_SZ, L"C:"},
      {REG_SZ, L"C:\\"},
      {REG_EXPAND_SZ, L"%SystemDrive%"},
      {REG_SZ, L"."},
      {REG_SZ, L".."},
      {REG_SZ, L"Cache"},
      {REG_SZ, L"  "},
      {REG_SZ, L"C:Cache"},
      {REG_SZ, L"\\\\?\\C:\\Cache"},
      {REG_SZ, L"C:\\Cache\\.."},
      {REG_SZ, L"C:\\Cache\\..\\..\\.."},
      {REG_EXPAND_SZ, L"%USERPROFILE%"},
      {REG_EXPAND_SZ, L"%USERPROFILE%\\.."},
      {REG_EXPAND_SZ, L"%SystemRoot%"},
      {REG_EXPAND_SZ, L"%WINDIR%\\system32"},
      {REG_EXPAND_SZ, L"%ProgramFiles%"},
      {REG_SZ, L"c:\\USERS"},
  };
  for (const auto& c : refused) {
    value.Set(c.type, c.value);
    EXPECT_EQ(GetInternetCacheDir(), L"") << Narrow(c.value);
  }
  // Below those folders, or elsewhere on a drive, it is a cache folder; steps that climb are
  // resolved first.
  wchar_t windows[MAX_PATH] = {};
  GetWindowsDirectoryW(windows, MAX_PATH);
  value.Set(REG_EXPAND_SZ, L"%SystemRoot%\\Temp");
  EXPECT_EQ(GetInternetCacheDir(), std::wstring(windows) + L"\\Temp\\");
  value.Set(REG_SZ, L"C:\\Cache\\..\\Other");
  EXPECT_EQ(GetInternetCacheDir(), L"C:\\Other\\");
  value.Set(REG_SZ, L"\\\\server\\share\\cache");
  EXPECT_EQ(GetInternetCacheDir(), L"\\\\server\\share\\cache\\");
}

// The user's own folders and the program's folder are as protected as the profile: none of them,
// nor a folder above one, is a cache folder. A folder inside Local AppData is: that is where
// browser caches live.
TEST(GetInternetCacheDir, RefusesTheUsersFoldersAndTheProgramsOwnFolder) {
  TCacheFolderValue value;
  std::vector<std::wstring> refused;
  for (int csidl : {CSIDL_DESKTOPDIRECTORY, CSIDL_PERSONAL, CSIDL_APPDATA, CSIDL_LOCAL_APPDATA}) {
    wchar_t path[MAX_PATH] = {};
    ASSERT_EQ(SHGetFolderPathW(nullptr, csidl, nullptr, SHGFP_TYPE_CURRENT, path), S_OK) << csidl;
    refused.push_back(path);
  }
  wchar_t exe[MAX_PATH] = {};
  ASSERT_GT(GetModuleFileNameW(nullptr, exe, MAX_PATH), 0u);
  std::wstring exeFolder = exe;
  exeFolder.resize(exeFolder.find_last_of(L'\\'));
  refused.push_back(exeFolder);
  refused.push_back(exeFolder + L"\\..");
  for (const std::wstring& folder : refused) {
    value.Set(REG_SZ, folder);
    EXPECT_EQ(GetInternetCacheDir(), L"") << Narrow(folder);
    value.Set(REG_SZ, folder + L"\\");
    EXPECT_EQ(GetInternetCacheDir(), L"") << Narrow(folder);
  }
  wchar_t local[MAX_PATH] = {};
  ASSERT_EQ(SHGetFolderPathW(nullptr, CSIDL_LOCAL_APPDATA, nullptr, SHGFP_TYPE_CURRENT, local),
            S_OK);
  const std::wstring inside = std::wstring(local) + L"\\launcher-test-cache-inside";
  CreateDirectoryW(inside.c_str(), nullptr);
  value.Set(REG_SZ, inside);
  EXPECT_EQ(GetInternetCacheDir(), inside + L"\\");
  value.Set(REG_SZ, exeFolder + L"\\launcher-test-cache-below");  // below the program: allowed
  EXPECT_EQ(GetInternetCacheDir(), exeFolder + L"\\launcher-test-cache-below\\");
  RemoveDirectoryW(inside.c_str());
}

TEST(WaitWithMessages, SleepsInStepsAndKeepsMessagesFlowing) {
  int ticks = 0;
  TTimer timer;
  timer.SetInterval(10);
  timer.OnTimer = [&] { ticks++; };
  timer.SetEnabled(true);

  TStopwatch watch;
  WaitWithMessages(500, 50);
  const double ms = watch.Ms();
  EXPECT_GE(ms, 495.0);
  EXPECT_LT(ms, 900.0);
  EXPECT_GE(ticks, 5);  // timer messages were dispatched during the wait
  timer.SetEnabled(false);
}

TEST(WaitWithMessages, ShortAndZeroWaitsStillHandleMessagesOnce) {
  class TCountingForm : public TForm {
   public:
    TCountingForm() : TForm(L"TWaitProbeForm") {}
    int seen = 0;

   protected:
    LRESULT WndProc(UINT msg, WPARAM wParam, LPARAM lParam) override {
      if (msg == WM_APP + 7) seen++;
      return TForm::WndProc(msg, wParam, lParam);
    }
  } form;
  form.Create();

  PostMessageW(form.Handle(), WM_APP + 7, 0, 0);
  TStopwatch watch;
  WaitWithMessages(30, 50);  // step greater than the total: one sleep of 30 ms
  double ms = watch.Ms();
  EXPECT_GE(ms, 29.0);
  EXPECT_LT(ms, 200.0);
  EXPECT_EQ(form.seen, 1);

  PostMessageW(form.Handle(), WM_APP + 7, 0, 0);
  TStopwatch zero;
  WaitWithMessages(0, 50);
  EXPECT_LT(zero.Ms(), 40.0);
  EXPECT_EQ(form.seen, 2);

  // Nonsense arguments end too: a negative total waits nothing, a zero step waits the total once.
  TStopwatch odd;
  WaitWithMessages(-100, 50);
  WaitWithMessages(40, 0);
  EXPECT_LT(odd.Ms(), 300.0);
}

TEST(IsWindows64, MatchesWow64State) {
  BOOL wow64 = FALSE;
  IsWow64Process(GetCurrentProcess(), &wow64);
  // A 64-bit process is not under WOW64, so the check says false for it; a 32-bit process says
  // true exactly when it runs under WOW64 on an x64 system.
  if (sizeof(void*) == 8) {
    EXPECT_FALSE(IsWindows64());
    EXPECT_EQ(DesktopListLayout(), TListViewLayout::Win64);
  } else {
    EXPECT_EQ(IsWindows64(), wow64 != FALSE);
  }
}

TEST(RunProgram, OpensAddressesThroughTheShellAndReportsFailure) {
  TLinkRecorder recorder;
  if (!recorder.Ready()) GTEST_SKIP() << "links can be recorded under Wine only";
  EXPECT_TRUE(RunProgram(L"http://127.0.0.1:1/orvane/?from=test"));
  const auto links = recorder.Links(1, 10000);
  ASSERT_EQ(links.size(), 1u);
  EXPECT_EQ(links[0], "http://127.0.0.1:1/orvane/?from=test");

  // No such file: false, and no message box stays behind.
  EXPECT_FALSE(RunProgram(L"C:\\no\\such\\file-for-the-launcher.exe"));
  EXPECT_EQ(WindowsOfClass(L"#32770").size(), 0u);
}

SHELLEXECUTEINFOW g_lastStart;
std::wstring g_lastFile, g_lastParameters;

BOOL WINAPI RecordStart(SHELLEXECUTEINFOW* info) {
  g_lastStart = *info;
  g_lastFile = info->lpFile ? info->lpFile : L"";
  g_lastParameters = info->lpParameters ? info->lpParameters : L"";
  info->hInstApp = reinterpret_cast<HINSTANCE>(static_cast<INT_PTR>(42));
  return TRUE;
}

// Both starts may come from threads that end right after them (the update check, the tip thread):
// the shell is done with the start when the call returns (SEE_MASK_NOASYNC), and shows no error
// box of its own.
TEST(RunProgram, TheShellIsDoneWithTheStartWhenItReturns) {
  SetShellExecuteForTest(&RecordStart);
  const struct {
    const char* name;
    std::function<bool()> start;
    int show;
    bool ownExecutable;
  } cases[] = {
      {"RunProgram", [] { return RunProgram(L"http://127.0.0.1:1/u.exe"); }, SW_SHOWNORMAL, false},
      {"RunOwnExecutable", [] { return RunOwnExecutable(L"|Type=X|"); }, SW_SHOW, true},
      {"RunOwnExecutable, shown normally",
       [] { return RunOwnExecutable(L"|Type=X|", SW_SHOWNORMAL); }, SW_SHOWNORMAL, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    g_lastStart = {};
    EXPECT_TRUE(c.start());
    EXPECT_TRUE(g_lastStart.fMask & SEE_MASK_NOASYNC) << std::hex << g_lastStart.fMask;
    EXPECT_TRUE(g_lastStart.fMask & SEE_MASK_FLAG_NO_UI) << std::hex << g_lastStart.fMask;
    EXPECT_EQ(g_lastStart.nShow, c.show);
    EXPECT_EQ(std::wstring(g_lastStart.lpVerb), L"open");
    EXPECT_EQ(g_lastParameters, c.ownExecutable ? L"|Type=X|" : L"");
    if (!c.ownExecutable) EXPECT_EQ(g_lastFile, L"http://127.0.0.1:1/u.exe");
  }
  SetShellExecuteForTest(nullptr);
}

}  // namespace
