// The system helpers: the browser cache folder, the message-keeping wait, the shell's "open",
// the 64-bit check.
#include <gtest/gtest.h>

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

}  // namespace
