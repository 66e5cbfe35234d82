// HttpGetText and the HTTP client against the demo portal on loopback.
#include <gtest/gtest.h>

#include <windows.h>
#include <wininet.h>

#include <memory>
#include <thread>
#include <vector>

#include "SilentServer.h"
#include "TestSupport.h"
#include "platform/SysUtils.h"
#include "platform/HttpClient.h"

using namespace testsupport;

namespace {

const wchar_t kChineseText[] = L"中文页面：欢迎来到Orvane";

class HttpGetTextTest : public testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    base_ = DemoPortalBase(&error);
    ASSERT_FALSE(base_.empty()) << error;
  }
  std::wstring base_;
};

TEST_F(HttpGetTextTest, ReturnsTheBodyFollowsRedirectsAndSendsTheUserAgent) {
  EXPECT_EQ(HttpGetText(base_ + L"/test/text"), L"hello from the demo portal");
  EXPECT_EQ(HttpGetText(base_ + L"/test/redirect?to=/test/text"), L"hello from the demo portal");
  EXPECT_EQ(HttpGetText(base_ + L"/test/redirect-chain/4"), L"hello from the demo portal");
  EXPECT_EQ(HttpGetText(base_ + L"/test/agent"), L"Mozilla/5.0");
}

TEST_F(HttpGetTextTest, DecodesByTheDeclaredCharset) {
  EXPECT_EQ(HttpGetText(base_ + L"/test/gbk"), kChineseText);
  EXPECT_EQ(HttpGetText(base_ + L"/test/utf8"), kChineseText);
  EXPECT_EQ(HttpGetText(base_ + L"/test/nocharset"), kChineseText);
}

TEST_F(HttpGetTextTest, ReadsTheConfiguredVersionReply) {
  HttpGetText(base_ + L"/_control/version-reply?text=%7Curl%3Dhttp%3A%2F%2Fx%2Fu.exe%7Cversion%3D1.2%7C");
  EXPECT_EQ(HttpGetText(base_ + L"/client/version.php?game=zr&version=1.10"),
            L"|url=http://x/u.exe|version=1.2|");
  HttpGetText(base_ + L"/_control/reset");
  EXPECT_NE(HttpGetText(base_ + L"/client/version.php?game=zr&version=1.1").find(L"version=1.1|"),
            std::wstring::npos);
}

TEST_F(HttpGetTextTest, HttpErrorStatusesRaise) {
  for (int status : {404, 500, 503}) {
    try {
      HttpGetText(base_ + L"/test/status/" + std::to_wstring(status));
      ADD_FAILURE() << "no error for status " << status;
    } catch (const EHttpStatusError& e) {
      EXPECT_EQ(e.status(), static_cast<DWORD>(status));
    }
  }
  // A redirect to an error is an error too.
  EXPECT_THROW(HttpGetText(base_ + L"/test/redirect?to=/test/status/404"), EHttpStatusError);
}

TEST(HttpGetText, ConnectionFailuresRaise) {
  // Port 1 on loopback: nothing listens there.
  EXPECT_THROW(HttpGetText(L"http://127.0.0.1:1/client/version.php"), EHttpConnectError);
  EXPECT_THROW(HttpGetText(L"not an address"), EHttpConnectError);
  EXPECT_THROW(HttpGetText(L""), EHttpError);
}

// Only http/https: WinINet itself would also open ftp:// (and, on Windows, file://) addresses.
TEST(HttpGetText, NonHttpAddressesAreErrorsWithoutAnyRequest) {
  for (const wchar_t* address : {L"file:///C:/windows/win.ini", L"ftp://127.0.0.1:1/x",
                                 L"\\\\127.0.0.1\\share\\x", L"gopher://127.0.0.1:1/",
                                 L"http:///no-host", L"app://exitgame"}) {
    try {
      HttpGetText(address);
      ADD_FAILURE() << "no error for " << Narrow(address);
    } catch (const EHttpConnectError& e) {
      EXPECT_EQ(e.code(), static_cast<DWORD>(ERROR_INTERNET_UNRECOGNIZED_SCHEME)) << Narrow(address);
    }
  }
}

