// The signed update from a real launcher process (tests/helpers/ScriptedLauncher.cpp: the
// launcher's own start, told the test portal and the test key): the start-up check offers a
// stand-in setup signed with this build folder's key; the player agrees; the launcher downloads
// and checks it, starts it with the update arguments and ends, and the stand-in sees it end. A
// changed file is never started and the launcher runs on after saying why.
#include <gtest/gtest.h>
#include <windows.h>

#include "TestSupport.h"
#include "forms/FrmUpdate.h"
#include "platform/SysUtils.h"

using namespace testsupport;

namespace {

const wchar_t kQuestion[] = L"检测到新版本V1.20，确定要立即启动更新吗？";

std::wstring FolderOf(const std::wstring& path) { return path.substr(0, path.find_last_of(L'\\')); }

class UpdateRoundProcess : public testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    base_ = DemoPortalBase(&error);
    ASSERT_FALSE(base_.empty()) << error;
    HttpGetText(base_ + L"/_control/reset");
    wchar_t temp[MAX_PATH] = {};
    GetTempPathW(MAX_PATH, temp);
    record_ = std::wstring(temp) + L"round-record-" + std::to_wstring(GetCurrentProcessId()) +
              L".txt";
    DeleteFileW(record_.c_str());
    SetEnvironmentVariableW(L"LAUNCHER_TEST_SERVICE_BASE", base_.c_str());
    SetEnvironmentVariableW(L"LAUNCHER_TEST_UPDATE_KEY", L"" UPDATE_TEST_KEY_HEX);
    SetEnvironmentVariableW(L"LAUNCHER_TEST_STANDIN_RECORD", record_.c_str());
    before_ = UpdateFolderNames();
  }
  void TearDown() override {
    for (const wchar_t* name : {L"LAUNCHER_TEST_SERVICE_BASE", L"LAUNCHER_TEST_UPDATE_KEY",
                                L"LAUNCHER_TEST_STANDIN_RECORD"})
      SetEnvironmentVariableW(name, nullptr);
    DeleteFileW(record_.c_str());
    HttpGetText(base_ + L"/_control/reset");
    RemoveUpdateFolders(before_);  // what the stand-in ran from, whatever the test's end
  }
  void Offer(const std::wstring& params) {
    const std::wstring reply =
        HttpGetText(base_ + L"/_control/offer-update?file=" + PercentEncode(SETUP_STAND_IN_EXE) +
                    L"&key=" + PercentEncode(UPDATE_TEST_KEY_PEM) + params);
    ASSERT_NE(reply.find(L"|sig="), std::wstring::npos) << Narrow(reply);
  }
  // Starts the launcher and agrees to the start-up check's question.
  void StartAndAgree(TChildProcess& launcher) {
    DWORD error = 0;
    ASSERT_TRUE(launcher.Start(HostPath(SCRIPTED_LAUNCHER_EXE), L"", &error)) << error;
    const TMessageBoxView question = WaitMessageBox(L"系统提示", 60000);
    ASSERT_TRUE(question.handle) << "no question";
    EXPECT_EQ(question.text, kQuestion);
    AnswerMessageBox(question.handle, IDOK);
    TStopwatch watch;  // gone before the next box is looked for
    while (IsWindow(question.handle) && watch.Ms() < 10000) Sleep(20);
  }
  std::wstring base_, record_;
  std::vector<std::wstring> before_;
};

TEST_F(UpdateRoundProcess, AgreedSignedUpdateStartsTheSetupAndTheLauncherEndsForIt) {
  Offer(L"");
  TChildProcess launcher;
  StartAndAgree(launcher);
  ASSERT_TRUE(launcher.WaitExit(60000)) << "the launcher did not end";
  TStopwatch watch;
  std::string text;
  while ((text = ReadFileBytes(record_)).empty() && watch.Ms() < 40000) Sleep(100);
  ASSERT_FALSE(text.empty()) << "the setup was not started";
  const std::wstring record = Widen(text);
  const std::wstring expected = L" /S /UPDATE /WAITPID=" + std::to_wstring(launcher.Id()) +
                                L" /D=" + FolderOf(HostPath(SCRIPTED_LAUNCHER_EXE)) + L"\n";
  EXPECT_NE(record.find(L"\\OrvaneSetup.exe\"" + expected), std::wstring::npos) << text;
  EXPECT_NE(record.find(L"\nended\n"), std::wstring::npos) << text;  // it saw the launcher end
  // Clean up the folder the setup ran from.
  const size_t quote = record.find(L'"', 1);
  const std::wstring setup = record.substr(1, quote - 1);
  DeleteFileW(setup.c_str());
  RemoveDirectoryW(FolderOf(setup).c_str());
}

TEST_F(UpdateRoundProcess, AChangedFileIsNeverStartedAndTheLauncherRunsOn) {
  Offer(L"&change=1");
  TChildProcess launcher;
  StartAndAgree(launcher);
  const TMessageBoxView box = WaitMessageBox(L"系统提示", 60000);
  ASSERT_TRUE(box.handle);
  EXPECT_EQ(box.text, kUpdateBadSignatureText);
  AnswerMessageBox(box.handle, IDOK);
  EXPECT_FALSE(launcher.WaitExit(2000));
  EXPECT_TRUE(launcher.Running());
  EXPECT_TRUE(ReadFileBytes(record_).empty());
  launcher.End();
}

}  // namespace
