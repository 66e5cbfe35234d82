// THttpClient::GetToSink against the demo portal: the body handed over piece by piece exactly as
// sent, a body cut short or broken off, a body above the bound (declared or not), a sink that
// stops the request, and the time bound, after which the sink is never called again.
#include <gtest/gtest.h>
#include <windows.h>

#include <atomic>
#include <memory>

#include "TestSupport.h"
#include "platform/HttpClient.h"
#include "platform/SysUtils.h"

using namespace testsupport;

namespace {

class HttpSinkTest : public testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    base_ = DemoPortalBase(&error);
    ASSERT_FALSE(base_.empty()) << error;
  }
  void TearDown() override { HttpGetText(base_ + L"/_control/reset"); }
  // The demo portal's own script, offered as an update with `params` (cut, pad, length).
  std::wstring OfferedFile(const std::wstring& params) {
    const std::wstring file = Widen(std::string(TEST_SOURCE_DIR) + "/tools/demo_portal.py");
    const std::wstring reply =
        HttpGetText(base_ + L"/_control/offer-update?file=" + file + L"&key=" +
                    Widen(UPDATE_TEST_KEY_PEM) + params);
    const size_t url = reply.find(L"url=") + 4;
    return reply.substr(url, reply.find(L'|', url) - url);
  }
  std::wstring base_;
};

TEST_F(HttpSinkTest, HandsTheBodyOverExactlyAndSaysTheDeclaredLength) {
  const std::string expected =
      ReadFileBytes(HostPath(std::string(TEST_SOURCE_DIR) + "/tools/demo_portal.py"));
  THttpClient client;
  std::string got;
  uint64_t declared = 0;
  int calls = 0;
  client.GetToSink(OfferedFile(L""), [&](const char* data, size_t size, uint64_t length) {
    got.append(data, size);
    declared = length;
    calls++;
    return true;
  });
  EXPECT_EQ(got, expected);
  EXPECT_EQ(declared, expected.size());
  EXPECT_GT(calls, 1);  // in pieces, not kept whole
}

TEST_F(HttpSinkTest, ShortOversizedAndStoppedBodiesAreErrors) {
  THttpLimits limits;
  limits.MaxBodyBytes = 200000;
  const struct {
    const char* name;
    std::wstring params;
    int expected;  // 0 incomplete, 1 too large, 2 stopped by the sink
  } cases[] = {
      {"cut short", L"&cut=1000", 0},
      {"declared too large", L"&pad=300000", 1},
      {"too large without a length", L"&pad=300000&length=0", 1},
      {"stopped", L"", 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    THttpClient client(L"Mozilla/5.0", limits);
    const std::wstring url = OfferedFile(c.params);
    int kind = -1;
    try {
      client.GetToSink(url, [&](const char*, size_t, uint64_t) { return c.expected != 2; });
    } catch (const EHttpIncompleteError&) {
      kind = 0;
    } catch (const EHttpTooLargeError&) {
      kind = 1;
    } catch (const EHttpCancelledError&) {
      kind = 2;
    } catch (const EHttpError&) {
      kind = 3;
    }
    EXPECT_EQ(kind, c.expected);
  }
}

TEST_F(HttpSinkTest, AfterTheTimeBoundTheSinkIsNeverCalledAgain) {
  THttpLimits limits;
  limits.TotalMs = 800;
  THttpClient client(L"Mozilla/5.0", limits);
  auto calls = std::make_shared<std::atomic<int>>(0);
  EXPECT_THROW(client.GetToSink(base_ + L"/test/trickle?ms=50&bytes=200",
                                [calls](const char*, size_t, uint64_t) {
                                  (*calls)++;
                                  return true;
                                }),
               EHttpLimitError);
  const int atTheBound = *calls;
  EXPECT_GT(atTheBound, 0);
  Sleep(1500);  // the server goes on trickling
  EXPECT_EQ(*calls, atTheBound);
}

}  // namespace