// An answer without a status line is no HTTP answer: an error, never an empty success.
TEST_F(HttpGetTextTest, AnAnswerWithoutAStatusIsAnError) {
  try {
    const std::wstring text = HttpGetText(base_ + L"/test/nostatus");
    ADD_FAILURE() << "taken as a success: " << Narrow(text);
  } catch (const EHttpError&) {
  }
}

// A body above 1 MiB is an error, whether the server declares its length or not; 1 MiB is fine.
TEST_F(HttpGetTextTest, ABodyAboveOneMebibyteIsAnError) {
  EXPECT_EQ(HttpGetText(base_ + L"/test/huge?bytes=1048576").size(), 1048576u);
  EXPECT_EQ(HttpGetText(base_ + L"/test/huge?bytes=1048576&length=0").size(), 1048576u);
  EXPECT_THROW(HttpGetText(base_ + L"/test/huge?bytes=1048577"), EHttpLimitError);
  EXPECT_THROW(HttpGetText(base_ + L"/test/huge?bytes=5000000&length=0"), EHttpLimitError);
  THttpLimits small;
  small.MaxBodyBytes = 1000;
  THttpClient client(L"Mozilla/5.0", small);
  EXPECT_EQ(client.GetBytes(base_ + L"/test/huge?bytes=1000&length=0").size(), 1000u);
  EXPECT_THROW(client.GetBytes(base_ + L"/test/huge?bytes=1001&length=0"), EHttpLimitError);
}

// The whole request is bounded in time (30 s by default; shorter here): a server that trickles
// its body, or one that never answers, cannot hold the calling thread past the bound.
TEST_F(HttpGetTextTest, ARequestEndsWithinItsTimeBoundWhateverTheServerDoes) {
  EXPECT_EQ(THttpLimits().TotalMs, 30000u);
  testsupport::TSilentServer silent;
  ASSERT_TRUE(silent.Listening());
  THttpLimits limits;
  limits.TotalMs = 1500;
  for (const std::wstring& address :
       {base_ + L"/test/trickle?ms=100&bytes=200", base_ + L"/test/trickle-headers?ms=100&bytes=200",
        silent.Base() + L"/client/version.php"}) {
    SCOPED_TRACE(Narrow(address));
    THttpClient client(L"Mozilla/5.0", limits);
    const DWORD start = GetTickCount();
    EXPECT_THROW(client.Get(address), EHttpError);
    const DWORD took = GetTickCount() - start;
    EXPECT_GE(took, 1000u);
    EXPECT_LT(took, 3000u);
  }
  // Within the bound, a slow answer is still read whole.
  THttpClient client(L"Mozilla/5.0", limits);
  EXPECT_EQ(client.Get(base_ + L"/test/trickle?ms=50&bytes=10"), L"tttttttttt");
  EXPECT_EQ(client.Get(base_ + L"/test/trickle-headers?ms=50&bytes=10"), L"ok");
}

