// The second-account hand-over inside one process: what the sender sends and to which windows
// only, how long it may wait, and how the game window's receiver treats every kind of message
// (good ones open a locked tab, hostile or stale ones open nothing and answer 0).
#include <gtest/gtest.h>

#include "browser/stdBrowser.h"
#include "core/HandOver.h"
#include "core/InstanceMessages.h"
#include "forms/FrmBrowserHandOver.h"
#include "platform/Form.h"
#include "platform/ScriptedWebEngine.h"
#include "tests/win/TabTestSupport.h"
#include "tests/win/TestSupport.h"

#include <memory>
#include <string>
#include <thread>
#include <vector>

using namespace testsupport;

namespace {

// A window that records every WM_COPYDATA it gets and answers `answer`. Its class name decides
// whether the sender may address it.
class TCopyDataRecorder : public TForm {
 public:
  TCopyDataRecorder(const wchar_t* className, LRESULT answer)
      : TForm(className), answer_(answer) {}
  struct TReceived {
    WPARAM wParam;
    ULONG_PTR dwData;
    DWORD cbData;
    std::vector<unsigned char> bytes;
  };
  std::vector<TReceived> received;

 protected:
  LRESULT WndProc(UINT msg, WPARAM wParam, LPARAM lParam) override {
    if (msg == WM_COPYDATA) {
      const auto* data = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
      TReceived r{wParam, data->dwData, data->cbData, {}};
      const auto* p = static_cast<const unsigned char*>(data->lpData);
      r.bytes.assign(p, p + data->cbData);
      received.push_back(r);
      return answer_;
    }
    return TForm::WndProc(msg, wParam, lParam);
  }

 private:
  LRESULT answer_;
};

std::wstring TextOf(const std::vector<unsigned char>& bytes) {
  std::wstring text;
  ReadHandOverBlock(bytes.data(), bytes.size(), text);
  return text;
}

TEST(HandOverSender, SendsTheTextOnlyToLiveGameWindowsAndWantsTheAnswerOne) {
  TCopyDataRecorder game(L"TFFrmBrowser", 1), other(L"TNotAGameWindow", 1);
  game.Create();
  other.Create();
  // A handle that was a game window once and is gone now.
  HWND gone = nullptr;
  {
    TCopyDataRecorder closed(L"TFFrmBrowser", 1);
    closed.Create();
    gone = closed.Handle();
  }
  ASSERT_FALSE(IsWindow(gone));

  // Values that are no game window never reach a send: HWND_BROADCAST would reach every window,
  // including both recorders.
  const HWND hostile[] = {nullptr, reinterpret_cast<HWND>(-1), reinterpret_cast<HWND>(0xFFFF),
                          reinterpret_cast<HWND>(0x7FFF1234), gone, other.Handle()};
  for (HWND target : hostile) {
    EXPECT_FALSE(IsHandOverTarget(target)) << target;
    EXPECT_FALSE(SendHandOver(target, L"玩家", L"http://g/play")) << target;
  }
  EXPECT_TRUE(game.received.empty());
  EXPECT_TRUE(other.received.empty());
  // An address a separator would cut is not sent either.
  EXPECT_FALSE(SendHandOver(game.Handle(), L"玩家", L"http://g/a|b"));
  EXPECT_TRUE(game.received.empty());

  const DWORD before = GetTickCount();
  ASSERT_TRUE(SendHandOver(game.Handle(), L"玩家|\"一\"", L"http://g/play?a='1'"));
  ASSERT_EQ(game.received.size(), 1u);
  const auto& r = game.received[0];
  EXPECT_EQ(r.wParam, 2050u);
  EXPECT_EQ(r.dwData, reinterpret_cast<ULONG_PTR>(game.Handle()) + 1);
  const std::wstring text = TextOf(r.bytes);
  EXPECT_EQ(r.cbData, (text.size() + 1) * 2);  // the text and its NUL, nothing more
  EXPECT_EQ(r.bytes[r.cbData - 1], 0);
  EXPECT_EQ(r.bytes[r.cbData - 2], 0);
  const THandOver h = ParseHandOverText(text);
  EXPECT_EQ(h.Caption, L"玩家\uFF5C\uFF02一\uFF02");
  EXPECT_EQ(h.DestUrl, L"http://g/play?a='1'");
  ASSERT_TRUE(h.SendTickValid);
  EXPECT_LE(h.SendTick - before, GetTickCount() - before);

  // Any answer but 1 means the game window did not take it.
  for (LRESULT answer : {0, 2, -1}) {
    TCopyDataRecorder refusing(L"TFFrmBrowser", answer);
    refusing.Create();
    EXPECT_FALSE(SendHandOver(refusing.Handle(), L"c", L"http://g/")) << answer;
    EXPECT_EQ(refusing.received.size(), 1u);
  }
}

TEST(HandOverSender, GivesUpOnAHungGameWindowWithinFiveSeconds) {
  // A game window whose thread stops handling messages.
  HANDLE created = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  HANDLE release = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  HWND hung = nullptr;
  std::thread owner([&] {
    TCopyDataRecorder window(L"TFFrmBrowser", 1);
    window.Create();
    hung = window.Handle();
    SetEvent(created);
    WaitForSingleObject(release, 15000);  // hung: nothing is handled meanwhile
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
  });
  ASSERT_EQ(WaitForSingleObject(created, 5000), WAIT_OBJECT_0);
  TStopwatch watch;
  EXPECT_FALSE(SendHandOver(hung, L"c", L"http://g/"));
  EXPECT_LT(watch.Ms(), 5600.0);
  SetEvent(release);
  owner.join();
  CloseHandle(created);
  CloseHandle(release);
}

// ---- the receiver -------------------------------------------------------------------------

class HandOverReceiver : public testing::Test {
 protected:
  void SetUp() override {
    form.Create();
    tabs = std::make_unique<TstdBrowser>(&form);
    tabs->SetPageBounds(0, 0, 300, 200);
  }
  // A WM_COPYDATA as the system hands it to the window procedure.
  LRESULT Deliver(WPARAM wParam, const void* data, DWORD cbData, bool withStruct = true) {
    COPYDATASTRUCT cds = {};
    cds.dwData = 12345;
    cds.cbData = cbData;
    cds.lpData = const_cast<void*>(data);
    return ReceiveHandOver(tabs.get(), wParam, withStruct ? reinterpret_cast<LPARAM>(&cds) : 0);
  }
  LRESULT DeliverText(const std::wstring& text, WPARAM wParam = 2050) {
    return Deliver(wParam, text.c_str(), static_cast<DWORD>((text.size() + 1) * 2));
  }
  static std::wstring Fresh(const std::wstring& rest) {
    return L"SendTick=" + std::to_wstring(GetTickCount()) + L"|" + rest;
  }

