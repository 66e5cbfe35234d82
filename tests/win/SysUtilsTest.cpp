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

// Sets, and afterwards restores, the "Cache" value of the user's shell folders.
class TCacheFolderValue {
 public:
  TCacheFolderValue() {
    RegCreateKeyExW(HKEY_CURRENT_USER, kKey, 0, nullptr, 0, KEY_READ | KEY_WRITE, nullptr, &key_,
                    nullptr);
    DWORD size = sizeof(old_);
    had_ = RegQueryValueExW(key_, L"Cache", nullptr, &oldType_, old_, &size) == ERROR_SUCCESS;
    oldSize_ = size;
  }
  ~TCacheFolderValue() {
    if (had_)
      RegSetValueExW(key_, L"Cache", 0, oldType_, old_, oldSize_);
    else
      RegDeleteValueW(key_, L"Cache");
    RegCloseKey(key_);
  }
  void Set(DWORD type, const std::wstring& value) {
    RegSetValueExW(key_, L"Cache", 0, type, reinterpret_cast<const BYTE*>(value.c_str()),
                   static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t)));
  }
  void Delete() { RegDeleteValueW(key_, L"Cache"); }

 private:
  static constexpr const wchar_t* kKey =
      L"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\User Shell Folders";
  HKEY key_ = nullptr;
  bool had_ = false;
  DWORD oldType_ = 0;
  DWORD oldSize_ = 0;
  BYTE old_[4096] = {};
};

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
