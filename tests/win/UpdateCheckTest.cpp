// The update check against the demo portal's version endpoint: the replies it may give, the
// message boxes as the player sees them (read and answered on screen), the updater address the
// shell is given (recorded), the start-up check of the start window, and one asked check at a
// time.
#include <gtest/gtest.h>
#include <windows.h>

#include <clocale>
#include <iterator>
#include <mutex>

#include "LinkRecorder.h"
#include "TestSupport.h"
#include "core/Addresses.h"
#include "forms/FrmMain.h"
#include "platform/Application.h"
#include "platform/ScriptedWebEngine.h"
#include "platform/SysUtils.h"
#include "services/UpdateCheck.h"

using namespace testsupport;

namespace {

const wchar_t kNotice[] = L"系统提示";
const wchar_t kAppTitle[] = L"Orvane登陆器";
const wchar_t kErrorText[] = L"获取版本信息出错，请稍后重试！";
const wchar_t kUpToDate[] = L"当前为最新版本：V1.10，无需更新！";

bool WaitChecksEnded(DWORD ms) {
  TStopwatch watch;
  while (RunningUpdateChecks() > 0) {
    if (watch.Ms() > ms) return false;
    PumpFor(20);
  }
  return true;
}

class UpdateCheckTest : public testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    base_ = DemoPortalBase(&error);
    ASSERT_FALSE(base_.empty()) << error;
    HttpGetText(base_ + L"/_control/reset");
    Application.SetTitle(kAppTitle);
    SetUpdateServiceBase(base_);
    updater_ = base_ + L"/client/OrvaneUpdate.exe";
  }
  void TearDown() override {
    WaitChecksEnded(30000);
    SetUpdateServiceBase(L"");
    HttpGetText(base_ + L"/_control/reset");
  }
  void SetReply(const std::wstring& reply) {
    ASSERT_EQ(HttpGetText(base_ + L"/_control/version-reply?text=" + PercentEncode(reply)), reply);
  }
  // The version requests the portal has seen since the last reset.
  std::vector<std::wstring> VersionRequests() {
    std::vector<std::wstring> out;
    const std::wstring log = HttpGetText(base_ + L"/_control/requests");
    size_t start = 0;
    while (start < log.size()) {
      size_t end = log.find(L'\n', start);
      if (end == std::wstring::npos) end = log.size();
      const std::wstring line = log.substr(start, end - start);
      if (line.find(L"/client/version.php") == 0) out.push_back(line);
      start = end + 1;
    }
    return out;
  }
  // Runs one check; answers its box with `answer` and returns what it showed (handle null: none).
  TMessageBoxView Check(bool userAsked, int answer = IDOK) {
    StartUpdateCheck(userAsked);
    TMessageBoxView box;
    TStopwatch watch;
    while (RunningUpdateChecks() > 0 && watch.Ms() < 20000) {
      box = WaitMessageBox(L"", 100);
      if (box.handle) break;
    }
    if (box.handle) AnswerMessageBox(box.handle, answer);
    EXPECT_TRUE(WaitChecksEnded(20000));
    return box;
  }

  std::wstring base_, updater_;
};

