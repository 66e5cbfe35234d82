// The URL-cache functions against Wine's (or Windows') URL cache and the demo portal.
#include <gtest/gtest.h>

#include <windows.h>
#include <wininet.h>

#include "TestSupport.h"
#include "platform/SysUtils.h"

using namespace testsupport;

namespace {

// A unique address per run, so nothing cached by an earlier run counts.
std::wstring Unique(const std::wstring& address) {
  // The counter keeps two calls within the same clock tick apart. With tick 5000, process 42 and a
  // first call, an address without a query gains "?run=5000-42-1"; one that already has a query
  // gains "&run=5000-42-1".
  static unsigned counter = 0;
  return address + (address.find(L'?') == std::wstring::npos ? L"?" : L"&") + L"run=" +
         std::to_wstring(GetTickCount()) + L"-" + std::to_wstring(GetCurrentProcessId()) + L"-" +
         std::to_wstring(++counter);
}

class UrlCacheTest : public testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    base_ = DemoPortalBase(&error);
    // A fatal failure here makes gtest skip the test body, so no test runs with an empty base
    // address.
    ASSERT_FALSE(base_.empty()) << error;
  }
  std::wstring base_;
};

TEST_F(UrlCacheTest, DownloadPutsTheFileInTheCacheWhereGetCacheFileNameFindsIt) {
  const std::wstring address = Unique(base_ + L"/favicon.ico");
  std::wstring kept = L"keep";
  EXPECT_NE(GetCacheFileName(address, kept), 0u);
  EXPECT_EQ(kept, L"keep");  // untouched on failure

  std::wstring downloaded;
  ASSERT_EQ(DownloadToCache(address, downloaded), S_OK);
  ASSERT_FALSE(downloaded.empty());
  const std::string bytes = ReadFileBytes(downloaded);
  ASSERT_GE(bytes.size(), 6u);
  // The length is passed explicitly because the literal starts with a zero byte; without it the
  // expected string would be empty.
  EXPECT_EQ(bytes.substr(0, 4), std::string("\0\0\1\0", 4));  // an .ico header

  std::wstring cached;
  EXPECT_EQ(GetCacheFileName(address, cached), 0u);
  EXPECT_EQ(cached, downloaded);
}

TEST_F(UrlCacheTest, FailedDownloadsReportAStatusAndNoFile) {
  // Filled beforehand so that the empty result proves the call cleared it, unlike
  // GetCacheFileName, which leaves its output alone on failure.
  std::wstring file = L"stale";
  EXPECT_NE(DownloadToCache(Unique(base_ + L"/test/status/404"), file), S_OK);
  EXPECT_TRUE(file.empty());
  file = L"stale";
  // Here the connection itself is refused, so no HTTP status exists to report.
  EXPECT_NE(DownloadToCache(L"http://127.0.0.1:1/favicon.ico", file), S_OK);
  EXPECT_TRUE(file.empty());
}

TEST_F(UrlCacheTest, FindCachedFaviconTakesThePageHostFirst) {
  // The page's own host, with its scheme and port.
  std::wstring file;
  // No run tag here: the lookup is expected to ask for exactly this address, and a query would
  // make it a different cache entry.
  ASSERT_EQ(DownloadToCache(base_ + L"/favicon.ico", file), S_OK);
  std::wstring icon, local;
  FindCachedFavicon(base_ + L"/orvane/game.php?server=1&user=a", icon, local);
  EXPECT_EQ(icon, base_ + L"/favicon.ico");
  EXPECT_EQ(local, file);
}

TEST_F(UrlCacheTest, FindCachedFaviconFallsBackToTheDomainWithAndWithoutWww) {
  // The tag goes into the host name because the favicon addresses looked up carry no query that
  // could vary between runs.
  const std::wstring tag = std::to_wstring(GetTickCount()) + std::to_wstring(GetCurrentProcessId());
  const std::wstring domainA = L"orvane-a" + tag + L".test";
  const std::wstring domainB = L"orvane-b" + tag + L".test";
  ASSERT_TRUE(PutInCache(L"http://www." + domainA + L"/favicon.ico"));
  ASSERT_TRUE(PutInCache(L"http://" + domainB + L"/favicon.ico"));

  std::wstring icon, local;
  FindCachedFavicon(L"http://s1." + domainA + L"/game.php", icon, local);
  EXPECT_EQ(icon, L"http://www." + domainA + L"/favicon.ico");
  EXPECT_FALSE(local.empty());

  // The page is https but the cached entry is http, so the domain fallback does not keep the
  // page's scheme.
  FindCachedFavicon(L"https://s2." + domainB + L"/g?x=1", icon, local);
  EXPECT_EQ(icon, L"http://" + domainB + L"/favicon.ico");
  EXPECT_FALSE(local.empty());

  // Nothing cached: both empty; nothing is downloaded either.
  icon = L"x";
  local = L"y";
  FindCachedFavicon(L"http://s3.orvane-none" + tag + L".test/p", icon, local);
  EXPECT_TRUE(icon.empty());
  EXPECT_TRUE(local.empty());
  FindCachedFavicon(L"", icon, local);
  EXPECT_TRUE(icon.empty());
  EXPECT_TRUE(local.empty());
}

}  // namespace
