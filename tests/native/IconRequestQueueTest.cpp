// The site-icon queue: only http/https sites, one pending download per site (counting the one
// being downloaded), a small bound, first in first out.
#include <gtest/gtest.h>

#include "browser/IconRequestQueue.h"

#include <string>

namespace {

using TPush = TIconRequestQueue::TPush;

// Every row is tried twice: through the static conversion, then as a push into a queue. A refused
// page must give an empty address, NotHttp and a count of zero.
TEST(IconRequestQueue, QueuesOnlyHttpSitesAsTheirIconAddress) {
  struct Case {
    const wchar_t* page;
    const wchar_t* icon;  // empty: refused
  };
  const Case cases[] = {
      {L"http://game.example/play?x=1", L"http://game.example/favicon.ico"},
      {L"HTTPS://Game.Example:8443/a/b", L"HTTPS://Game.Example:8443/favicon.ico"},
      {L"http:\\\\game.example\\play", L"http://game.example/favicon.ico"},
      {L"file://fileserver/share/page.html", L""},
      {L"\\\\fileserver\\share\\page.html", L""},
      {L"//fileserver/share/page.html", L""},
      {L"file:///C:/page.html", L""},
      {L"ftp://host/x", L""},
      {L"res://ieframe.dll/navcancl.htm", L""},
      {L"about:blank", L""},
      {L"javascript:void(0)", L""},
      {L"app://loadgame:x|http://game.example/", L""},
      {L"http:///path", L""},
      {L"", L""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TIconRequestQueue::IconAddressOf(c.page), c.icon) << testing::PrintToString(std::wstring(c.page));
    TIconRequestQueue queue;
    EXPECT_EQ(queue.Push(c.page), *c.icon ? TPush::Queued : TPush::NotHttp);
    EXPECT_EQ(queue.Count(), *c.icon ? 1u : 0u);
  }
}

TEST(IconRequestQueue, OnePendingDownloadPerSiteUntilItIsDone) {
  TIconRequestQueue queue;
  EXPECT_EQ(queue.Push(L"http://dead.example/a"), TPush::Queued);
  // Fifty different paths, with the host in capitals, still name the site queued above, so neither
  // path nor letter case makes a new entry.
  for (int i = 0; i < 50; i++)
    EXPECT_EQ(queue.Push(L"http://DEAD.example/b" + std::to_wstring(i)), TPush::AlreadyPending);
  EXPECT_EQ(queue.Push(L"https://dead.example/"), TPush::Queued);  // another scheme, another site
  EXPECT_EQ(queue.Push(L"http://dead.example:81/"), TPush::Queued);  // another port too
  EXPECT_EQ(queue.Push(L"http://live.example/"), TPush::Queued);
  EXPECT_EQ(queue.Count(), 4u);

  std::wstring icon;
  ASSERT_TRUE(queue.TakeFirst(icon));
  EXPECT_EQ(icon, L"http://dead.example/favicon.ico");
  // Still being downloaded: not queued again.
  EXPECT_EQ(queue.Push(L"http://dead.example/c"), TPush::AlreadyPending);
  // Done must be given the address TakeFirst handed out. Until then the site stays pending,
  // although it has already left the waiting list.
  queue.Done(icon);
  EXPECT_EQ(queue.Push(L"http://dead.example/c"), TPush::Queued);

  // The http site on the default port comes last because it was queued again after the other three
  // were already waiting.
  const wchar_t* order[] = {L"https://dead.example/favicon.ico", L"http://dead.example:81/favicon.ico",
                            L"http://live.example/favicon.ico", L"http://dead.example/favicon.ico"};
  for (const wchar_t* expected : order) {
    ASSERT_TRUE(queue.TakeFirst(icon));
    EXPECT_EQ(icon, expected);
  }
  EXPECT_FALSE(queue.TakeFirst(icon));
}

TEST(IconRequestQueue, IsBoundedAndDropsWhatDoesNotFit) {
  TIconRequestQueue queue(3);
  for (int i = 0; i < 3; i++)
    EXPECT_EQ(queue.Push(L"http://s" + std::to_wstring(i) + L".example/"), TPush::Queued);
  // A push answered with Full stores nothing, so s3 has to be pushed again once there is room.
  EXPECT_EQ(queue.Push(L"http://s3.example/"), TPush::Full);
  EXPECT_EQ(queue.Count(), 3u);
  std::wstring icon;
  ASSERT_TRUE(queue.TakeFirst(icon));
  // One taken (still pending as a download, but no longer waiting): room for one more.
  EXPECT_EQ(queue.Push(L"http://s3.example/"), TPush::Queued);
  // s1, s2 and s3 now wait and fill the bound of 3 again; s0, taken but not done, does not count
  // towards it.
  EXPECT_EQ(queue.Push(L"http://s4.example/"), TPush::Full);
}

}  // namespace
