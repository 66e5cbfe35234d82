// The whole signed update round with the real setup (run by tests/round/update-round.sh in a
// prefix of its own). The installed launcher is the test build of the launcher
// (tests/helpers/ScriptedLauncher.cpp, told the test portal and the test key) under the product's
// file name; the demo portal offers the setup of version 1.2, signed with this build folder's
// key. The player agrees; the launcher downloads and checks the setup, starts it in its update
// mode and ends; the setup replaces the launcher in place, keeping Config.ini, and starts the new
// one, whose version resource says 1.2. A changed setup is never started and the installed
// launcher stays as it was.
#include <gtest/gtest.h>
#include <windows.h>

#include <vector>

#include "TestSupport.h"
#include "forms/FrmUpdate.h"
#include "platform/SysUtils.h"

using namespace testsupport;

namespace {

const wchar_t kQuestion[] = L"检测到新版本V1.20，确定要立即启动更新吗？";
const char kConfig[] = "[AppSet]\r\nSrcID=round-channel\r\n";

// The file version of an executable as "major.minor", empty without a version resource.
std::wstring FileVersion(const std::wstring& path) {
  DWORD ignored = 0;
  const DWORD size = GetFileVersionInfoSizeW(path.c_str(), &ignored);
  if (size == 0) return L"";
  std::vector<BYTE> data(size);
  if (!GetFileVersionInfoW(path.c_str(), 0, size, data.data())) return L"";
  VS_FIXEDFILEINFO* info = nullptr;
  UINT length = 0;
  if (!VerQueryValueW(data.data(), L"\\", reinterpret_cast<void**>(&info), &length) || !info)
    return L"";
  return std::to_wstring(HIWORD(info->dwFileVersionMS)) + L"." +
         std::to_wstring(LOWORD(info->dwFileVersionMS));
}

// The executable file of a running process.
std::wstring ProcessImage(DWORD pid) {
  HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, pid);
  if (!process) return L"";
  wchar_t path[MAX_PATH] = {};
  DWORD size = MAX_PATH;
  const bool ok = QueryFullProcessImageNameW(process, 0, path, &size) != FALSE;
  CloseHandle(process);
  return ok ? std::wstring(path, size) : L"";
}

// The process of a start window of any launcher whose executable is `exe` (0: none).
DWORD StartWindowOf(const std::wstring& exe) {
  for (HWND window : WindowsOfClass(L"TFFrmMain")) {
    DWORD pid = 0;
    GetWindowThreadProcessId(window, &pid);
    if (CompareStringOrdinal(ProcessImage(pid).c_str(), -1, exe.c_str(), -1, TRUE) == CSTR_EQUAL)
      return pid;
  }
  return 0;
}

class UpdateRoundSetup : public testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    base_ = DemoPortalBase(&error);
    ASSERT_FALSE(base_.empty()) << error;
    HttpGetText(base_ + L"/_control/reset");
    // An installed launcher: the folder the setup installs to by default.
    wchar_t local[MAX_PATH] = {};
    GetEnvironmentVariableW(L"LOCALAPPDATA", local, MAX_PATH);
    folder_ = std::wstring(local) + L"\\Programs\\Orvane";
    CreateDirectoryW((std::wstring(local) + L"\\Programs").c_str(), nullptr);
    CreateDirectoryW(folder_.c_str(), nullptr);
    exe_ = folder_ + L"\\OrvaneLauncher.exe";
    ASSERT_TRUE(CopyFileW(HostPath(SCRIPTED_LAUNCHER_EXE).c_str(), exe_.c_str(), FALSE));
    ASSERT_TRUE(WriteFileBytes(folder_ + L"\\Config.ini", kConfig));
    installed_ = ReadFileBytes(exe_);
    SetEnvironmentVariableW(L"LAUNCHER_TEST_SERVICE_BASE", base_.c_str());
    SetEnvironmentVariableW(L"LAUNCHER_TEST_UPDATE_KEY", L"" UPDATE_TEST_KEY_HEX);
  }
  void TearDown() override {
    SetEnvironmentVariableW(L"LAUNCHER_TEST_SERVICE_BASE", nullptr);
    SetEnvironmentVariableW(L"LAUNCHER_TEST_UPDATE_KEY", nullptr);
    HttpGetText(base_ + L"/_control/reset");
  }
  void Offer(const std::wstring& params) {
    const std::wstring reply =
        HttpGetText(base_ + L"/_control/offer-update?version=1.2&file=" +
                    PercentEncode(UPDATE_ROUND_SETUP) + L"&key=" + PercentEncode(UPDATE_TEST_KEY_PEM) + params);
    ASSERT_NE(reply.find(L"|sig="), std::wstring::npos) << Narrow(reply);
  }
  // Starts the installed launcher from its folder and agrees to the update.
  void StartAndAgree(TChildProcess& launcher) {
    DWORD error = 0;
    ASSERT_TRUE(launcher.Start(exe_, L"", &error)) << error;
    const TMessageBoxView question = WaitMessageBox(L"系统提示", 90000);
    ASSERT_TRUE(question.handle) << "no question";
    EXPECT_EQ(question.text, kQuestion);
    AnswerMessageBox(question.handle, IDOK);
    TStopwatch watch;
    while (IsWindow(question.handle) && watch.Ms() < 10000) Sleep(20);
  }

  std::wstring base_, folder_, exe_;
  std::string installed_;
};

TEST_F(UpdateRoundSetup, AChangedSetupIsNeverStartedAndTheInstalledLauncherStaysAsItWas) {
  Offer(L"&change=1");
  TChildProcess launcher;
  StartAndAgree(launcher);
  const TMessageBoxView box = WaitMessageBox(L"系统提示", 60000);
  ASSERT_TRUE(box.handle);
  EXPECT_EQ(box.text, kUpdateBadSignatureText);
  AnswerMessageBox(box.handle, IDOK);
  EXPECT_FALSE(launcher.WaitExit(2000));
  launcher.End();
  EXPECT_EQ(ReadFileBytes(exe_), installed_);
  EXPECT_EQ(FileVersion(exe_), L"1.1");
  EXPECT_EQ(ReadFileBytes(folder_ + L"\\Config.ini"), kConfig);
}

TEST_F(UpdateRoundSetup, TheSetupReplacesTheLauncherWhichStartsAsTheNewVersion) {
  ASSERT_EQ(FileVersion(exe_), L"1.1");
  Offer(L"");
  TChildProcess launcher;
  StartAndAgree(launcher);
  ASSERT_TRUE(launcher.WaitExit(60000)) << "the launcher did not end for the setup";
  // The setup waits for it, installs in place and starts the new launcher.
  TStopwatch watch;
  DWORD started = 0;
  while (!(started = StartWindowOf(exe_)) && watch.Ms() < 120000) Sleep(200);
  ASSERT_NE(started, 0u) << "no new launcher started from " << Narrow(exe_);
  EXPECT_NE(started, launcher.Id());
  EXPECT_EQ(FileVersion(exe_), L"1.2");
  EXPECT_NE(ReadFileBytes(exe_), installed_);
  EXPECT_EQ(ReadFileBytes(folder_ + L"\\Config.ini"), kConfig);  // the channel kept
  if (HANDLE process = OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, started)) {
    TerminateProcess(process, 0);
    WaitForSingleObject(process, 5000);
    CloseHandle(process);
  }
}

}  // namespace