TEST_F(UpdateCheckTest, AskedCheckAnswersEveryReply) {
  TLinkRecorder links;
  const std::wstring u = updater_;
  const struct {
    std::wstring reply;
    std::wstring text;  // the box's text
    int answer;
  } cases[] = {
      {L"|version=1.1|url=" + u + L"|", kUpToDate, IDOK},
      {L"|version=1.10|url=" + u + L"|", kUpToDate, IDOK},
      {L"|version=1.2|url=|", kUpToDate, IDOK},
      {L"|version=1.2|url=" + u + L"|", L"检测到新版本V1.20，确定要立即启动更新吗？", IDCANCEL},
      {L"URL=" + u + L"?first|VERSION=1.2", L"检测到新版本V1.20，确定要立即启动更新吗？", IDOK},
      {L"|version=1.105|url=" + u + L"?second|", L"检测到新版本V1.11，确定要立即启动更新吗？",
       IDOK},
      // A newer version whose updater address is no web address: never offered nor opened, and
      // the check failed (it is not "up to date").
      {L"|version=1.2|url=C:\\windows\\notepad.exe|", kErrorText, IDOK},
      {L"|version=1.2|url=\\\\host\\share\\update.exe|", kErrorText, IDOK},
      {L"|version=1.2|url=file:///C:/windows/notepad.exe|", kErrorText, IDOK},
      {L"|version=1.2|url=mailto:x@y|", kErrorText, IDOK},
      {L"|version=1.1|url=file:///C:/windows/notepad.exe|", kUpToDate, IDOK},
      // A web address with a quote, a space or a control character could end the browser's
      // quoted argument and add its own: never offered nor opened, the check failed.
      {L"|version=1.2|url=" + u + L"\" --user-data-dir=C:\\x|", kErrorText, IDOK},
      {L"|version=1.2|url=" + u + L" --flag|", kErrorText, IDOK},
      {L"|version=1.2|url=" + u + L"\x01|", kErrorText, IDOK},
      // Not a number, or nothing at all.
      {L"|version=abc|url=" + u + L"|", kErrorText, IDOK},
      {L"|version=1,2|url=" + u + L"|", kErrorText, IDOK},
      {L"", kErrorText, IDOK},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(Narrow(c.reply));
    SetReply(c.reply);
    const TMessageBoxView box = Check(true, c.answer);
    ASSERT_TRUE(box.handle) << "no message box";
    EXPECT_EQ(box.text, c.text);
    EXPECT_EQ(box.owner, nullptr);
    if (c.text == kErrorText) {
      EXPECT_EQ(box.caption, kAppTitle);
      EXPECT_FALSE(box.hasIcon);
      EXPECT_EQ(box.buttons, std::vector<int>{IDOK});
    } else if (c.text == kUpToDate) {
      EXPECT_EQ(box.caption, kNotice);
      EXPECT_TRUE(box.informationIcon);
      EXPECT_EQ(box.buttons, std::vector<int>{IDOK});
    } else {
      EXPECT_EQ(box.caption, kNotice);
      EXPECT_TRUE(box.informationIcon);
      EXPECT_EQ(box.buttons, (std::vector<int>{IDOK, IDCANCEL}));
    }
  }
  // Every request asked for "1.10"; only the two addresses answered with OK were opened.
  const std::vector<std::wstring> requests = VersionRequests();
  EXPECT_EQ(requests.size(), std::size(cases));
  for (const auto& r : requests) EXPECT_EQ(r, L"/client/version.php?game=zr&version=1.10");
  if (links.Ready()) {
    std::vector<std::string> opened = links.Links(2, 15000);
    PumpFor(500);
    opened = links.Links(2, 0);
    EXPECT_EQ(opened, (std::vector<std::string>{Narrow(u + L"?first"), Narrow(u + L"?second")}));
  }
}

