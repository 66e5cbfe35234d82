// The `|`-separated parameter text, "app://" commands and the small address helpers.
#include <gtest/gtest.h>

#include "core/Params.h"

#include <string>
#include <vector>

namespace {

// Parameterised cases are named by their text in the test list.
std::string Show(const wchar_t* text) { return testing::PrintToString(std::wstring(text)); }

// An empty `expected` stands for an absent key as well as an empty value: `|Type|` and `|type=|`
// cannot be told apart by the result.
struct ParamCase {
  const wchar_t* text;
  const wchar_t* key;
  const wchar_t* expected;
};
// GoogleTest finds PrintTo through the namespace of its argument, so it has to stay in the same
// namespace as the struct. Without it the test list would show the raw bytes of the pointers.
void PrintTo(const ParamCase& c, std::ostream* os) { *os << Show(c.text) << " key " << Show(c.key); }

// Each row becomes a test of its own, so a failing row does not stop the others. Rows hold only
// pointers to string literals, which last for the whole run.
class GetParamValueTable : public testing::TestWithParam<ParamCase> {};

TEST_P(GetParamValueTable, ReadsTheFirstMatchingItem) {
  const ParamCase& c = GetParam();
  EXPECT_EQ(GetParamValue(c.text, c.key), c.expected) << "text: " << testing::PrintToString(std::wstring(c.text));
}

// An item splits at its first `=`, and the whole text before it must equal the key, ignoring
// letter case. So `Types` and `Type ` with a trailing blank do not match `Type`, while `k==` gives
// `=`. Line ends separate items just as `|` does.
INSTANTIATE_TEST_SUITE_P(
    Cases, GetParamValueTable,
    testing::Values(
        // The second-account command line; keys in any letter case.
        ParamCase{L"|Type=NewAccount|FromHandle=0", L"fromhandle", L"0"},
        ParamCase{L"|Type=NewAccount|FromHandle=0", L"Type", L"NewAccount"},
        ParamCase{L"|TYPE=AutoStart|", L"type", L"AutoStart"},
        // A value that itself contains `=`.
        ParamCase{L"|url=http://h/p?a=1&b=2|", L"url", L"http://h/p?a=1&b=2"},
        ParamCase{L"|k==|", L"k", L"="},
        // Leading blanks are skipped, trailing spaces stay.
        ParamCase{L"|   Type=ShowDeskIcon  |", L"Type", L"ShowDeskIcon  "},
        ParamCase{L"\r\n\r\nversion=1.2\r\nurl=x", L"version", L"1.2"},
        ParamCase{L"version=1.2\r\nurl=x\n", L"url", L"x"},
        // A quoted stretch holding a `|` is one item that begins with the quote: no key.
        ParamCase{L"|'Type=AutoStart|x'|", L"Type", L""},
        ParamCase{L"|\"Type=AutoStart|x\"|", L"Type", L""},
        // ...and inside a value it keeps separators and quotes.
        ParamCase{L"|a='x|y'|b=2|", L"a", L"'x|y'"},
        ParamCase{L"|a='x|y'|b=2|", L"b", L"2"},
        // An unclosed quote runs to the end of the text.
        ParamCase{L"|a=\"x|b=2", L"b", L""},
        // The first occurrence wins.
        ParamCase{L"|Type=AutoStart|Type=OpenKelmo|", L"Type", L"AutoStart"},
        ParamCase{L"|type=|Type=OpenKelmo|", L"Type", L""},
        // The executable path is the first item: without a `|` before it the key is not an item.
        ParamCase{L"C:\\Games\\launcher.exe Type=ShowDeskIcon", L"Type", L""},
        ParamCase{L"\"C:\\Program Files\\launcher.exe\" |Type=ShowDeskIcon|", L"Type", L"ShowDeskIcon"},
        // Absent keys, empty texts, items without `=`, a key only as a prefix of another.
        ParamCase{L"|Type|", L"Type", L""},
        ParamCase{L"", L"Type", L""},
        ParamCase{L"|||", L"Type", L""},
        ParamCase{L"|Types=x|", L"Type", L""},
        ParamCase{L"| Type =x|", L"Type", L""},
        ParamCase{L"|LockCaption=玩家一|DestUrl=http://g/1|", L"lockcaption", L"玩家一"}));

TEST(SplitParamItems, DropsEmptyItemsAndKeepsQuotes) {
  // The blank-only item vanishes. `b ` keeps its trailing blank, the line end closes it, and the
  // blank before `c` is skipped.
  EXPECT_EQ(SplitParamItems(L"||a| |b \r\n c|"),
            (std::vector<std::wstring>{L"a", L"b ", L"c"}));
  // A closing quote does not end the item, so `c` stays attached to `'a|b'`. Only the same kind of
  // quote closes a stretch: the `'` within the double quotes is plain text.
  EXPECT_EQ(SplitParamItems(L"'a|b'c|\"d'|e\"|f"),
            (std::vector<std::wstring>{L"'a|b'c", L"\"d'|e\"", L"f"}));
  EXPECT_TRUE(SplitParamItems(L"  \r\n ").empty());
}

struct AppCase {
  const wchar_t* address;
  int index;
  bool afterColon;
  const wchar_t* expected;
};
void PrintTo(const AppCase& c, std::ostream* os) {
  *os << Show(c.address) << " index " << c.index << (c.afterColon ? " after colon" : "");
}

class GetAppCommandPartTable : public testing::TestWithParam<AppCase> {};

TEST_P(GetAppCommandPartTable, CutsTheCommand) {
  const AppCase& c = GetParam();
  EXPECT_EQ(GetAppCommandPart(c.address, c.index, c.afterColon), c.expected)
      << testing::PrintToString(std::wstring(c.address)) << " index " << c.index;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, GetAppCommandPartTable,
    testing::Values(
        AppCase{L"APP://minimize", 1, false, L"minimize"},
        AppCase{L"App://exitgame/", 1, false, L"exitgame/"},
        AppCase{L"http://minimize", 1, false, L""},
        AppCase{L"app:/minimize", 1, false, L""},
        AppCase{L"app://minimize", 0, false, L""},
        AppCase{L"app://minimize", 2, false, L""},
        AppCase{L"app://minimize", -1, false, L""},
        AppCase{L"app://", 1, false, L""},
        AppCase{L"app:/", 1, false, L""},
        AppCase{L"", 1, false, L""},
        AppCase{L"app://loadgame:%E7%8E%A9%E5%AE%B6|http://g.example/game.php?s=1&u=a", 1, true,
                L"%E7%8E%A9%E5%AE%B6"},
        AppCase{L"app://loadgame:%E7%8E%A9%E5%AE%B6|http://g.example/game.php?s=1&u=a", 1, false,
                L"loadgame:%E7%8E%A9%E5%AE%B6"},
        AppCase{L"app://loadgame:%E7%8E%A9%E5%AE%B6|http://g.example/game.php?s=1&u=a", 2, false,
                L"http://g.example/game.php?s=1&u=a"},
        // afterColon cuts at the first colon only; an item without one stays whole.
        AppCase{L"app://loadgame:a:b|http://g:81/", 1, true, L"a:b"},
        AppCase{L"app://loadgame:a|http://g:81/", 2, true, L"//g:81/"},
        AppCase{L"app://minimize", 1, true, L"minimize"},
        AppCase{L"app://loadgame:|x", 1, true, L""}));

// The joint is `?` while the address has none, otherwise `&`. A parameter found in any letter case
// leaves the address exactly as it was.
TEST(AddUrlParam, AppendsOnceWithTheRightJoint) {
  EXPECT_EQ(AddUrlParam(L"http://p/login.php", L"bCookie=No"), L"http://p/login.php?bCookie=No");
  EXPECT_EQ(AddUrlParam(L"http://p/login.php?srcid=x", L"bCookie=No"),
            L"http://p/login.php?srcid=x&bCookie=No");
  EXPECT_EQ(AddUrlParam(L"http://p/login.php?srcid=x&BCOOKIE=no", L"bCookie=No"),
            L"http://p/login.php?srcid=x&BCOOKIE=no");
  // Anywhere in the address counts, even inside another value.
  EXPECT_EQ(AddUrlParam(L"http://p/?srcid=xbcookie=nox", L"bCookie=No"),
            L"http://p/?srcid=xbcookie=nox");
  EXPECT_EQ(AddUrlParam(L"", L"a=1"), L"?a=1");
}

// One address with both results: `withScheme` keeps everything before the host, `hostOnly` drops
// it. They are equal when no scheme end is recognised.
struct HostCase {
  const wchar_t* address;
  const wchar_t* withScheme;
  const wchar_t* hostOnly;
};
void PrintTo(const HostCase& c, std::ostream* os) { *os << Show(c.address); }

class GetUrlHostTable : public testing::TestWithParam<HostCase> {};

TEST_P(GetUrlHostTable, TakesSchemeAndHost) {
  const HostCase& c = GetParam();
  EXPECT_EQ(GetUrlHost(c.address, true), c.withScheme);
  EXPECT_EQ(GetUrlHost(c.address, false), c.hostOnly);
}

// `https:` puts its `//` at position 7, the last one accepted, which is why `abcdef//host/x` has a
// host and `abcdefg//host/x` is cut at its first slash. Backslashes count as slashes and come back
// as such. A port or a `user@` part stays with the host.
INSTANTIATE_TEST_SUITE_P(
    Cases, GetUrlHostTable,
    testing::Values(
        HostCase{L"http://www.example.com/a/b.php?x=1", L"http://www.example.com", L"www.example.com"},
        HostCase{L"http:\\\\www.example.com\\a\\b", L"http://www.example.com", L"www.example.com"},
        HostCase{L"https://h.example:8080?x=1", L"https://h.example:8080", L"h.example:8080"},
        HostCase{L"http://user@h.example&x", L"http://user@h.example", L"user@h.example"},
        // No "//": the text cut at the first `/`, `?` or `&`.
        HostCase{L"www.example.com/index.html", L"www.example.com", L"www.example.com"},
        HostCase{L"www.example.com?a=1/b", L"www.example.com", L"www.example.com"},
        HostCase{L"host&a=1", L"host", L"host"},
        // "//" at position 8 (1-based) or later is not the end of a scheme.
        HostCase{L"abcdefg//host/x", L"abcdefg", L"abcdefg"},
        HostCase{L"abcdef//host/x", L"abcdef//host", L"host"},
        HostCase{L"//host/x", L"//host", L"host"},
        HostCase{L"", L"", L""},
        HostCase{L"http://", L"http://", L""}));

struct SourceIdCase {
  const wchar_t* text;
  const wchar_t* expected;
};
void PrintTo(const SourceIdCase& c, std::ostream* os) { *os << Show(c.text); }

class CleanSourceIdTable : public testing::TestWithParam<SourceIdCase> {};

TEST_P(CleanSourceIdTable, KeepsTheBareName) {
  EXPECT_EQ(CleanSourceId(GetParam().text), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CleanSourceIdTable,
    testing::Values(
        SourceIdCase{L"union123(2).exe", L"union123"},
        SourceIdCase{L"C:\\Downloads\\union123(1).exe", L"union123"},
        SourceIdCase{L"D:\\a\\b\\site_77.ini", L"site_77"},
        SourceIdCase{L"C:union", L"union"},
        SourceIdCase{L"tessel-unknow", L"tessel-unknow"},
        SourceIdCase{L"(2)union", L""},
        SourceIdCase{L"union)x", L"union"},
        SourceIdCase{L"a.b(c)", L"a"},
        SourceIdCase{L"a\\", L""},
        SourceIdCase{L"", L""},
        SourceIdCase{L"推广(1).exe", L"推广"}));

TEST(AsciiLower, LowersOnlyAsciiLetters) {
  // `@` and `[` enclose the capitals in ASCII, as the backtick and `{` enclose the small letters,
  // so a range that is one too wide shows here. The two letters beyond ASCII must stay as they
  // are.
  EXPECT_EQ(AsciiLower(L"AbZ@[`{\u00C4\u0130"), L"abz@[`{\u00C4\u0130");
}

// The second argument is the value returned when the text is refused.
TEST(ParseDecimalInt, AcceptsOnlyPlainDecimalsInRange) {
  EXPECT_EQ(ParseDecimalInt(L"132456", 0), 132456);
  EXPECT_EQ(ParseDecimalInt(L"-1", 0), -1);
  EXPECT_EQ(ParseDecimalInt(L"+7", 0), 7);
  EXPECT_EQ(ParseDecimalInt(L"2147483647", 0), 2147483647);
  // The negative range reaches one further than the positive one, so 2147483648 is accepted only
  // with a minus sign.
  EXPECT_EQ(ParseDecimalInt(L"-2147483648", 0), INT32_MIN);
  // The whole text has to be a number: reading just the leading digits would give 12 for `12a` and
  // 5 for `5 `. The twenty nines overflow 64 bits too, and the last entry is a digit outside
  // ASCII.
  for (const wchar_t* bad : {L"", L"-", L"2147483648", L"99999999999999999999", L"12a", L"0x10",
                             L" 5", L"5 ", L"\u0665"})
    EXPECT_EQ(ParseDecimalInt(bad, 0), 0) << testing::PrintToString(std::wstring(bad));
}

}  // namespace

// `Show` remains usable after its unnamed namespace closes, because those names are visible in the
// rest of the file.
TEST(IsHttpAddress, OnlyHttpAndHttpsWithAHost) {
  for (const wchar_t* yes : {L"http://host/a", L"HTTPS://Host", L"http://127.0.0.1:80/x?y", L"Http://h"})
    EXPECT_TRUE(IsHttpAddress(yes)) << Show(yes);
  // A host character must follow the `//` directly; the end of the text, a slash, a backslash or
  // `?` there means refusal. A leading blank is not trimmed away, and `httpx` shows that the
  // scheme has to match whole.
  for (const wchar_t* no : {L"", L"http://", L"https://", L"http:///etc/passwd", L"http://\\\\server\\share",
                            L"file://host/share/x", L"\\\\host\\share\\x", L"ftp://host/", L"app://loadgame",
                            L" http://host/", L"http:/host", L"javascript:alert(1)", L"res://x.dll/y",
                            L"http://?q", L"httpx://host"})
    EXPECT_FALSE(IsHttpAddress(no)) << Show(no);
}

TEST(HasOnlyUrlCharacters, AddressesAsTheUpdaterMayBeGiven) {
  const struct {
    std::wstring address;
    bool ok;
  } cases[] = {
      {L"http://127.0.0.1:18080/client/OrvaneUpdate.exe", true},
      {L"https://dl.example.com/u/setup.exe?v=1.2&from=client#top", true},
      {L"http://[::1]:80/a;b=c/~user/(x)*!$'+,", true},
      {L"http://h/%E6%9B%B4%E6%96%B0.exe", true},
      {L"http://h/%aF", true},
      {L"http://h/\u66f4\u65b0\u7a0b\u5e8f.exe", true},  // a Chinese file name, unencoded
      {L"http://h/\u00a0nbsp", true},                    // U+00A0 starts RFC 3987's range
      {L"http://h/\U0001F600", true},                    // beyond the first plane (a pair in UTF-16)
      {L"", true},
      // What could end the browser's quoted argument or add one.
      {L"http://h/u.exe\" --load-extension=C:\\x", false},
      {L"http://h/u.exe --flag", false},
      {L"http://h/u.exe\t--flag", false},
      {L"http://h/u.exe\r", false},
      {L"http://h/u.exe\n", false},
      {std::wstring(L"http://h/u.exe\0x", 16), false},
      {L"http://h/u.exe\x1b", false},
      {L"http://h/u.exe\x7f", false},
      {L"http://h/u.exe ", false},
      {L"http://h/a\\..\\b", false},
      {L"http://h/<script>", false},
      {L"http://h/a^b", false},
      {L"http://h/a`b", false},
      {L"http://h/{a}", false},
      {L"http://h/a|b", false},
      // A `%` that starts no escape.
      {L"http://h/100%", false},
      {L"http://h/%4", false},
      {L"http://h/%zz", false},
      {L"http://h/%%41", false},
      // Beyond ASCII: C1 controls, lone surrogates, non-characters, bidirectional marks.
      {L"http://h/a\u0085b", false},
      {L"http://h/a\u009bb", false},
      {std::wstring(L"http://h/a") + static_cast<wchar_t>(0xD83D), false},
      {std::wstring(L"http://h/") + static_cast<wchar_t>(0xDE00) + L"a", false},
      {L"http://h/a\ufffe", false},
      {L"http://h/a\uffff", false},
      {L"http://h/a\ufdd0", false},
      {L"http://h/exe.\u202etxt", false},
      {L"http://h/a\u200fb", false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(HasOnlyUrlCharacters(c.address), c.ok) << testing::PrintToString(c.address);
}

TEST(HasOnlyUrlCharacters, EveryAsciiCharacterAsRfc3986Has) {
  const std::wstring allowed =
      L"abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789-._~:/?#[]@!$&'()*+,;=";
  for (wchar_t c = 0; c < 0x80; ++c) {
    if (c == L'%') continue;  // judged with what follows it, above
    const std::wstring address = std::wstring(L"http://h/a") + c + L"b";
    EXPECT_EQ(HasOnlyUrlCharacters(address), allowed.find(c) != std::wstring::npos)
        << "character " << static_cast<int>(c);
  }
}
