// The tip thread's steps in this process against a fake desktop shell: when it starts the desktop
// icon (recorded here instead of starting this test program again), the exact-caption rule and a
// running desktop icon. The thread itself, started by a real launcher, is in ProcessTest.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "FakeDesktopClient.h"
#include "StandInWindow.h"
#include "TestSupport.h"
#include "platform/SysUtils.h"
#include "services/TipThread.h"

using namespace testsupport;

namespace {

const wchar_t kCaption[] = L"KelmoOrvane登陆器";

struct TStartRecorder {
  std::vector<std::wstring> starts;
  bool accept = true;
  std::function<bool(const std::wstring&)> Start() {
    return [this](const std::wstring& parameters) {
      starts.push_back(parameters);
      return accept;
    };
  }
};

TEST(ShowTipProcess, StartsTheDesktopIconBesideTheShortcutUnlessOneRuns) {
  TFakeDesktop desktop;
  ASSERT_TRUE(desktop.Start({L"回收站", kCaption}, kCaption)) << desktop.Failure();
  TStartRecorder recorder;
  EXPECT_EQ(ShowTipProcess(recorder.Start()), TShowTipResult::Started);
  EXPECT_EQ(recorder.starts, (std::vector<std::wstring>{L"|Type=ShowDeskIcon|"}));

  recorder.accept = false;
  EXPECT_EQ(ShowTipProcess(recorder.Start()), TShowTipResult::StartRefused);
  recorder.accept = true;

  // Windows that are not a desktop icon do not count: another class with the title, the class
  // with another title.
  {
    TStandIn start(L"TFFrmMain", 0);
    start.Create();
    TStandIn untitled(L"TFFrmDeskIcon", 1, L"KelmoOrvane");
    untitled.Create();
    recorder.starts.clear();
    EXPECT_EQ(ShowTipProcess(recorder.Start()), TShowTipResult::Started);
    EXPECT_EQ(recorder.starts.size(), 1u);
  }
  // A desktop icon exists (even a hidden one): nothing is started, and it is not even asked.
  TStandIn icon(L"TFFrmDeskIcon", 1);
  icon.Create();
  recorder.starts.clear();
  EXPECT_EQ(ShowTipProcess(recorder.Start()), TShowTipResult::DeskIconRunning);
  EXPECT_TRUE(recorder.starts.empty());
  EXPECT_EQ(icon.queries, 0);
}

TEST(ShowTipProcess, OnlyTheExactCaptionIsTheShortcut) {
  TFakeDesktop desktop;
  ASSERT_TRUE(desktop.Start({L"kelmoorvane登陆器", L"KELMOORVANE登陆器", L"KelmoOrvane登陆器.lnk",
                             L"KelmoOrvane登陆器 ", L"KelmoOrvane", L" KelmoOrvane登陆器"},
                            kCaption))
      << desktop.Failure();
  TStartRecorder recorder;
  EXPECT_EQ(ShowTipProcess(recorder.Start()), TShowTipResult::ShortcutNotFound);
  EXPECT_TRUE(recorder.starts.empty());

  // Renamed to the exact caption: found.
  ASSERT_TRUE(desktop.Command(std::wstring(L"text 4 ") + kCaption));
  EXPECT_EQ(ShowTipProcess(recorder.Start()), TShowTipResult::Started);
  EXPECT_EQ(recorder.starts.size(), 1u);
}

// The thread's own start: this test program is started again (and ends at once), recording the
// show command the shell gave it. Shown normally: SW_SHOWNORMAL (1), not SW_SHOW (5).
TEST(ShowTipProcess, StartsTheDesktopIconShownNormally) {
  TFakeDesktop desktop;
  ASSERT_TRUE(desktop.Start({kCaption}, kCaption)) << desktop.Failure();
  TTempDir temp;
  const std::wstring record = temp.Path() + L"shows.txt";
  SetEnvironmentVariableW(L"LAUNCHER_TEST_RECORD_SHOW", record.c_str());
  const TShowTipResult result = ShowTipProcess(StartDeskIconProcess);
  std::string bytes;
  TStopwatch watch;
  while ((bytes = ReadFileBytes(record)).empty() && watch.Ms() < 15000) PumpFor(50);
  SetEnvironmentVariableW(L"LAUNCHER_TEST_RECORD_SHOW", nullptr);
  EXPECT_EQ(result, TShowTipResult::Started);
  std::wstring text(bytes.size() / 2, L'\0');
  if (!text.empty()) memcpy(&text[0], bytes.data(), text.size() * 2);
  EXPECT_EQ(text, L"show=1\n");
}

TEST(ShowTipProcess, NothingWithoutADesktopList) {
  if (GetDesktopListView()) GTEST_SKIP() << "this system has a desktop list of its own";
  TStartRecorder recorder;
  EXPECT_EQ(ShowTipProcess(recorder.Start()), TShowTipResult::NoDesktopList);
  EXPECT_TRUE(recorder.starts.empty());
}

}  // namespace