// A step WinINet does not bound (a slow name resolution) outlasts the time bound: the caller gives
// up and closes the session, which frees the request's handles, and their values go to the next
// handles opened anywhere in the process. The request's thread, when it goes on, must neither use
// nor close them: here another thread's handles, opened meanwhile, stay open.
TEST_F(HttpGetTextTest, AfterTheTimeBoundTheRequestLeavesFreedHandleValuesAlone) {
  testsupport::TSilentServer silent;
  ASSERT_TRUE(silent.Listening());
  const std::wstring address = silent.Base() + L"/client/version.php?stalled";
  // Shared with the request's thread, which may outlive a failing test.
  struct TShared {
    HANDLE givenUp = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    HANDLE ended = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    std::vector<HINTERNET> others;  // opened by the stalled step, once the caller has given up
    ~TShared() {
      for (size_t i = others.size(); i-- > 0;) InternetCloseHandle(others[i]);
      CloseHandle(givenUp);
      CloseHandle(ended);
    }
  };
  auto shared = std::make_shared<TShared>();
  SetHttpStepHookForTest([shared, address](THttpStep step, const std::wstring& of) {
    if (of != address) return;  // a request of another test, still ending
    if (step == THttpStep::Ended) {
      SetEvent(shared->ended);
      return;
    }
    WaitForSingleObject(shared->givenUp, 20000);  // resolving takes longer than the whole bound
    HINTERNET session = InternetOpenW(L"other", INTERNET_OPEN_TYPE_DIRECT, nullptr, nullptr, 0);
    shared->others.push_back(session);
    for (int i = 0; i < 12; i++)
      shared->others.push_back(InternetConnectW(session, L"127.0.0.1", 1, nullptr, nullptr,
                                                INTERNET_SERVICE_HTTP, 0, 0));
  });
  THttpLimits limits;
  limits.TotalMs = 300;
  THttpClient client(L"Mozilla/5.0", limits);
  EXPECT_THROW(client.Get(address), EHttpLimitError);
  SetEvent(shared->givenUp);
  const bool threadEnded = WaitForSingleObject(shared->ended, 20000) == WAIT_OBJECT_0;
  SetHttpStepHookForTest(nullptr);
  ASSERT_TRUE(threadEnded);
  ASSERT_EQ(shared->others.size(), 13u);
  for (size_t i = 0; i < shared->others.size(); i++) {
    ASSERT_TRUE(shared->others[i]) << i;
    DWORD type = 0, size = sizeof(type);
    EXPECT_TRUE(InternetQueryOptionW(shared->others[i], INTERNET_OPTION_HANDLE_TYPE, &type, &size))
        << "handle " << i << " was closed by someone else";
  }
}

TEST_F(HttpGetTextTest, WorksFromBackgroundThreads) {
  std::wstring results[3];
  std::thread threads[3];
  for (int i = 0; i < 3; i++)
    threads[i] = std::thread([&, i] {
      try {
        results[i] = HttpGetText(base_ + L"/test/slow?ms=200");
      } catch (const std::exception& e) {
        results[i] = Widen(e.what());
      }
    });
  for (auto& t : threads) t.join();
  for (const auto& r : results) EXPECT_EQ(r, L"slept 200");
}

struct DecodeCase {
  std::string body;
  const wchar_t* contentType;
  std::wstring expected;
};

TEST(DecodeHttpBody, UsesTheDeclaredCharsetAndFallsBackSensibly) {
  const std::string gbk = "\xD6\xD0\xCE\xC4";            // 中文 in GBK
  const std::string utf8 = "\xE4\xB8\xAD\xE6\x96\x87";   // 中文 in UTF-8
  const DecodeCase cases[] = {
      {utf8, L"text/plain; charset=utf-8", L"中文"},
      {"\xEF\xBB\xBF" + utf8, L"text/plain; charset=UTF-8", L"中文"},
      {gbk, L"text/html; charset=GBK", L"中文"},
      {gbk, L"text/html; charset=\"gb2312\"", L"中文"},
      {gbk, L"text/html;charset=gb18030", L"中文"},
      {"caf\xE9", L"text/plain; charset=ISO-8859-1", L"caf\u00E9"},
      {std::string("\x2D\x4E\x87\x65", 4), L"text/plain; charset=utf-16le", L"中文"},
      // Undeclared or unknown: UTF-8 when the bytes are UTF-8, else Latin-1.
      {utf8, L"text/plain", L"中文"},
      {utf8, L"", L"中文"},
      {"caf\xE9", L"text/plain", L"caf\u00E9"},
      {utf8, L"text/plain; charset=x-unknown", L"中文"},
      {"", L"text/plain; charset=gbk", L""},
      {"|version=1.1|url=x|", L"text/html", L"|version=1.1|url=x|"},
  };
  for (const DecodeCase& c : cases)
    EXPECT_EQ(DecodeHttpBody(c.body, c.contentType), c.expected) << Narrow(c.contentType);
}

}  // namespace