TEST_F(UpdateCheckTest, StartUpCheckSpeaksOnlyOfANewerVersion) {
  TLinkRecorder links;
  const struct {
    std::wstring reply;
    bool asks;
  } cases[] = {
      {L"|version=1.1|url=" + updater_ + L"|", false},
      {L"|version=1.2|url=|", false},
      {L"|version=1.2|url=file:///C:/windows/notepad.exe|", false},
      {L"|version=1.2|url=C:\\windows\\notepad.exe|", false},
      {L"|version=1.2|url=" + updater_ + L"\" -x|", false},
      {L"|version=abc|url=" + updater_ + L"|", false},
      {L"", false},
      {L"|version=1.2|url=" + updater_ + L"?startup|", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(Narrow(c.reply));
    SetReply(c.reply);
    const TMessageBoxView box = Check(false, IDOK);
    EXPECT_EQ(box.handle != nullptr, c.asks) << Narrow(box.text);
    if (c.asks) {
      EXPECT_EQ(box.caption, kNotice);
      EXPECT_EQ(box.text, L"检测到新版本V1.20，确定要立即启动更新吗？");
      EXPECT_EQ(box.buttons, (std::vector<int>{IDOK, IDCANCEL}));
    }
  }
  const std::vector<std::wstring> requests = VersionRequests();
  EXPECT_EQ(requests.size(), std::size(cases));
  for (const auto& r : requests) EXPECT_EQ(r, L"/client/version.php?game=zr&version=1.1");
  if (links.Ready()) {
    EXPECT_EQ(links.Links(1, 15000), std::vector<std::string>{Narrow(updater_ + L"?startup")});
  }
}

TEST_F(UpdateCheckTest, UnreachableOrFailingServiceIsAnErrorForTheAskedCheckOnly) {
  // A closed port, and an HTTP error status (the base reaches the portal's status page).
  for (const std::wstring& service :
       {std::wstring(L"http://127.0.0.1:1"), base_ + L"/test/status/500?to="}) {
    SCOPED_TRACE(Narrow(service));
    SetUpdateServiceBase(service);
    const TMessageBoxView asked = Check(true);
    EXPECT_EQ(asked.caption, kAppTitle);
    EXPECT_EQ(asked.text, kErrorText);
    EXPECT_FALSE(Check(false).handle);
  }
}

TEST_F(UpdateCheckTest, OneAskedCheckAtATimeBesideTheStartUpCheck) {
  SetReply(L"|version=1.2|url=" + updater_ + L"|");
  StartUpdateCheck(true);
  const TMessageBoxView first = WaitMessageBox(kNotice, 20000);
  ASSERT_TRUE(first.handle);
  // A second click while the first question is open starts nothing; a start-up check may run.
  StartUpdateCheck(true);
  StartUpdateCheck(false);
  TStopwatch watch;
  while (VersionRequests().size() < 2 && watch.Ms() < 10000) PumpFor(50);
  PumpFor(300);
  EXPECT_EQ(RunningUpdateChecks(), 2);
  EXPECT_EQ(VersionRequests(),
            (std::vector<std::wstring>{L"/client/version.php?game=zr&version=1.10",
                                       L"/client/version.php?game=zr&version=1.1"}));
  // Answer both questions with Cancel: nothing runs any more, and a new click asks again.
  TStopwatch answering;
  while (RunningUpdateChecks() > 0 && answering.Ms() < 20000) {
    const TMessageBoxView box = WaitMessageBox(kNotice, 200);
    if (box.handle) AnswerMessageBox(box.handle, IDCANCEL);
    PumpFor(50);
  }
  ASSERT_EQ(RunningUpdateChecks(), 0);
  EXPECT_TRUE(Check(true, IDCANCEL).handle);
  EXPECT_EQ(VersionRequests().size(), 3u);
}

// A launcher process of its own (the scripted test build, asking this test's portal): its
// start-up check opens a good updater address once the player agrees, and never one that could
// break out of the browser's argument, whatever the player would answer.
TEST_F(UpdateCheckTest, ALauncherOpensNoUpdaterAddressWithAQuoteOrASpace) {
  TLinkRecorder links;
  if (!links.Ready()) GTEST_SKIP() << "opened links are recorded under Wine only";
  SetEnvironmentVariableW(L"LAUNCHER_TEST_SERVICE_BASE", base_.c_str());
  const struct {
    std::wstring url;
    bool offered;
  } cases[] = {
      {updater_ + L"\" --user-data-dir=C:\\x", false},
      {updater_ + L" --flag", false},
      {updater_ + L"?good", true},  // the same road with an address that may go: it is opened
  };
  size_t opened = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(Narrow(c.url));
    SetReply(L"|version=1.2|url=" + c.url + L"|");
    const size_t asked = VersionRequests().size();
    TChildProcess launcher;
    DWORD error = 0;
    ASSERT_TRUE(launcher.Start(HostPath(SCRIPTED_LAUNCHER_EXE), L"", &error)) << error;
    TStopwatch watch;
    while (VersionRequests().size() == asked && watch.Ms() < 20000) PumpFor(50);
    ASSERT_GT(VersionRequests().size(), asked) << "the launcher never asked for the version";
    // Whatever it asks is answered with OK, as a player eager for the update would.
    const TMessageBoxView box = WaitMessageBox(kNotice, c.offered ? 20000 : 3000);
    if (box.handle) AnswerMessageBox(box.handle, IDOK);
    EXPECT_EQ(box.handle != nullptr, c.offered) << Narrow(box.text);
    if (c.offered) ++opened;
    // An offered address is awaited; for a refused one, a while is given for one to come.
    const std::vector<std::string> recorded =
        c.offered ? links.Links(opened, 15000) : links.Links(opened + 1, 3000);
    EXPECT_EQ(recorded.size(), opened);
    if (c.offered && !recorded.empty()) {
      EXPECT_EQ(recorded.back(), Narrow(c.url));
    }
    launcher.End();
  }
  SetEnvironmentVariableW(L"LAUNCHER_TEST_SERVICE_BASE", nullptr);
}

