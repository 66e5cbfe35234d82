// Reading the version endpoint's reply: numbers with `.`, single-precision comparison, the
// updater address, and the texts of the check's message boxes.
#include <gtest/gtest.h>

#include <clocale>

#include "services/VersionReply.h"

namespace {

const wchar_t kUrl[] = L"http://127.0.0.1:18080/client/OrvaneUpdate.exe";

TEST(VersionReply, VerdictsForTheRepliesTheServiceMayGive) {
  const std::wstring url = kUrl;
  const struct {
    std::wstring reply;
    TVersionVerdict verdict;
    const wchar_t* shown;  // the reply's version as the question shows it
    std::wstring updater;
  } cases[] = {
      {L"|version=1.1|url=" + url + L"|", TVersionVerdict::UpToDate, L"1.10", url},
      {L"|version=1.10|url=" + url, TVersionVerdict::UpToDate, L"1.10", url},
      // Equal in single precision although not in double.
      {L"version=1.1000000001|url=" + url, TVersionVerdict::UpToDate, L"1.10", url},
      {L"|version=1.2|url=|", TVersionVerdict::UpToDate, L"1.20", L""},
      {L"|version=1.2|", TVersionVerdict::UpToDate, L"1.20", L""},
      {L"|version=1.2|url=" + url + L"|", TVersionVerdict::Newer, L"1.20", url},
      {L"URL=" + url + L"|VERSION=1.2", TVersionVerdict::Newer, L"1.20", url},
      {L"|version=1.105|url=" + url, TVersionVerdict::Newer, L"1.11", url},
      {L"version= 2 |url=" + url, TVersionVerdict::Newer, L"2.00", url},
      {L"version=1.2e0\r\nurl=" + url, TVersionVerdict::Newer, L"1.20", url},
      {L"|version=1.0|url=" + url, TVersionVerdict::UpToDate, L"1.00", url},
      {L"|version=-3|url=" + url, TVersionVerdict::UpToDate, L"-3.00", url},
      {L"|url=https://example.com/u.exe|version=9|url=http://second|", TVersionVerdict::Newer,
       L"9.00", L"https://example.com/u.exe"},
      // A newer version whose updater address is no web address: never offered nor opened, and
      // no "up to date" either (the check failed).
      {L"|version=1.2|url=C:\\Windows\\notepad.exe|", TVersionVerdict::RefusedUpdater, L"1.20",
       L""},
      {L"|version=1.2|url=\\\\host\\share\\update.exe|", TVersionVerdict::RefusedUpdater, L"1.20",
       L""},
      {L"|version=1.2|url=file:///C:/Windows/notepad.exe|", TVersionVerdict::RefusedUpdater,
       L"1.20", L""},
      {L"|version=1.2|url=ftp://host/update.exe|", TVersionVerdict::RefusedUpdater, L"1.20", L""},
      {L"|version=1.2|url=javascript:alert(1)|", TVersionVerdict::RefusedUpdater, L"1.20", L""},
      {L"|version=1.2|url= http://host/u.exe|", TVersionVerdict::RefusedUpdater, L"1.20", L""},
      {L"|version=1.2|url=http://|", TVersionVerdict::RefusedUpdater, L"1.20", L""},
      // A web address with characters no URL holds as they are: it could end the quoted
      // argument the browser gets and add its own, so it is never offered (the check failed).
      {L"|version=1.2|url=" + url + L"\" --load-extension=C:\\x|", TVersionVerdict::RefusedUpdater,
       L"1.20", L""},
      {L"|version=1.2|url=" + url + L" --flag|", TVersionVerdict::RefusedUpdater, L"1.20", L""},
      {L"|version=1.2|url=" + url + L"\t-x|", TVersionVerdict::RefusedUpdater, L"1.20", L""},
      {L"|version=1.2|url=" + url + L"\x01|", TVersionVerdict::RefusedUpdater, L"1.20", L""},
      {L"|version=1.2|url=" + url + L"<x>|", TVersionVerdict::RefusedUpdater, L"1.20", L""},
      {L"|version=1.2|url=" + url + L"?a=^`{}|", TVersionVerdict::RefusedUpdater, L"1.20", L""},
      {L"|version=1.2|url=http://h\\u.exe|", TVersionVerdict::RefusedUpdater, L"1.20", L""},
      {L"|version=1.2|url=" + url + L"?p=100%|", TVersionVerdict::RefusedUpdater, L"1.20", L""},
      // What a URL may hold: kept whole.
      {L"|version=1.2|url=" + url + L"?a='b'&c=(d)%20e|", TVersionVerdict::Newer, L"1.20",
       url + L"?a='b'&c=(d)%20e"},
      {L"|version=1.2|url=http://h/\u66f4\u65b0.exe|", TVersionVerdict::Newer, L"1.20",
       L"http://h/\u66f4\u65b0.exe"},
      // Not newer: up to date, whatever the address.
      {L"|version=1.1|url=C:\\Windows\\notepad.exe|", TVersionVerdict::UpToDate, L"1.10", L""},
      {L"|version=0.9|url=file:///C:/u.exe|", TVersionVerdict::UpToDate, L"0.90", L""},
      {L"|version=1.1|url=" + url + L"\" -x|", TVersionVerdict::UpToDate, L"1.10", L""},
      // Not a number.
      {L"", TVersionVerdict::NotANumber, nullptr, L""},
      {L"|url=" + url + L"|", TVersionVerdict::NotANumber, nullptr, L""},
      {L"|version=|url=" + url, TVersionVerdict::NotANumber, nullptr, L""},
      {L"|version=abc|url=" + url, TVersionVerdict::NotANumber, nullptr, L""},
      {L"|version=1,2|url=" + url, TVersionVerdict::NotANumber, nullptr, L""},
      {L"|version=1.2.3|url=" + url, TVersionVerdict::NotANumber, nullptr, L""},
      {L"|version=0x10|url=" + url, TVersionVerdict::NotANumber, nullptr, L""},
      {L"|version=1e999|url=" + url, TVersionVerdict::NotANumber, nullptr, L""},
      {L"|version=1e39|url=" + url, TVersionVerdict::NotANumber, nullptr, L""},
      {L"|version=nan|url=" + url, TVersionVerdict::NotANumber, nullptr, L""},
      {L"|version=inf|url=" + url, TVersionVerdict::NotANumber, nullptr, L""},
      {L"<html>502 Bad Gateway</html>", TVersionVerdict::NotANumber, nullptr, L""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.reply));
    const TVersionReply read = ReadVersionReply(c.reply, 1.1);
    EXPECT_EQ(read.Verdict, c.verdict);
    if (c.verdict == TVersionVerdict::NotANumber) continue;
    EXPECT_EQ(NewerVersionQuestion(read.Version),
              std::wstring(L"检测到新版本V") + c.shown + L"，确定要立即启动更新吗？");
    EXPECT_EQ(read.UpdaterUrl, c.updater);
  }
}