  ScopedScriptedWebEngines scripted;
  TTestGameForm form;
  std::unique_ptr<TstdBrowser> tabs;
};

TEST_F(HandOverReceiver, OpensAFreshHandOverAsTheActiveLockedTab) {
  ASSERT_EQ(tabs->AddPage(L"http://g/first", true), 0);
  EXPECT_EQ(DeliverText(Fresh(L"LockCaption=玩家二|DestUrl=http://g/play?id=2")), 1);
  ASSERT_EQ(tabs->GetCount(), 2);
  EXPECT_EQ(tabs->GetActiveIndex(), 1);
  TStdEmBrowser* page = tabs->GetPage(1);
  EXPECT_TRUE(page->LockCaption);
  EXPECT_EQ(page->Title, L"玩家二");
  ASSERT_NE(TScriptedWebEngine::Of(page), nullptr);
  EXPECT_EQ(TScriptedWebEngine::Of(page)->navigations,
            std::vector<std::wstring>{L"http://g/play?id=2"});
  EXPECT_FALSE(tabs->GetPage(0)->LockCaption);

  // An empty caption still locks the tab, with an empty title; keys in any letter case; a text
  // from a launcher that sends no tick is taken.
  EXPECT_EQ(DeliverText(L"lockcaption=|DESTURL=https://g/3"), 1);
  ASSERT_EQ(tabs->GetCount(), 3);
  EXPECT_TRUE(tabs->GetPage(2)->LockCaption);
  EXPECT_EQ(tabs->GetPage(2)->Title, L"");
}

TEST_F(HandOverReceiver, HostileOrStaleMessagesOpenNothingAndAnswerZero) {
  const std::wstring good = Fresh(L"LockCaption=a|DestUrl=http://g/");
  // The text "DestUrl=http://g/abc" with cbData ending after "http://g/a" and no NUL there.
  const std::wstring cut = L"DestUrl=http://g/abc";
  const std::vector<unsigned char> big(70000, 'a');
  struct {
    const char* what;
    WPARAM wParam;
    const void* data;
    DWORD cbData;
    bool withStruct;
  } blocks[] = {
      {"wParam 0", 0, good.c_str(), static_cast<DWORD>((good.size() + 1) * 2), true},
      {"wParam 2051", 2051, good.c_str(), static_cast<DWORD>((good.size() + 1) * 2), true},
      {"no COPYDATASTRUCT", 2050, good.c_str(), 10, false},
      {"no data", 2050, nullptr, 40, true},
      {"zero size", 2050, good.c_str(), 0, true},
      {"odd size", 2050, good.c_str(), static_cast<DWORD>((good.size() + 1) * 2 - 1), true},
      {"more than 64 KiB", 2050, big.data(), 65538, true},
  };
  for (const auto& b : blocks)
    EXPECT_EQ(Deliver(b.wParam, b.data, b.cbData, b.withStruct), 0) << b.what;

  const std::wstring texts[] = {
      L"LockCaption=a",
      Fresh(L"LockCaption=a|DestUrl="),
      Fresh(L"DestUrl=file:///C:/Windows/win.ini"),
      Fresh(L"DestUrl=javascript:alert(1)"),
      Fresh(L"DestUrl=app://exitgame"),
      Fresh(L"DestUrl=C:\\Windows\\notepad.exe"),
      Fresh(L"DestUrl=\\\\host\\share\\x.exe"),
      Fresh(L"DestUrl=about:blank"),
      // Sent 4 s or more ago: the sender stopped waiting and opens the game itself.
      L"SendTick=" + std::to_wstring(GetTickCount() - 4500) + L"|DestUrl=http://g/",
      L"SendTick=junk|DestUrl=http://g/",
  };
  for (const std::wstring& text : texts) EXPECT_EQ(DeliverText(text), 0) << Narrow(text);
  EXPECT_EQ(tabs->GetCount(), 0);

  // The block is read within cbData only: the address ends where cbData ends.
  EXPECT_EQ(Deliver(2050, cut.c_str(), static_cast<DWORD>((cut.size() - 2) * 2)), 1);
  ASSERT_EQ(tabs->GetCount(), 1);
  EXPECT_EQ(TScriptedWebEngine::Of(tabs->GetPage(0))->navigations,
            std::vector<std::wstring>{L"http://g/a"});
  // No tab set: nothing to open into.
  EXPECT_EQ(ReceiveHandOver(nullptr, 2050, 0), 0);
}

}  // namespace