// What the check hands to the shell, recorded instead of started.
struct TShellStart {
  ULONG mask;
  int show;
  std::wstring verb, file, parameters;
  DWORD thread;
};
std::mutex g_startsLock;
std::vector<TShellStart> g_starts;

BOOL WINAPI RecordShellStart(SHELLEXECUTEINFOW* info) {
  std::lock_guard<std::mutex> hold(g_startsLock);
  g_starts.push_back({info->fMask, info->nShow, info->lpVerb ? info->lpVerb : L"",
                      info->lpFile ? info->lpFile : L"",
                      info->lpParameters ? info->lpParameters : L"", GetCurrentThreadId()});
  info->hInstApp = reinterpret_cast<HINSTANCE>(static_cast<INT_PTR>(42));
  return TRUE;
}

// The check's thread ends right after the shell call: the call must not hand the start to the
// shell asynchronously (SEE_MASK_NOASYNC), or the updater may never start.
TEST_F(UpdateCheckTest, TheUpdaterIsStartedBeforeTheCheckThreadEnds) {
  {
    std::lock_guard<std::mutex> hold(g_startsLock);
    g_starts.clear();
  }
  SetShellExecuteForTest(&RecordShellStart);
  SetReply(L"|version=1.2|url=" + updater_ + L"?noasync|");
  const TMessageBoxView box = Check(true, IDOK);
  SetShellExecuteForTest(nullptr);
  EXPECT_EQ(box.text, L"检测到新版本V1.20，确定要立即启动更新吗？");
  std::lock_guard<std::mutex> hold(g_startsLock);
  ASSERT_EQ(g_starts.size(), 1u);
  const TShellStart& start = g_starts[0];
  EXPECT_TRUE(start.mask & SEE_MASK_NOASYNC) << std::hex << start.mask;
  EXPECT_TRUE(start.mask & SEE_MASK_FLAG_NO_UI) << std::hex << start.mask;
  EXPECT_EQ(start.show, SW_SHOWNORMAL);
  EXPECT_EQ(start.verb, L"open");
  EXPECT_EQ(start.file, updater_ + L"?noasync");
  EXPECT_EQ(start.parameters, L"");
  EXPECT_NE(start.thread, GetCurrentThreadId());  // from the check's own thread
}

TEST_F(UpdateCheckTest, VersionsUseADotWhateverTheRegionalSettings) {
  wchar_t saved[16] = {};
  ASSERT_GT(GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, saved, 16), 0);
  ASSERT_TRUE(SetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, L","));
  setlocale(LC_ALL, "");
  SetReply(L"|version=1.2|url=" + updater_ + L"|");
  const TMessageBoxView newer = Check(true, IDCANCEL);
  SetReply(L"|version=1.1|url=" + updater_ + L"|");
  const TMessageBoxView same = Check(true);
  setlocale(LC_ALL, "C");
  SetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, saved);
  EXPECT_EQ(newer.text, L"检测到新版本V1.20，确定要立即启动更新吗？");
  EXPECT_EQ(same.text, kUpToDate);
  EXPECT_EQ(VersionRequests().back(), L"/client/version.php?game=zr&version=1.10");
}

TEST_F(UpdateCheckTest, StartWindowStartsTheStartUpCheckWhenCreated) {
  SetReply(L"|version=1.1|url=" + updater_ + L"|");
  ScopedScriptedWebEngines scripted;
  TFFrmMain main;
  main.Create();
  // The start window starts the check from its message loop, once it is on screen.
  Application.ProcessMessages();
  ASSERT_TRUE(WaitChecksEnded(20000));
  EXPECT_EQ(VersionRequests(),
            std::vector<std::wstring>{L"/client/version.php?game=zr&version=1.1"});
}

}  // namespace