TEST(VersionReply, NumbersUseADotWhateverTheLocale) {
  // A C locale with a decimal comma must change nothing (when the system has one).
  const char* old = std::setlocale(LC_NUMERIC, nullptr);
  // Copied at once, since a later setlocale call may overwrite the string the pointer refers to.
  const std::string saved = old ? old : "C";
  // The second name is tried only if the first is unknown; if both fail, the locale stays as it
  // was and the checks below still run.
  const bool comma =
      std::setlocale(LC_NUMERIC, "de_DE.UTF-8") || std::setlocale(LC_NUMERIC, "German");
  float value = 0;
  // EXPECT, not ASSERT: a failed ASSERT would return before the locale is put back, and that
  // setting is shared by the whole process.
  EXPECT_TRUE(ParseVersionNumber(L"1.25", value));
  EXPECT_FLOAT_EQ(value, 1.25f);
  EXPECT_FALSE(ParseVersionNumber(L"1,25", value));
  EXPECT_EQ(UpToDateNotice(1.1), L"当前为最新版本：V1.10，无需更新！");
  std::setlocale(LC_NUMERIC, saved.c_str());
  if (!comma) GTEST_LOG_(INFO) << "no locale with a decimal comma here; checked in the C locale";
}

TEST(VersionReply, OnlyHttpAndHttpsUpdaterAddressesAreOffered) {
  const struct {
    const wchar_t* url;
    bool offered;
  } cases[] = {{L"http://h/u.exe", true},  {L"HTTPS://h/u.exe", true}, {L"Http://h", true},
               {L"https://", false},       {L"http:/h/u.exe", false},  {L"httpx://h", false},
               {L"mailto:a@b", false},     {L"update.exe", false},     {L"", false},
               {L"\\\\host\\share\\u.exe", false}, {L"file:///C:/u.exe", false},
               {L"C:\\u.exe", false}, {L" ", false}};
  for (const auto& c : cases) {
    // Version 9 is above 1.1, so the verdict depends on the address alone. A single space already
    // counts as an address and is refused.
    const TVersionReply r = ReadVersionReply(std::wstring(L"|version=9|url=") + c.url + L"|", 1.1);
    // No address at all is "up to date"; one that cannot be offered is a failed check.
    const TVersionVerdict expected = c.offered    ? TVersionVerdict::Newer
                                     : *c.url == 0 ? TVersionVerdict::UpToDate
                                                   : TVersionVerdict::RefusedUpdater;
    EXPECT_EQ(r.Verdict, expected) << testing::PrintToString(std::wstring(c.url));
    // Refused and absent addresses both leave UpdaterUrl empty, so only the verdict tells them
    // apart.
    EXPECT_EQ(r.UpdaterUrl.empty(), !c.offered);
  }
}

}  // namespace
