// The login page's app commands, the account caption, and the second-account hand-over text as
// the sender builds it and the receiver reads it (including what a hostile sender can send).
#include <gtest/gtest.h>

#include "core/AppCommands.h"
#include "core/HandOver.h"
#include "core/HttpBodyText.h"

#include <string>
#include <vector>

namespace {

std::string Show(const std::wstring& text) { return testing::PrintToString(text); }

// A text as a WM_COPYDATA block carries it: little-endian UTF-16 code units.
std::vector<unsigned char> Utf16Block(const std::wstring& text, bool withNul = true) {
  // Each unit is split by shifts, so the bytes come out the same whatever the host's byte order or
  // the width of wchar_t. Only the low 16 bits are kept: characters above U+FFFF must already be
  // surrogate pairs in the input.
  std::vector<unsigned char> out;
  for (wchar_t c : text) {
    const uint32_t u = static_cast<uint32_t>(c);
    out.push_back(static_cast<unsigned char>(u & 0xFF));
    out.push_back(static_cast<unsigned char>((u >> 8) & 0xFF));
  }
  // Two zero bytes make one UTF-16 NUL. Tests of the length limit leave it out to control the
  // exact byte count.
  if (withNul) out.insert(out.end(), {0, 0});
  return out;
}

// ---- app commands ---------------------------------------------------------------------------

struct CommandCase {
  const wchar_t* address;
  // None means the address is not of the app scheme at all; Unknown means it is, but its word
  // matches no command.
  TAppCommand expected;
};

// The word runs from the scheme to the first bar, and a single closing slash is dropped before the
// comparison, so "minimize/" matches and "minimize//" does not. The loadgame test is a search
// inside the word, which is why "xxLoadGamexx" passes, while "load game" with its blank does not.
TEST(AppCommands, CommandWordsAreExactOnlyLoadGameIgnoresCase) {
  const CommandCase cases[] = {
      {L"app://minimize", TAppCommand::Minimize},
      {L"APP://minimize", TAppCommand::Minimize},  // the scheme in any case
      {L"app://minimize/", TAppCommand::Minimize},  // with the slash a browser may add
      {L"app://minimize|anything", TAppCommand::Minimize},
      {L"app://Minimize", TAppCommand::Unknown},    // the word in exact case only
      {L"app://minimize//", TAppCommand::Unknown},
      {L"app://exitgame", TAppCommand::ExitGame},
      {L"App://exitgame/", TAppCommand::ExitGame},
      {L"app://EXITGAME", TAppCommand::Unknown},
      {L"app://loadgame:abc|http://g/", TAppCommand::LoadGame},
      {L"app://LOADGAME:abc", TAppCommand::LoadGame},
      {L"app://xxLoadGamexx", TAppCommand::LoadGame},  // "*loadgame*"
      {L"app://load game", TAppCommand::Unknown},
      {L"app://'minimize'", TAppCommand::Unknown},  // quotes stay part of the word
      {L"app://", TAppCommand::Unknown},            // still the app scheme: cancelled
      {L"app://|||", TAppCommand::Unknown},
      {L"http://minimize", TAppCommand::None},
      {L"app:/minimize", TAppCommand::None},
      {L" app://minimize", TAppCommand::None},
      {L"", TAppCommand::None},
  };
  for (const CommandCase& c : cases)
    EXPECT_EQ(AppCommandOf(c.address), c.expected) << Show(c.address);
}

// Item one ends at the first bar outside quotes, and only its first colon separates, so later
// colons belong to the caption. The result is still percent-encoded; DecodeAccountCaption handles
// that form.
TEST(AppCommands, TheCaptionIsWhatFollowsTheFirstColonOfItemOne) {
  EXPECT_EQ(AccountCaptionPart(L"app://loadgame:%E7%8E%A9:x|http://g/"), L"%E7%8E%A9:x");
  EXPECT_EQ(AccountCaptionPart(L"app://LoadGame:|http://g/"), L"");
  EXPECT_EQ(AccountCaptionPart(L"app://loadgame|http://g/:x"), L"");  // no colon in item 1
  // Single quotes shield the bar, so item one goes on to the closing quote, and the quotes
  // themselves stay in the result.
  EXPECT_EQ(AccountCaptionPart(L"app://loadgame:'a|b'|http://g/"), L"'a|b'");
  EXPECT_EQ(AccountCaptionPart(L"http://loadgame:x"), L"");
}

// ---- the account caption --------------------------------------------------------------------

struct CaptionCase {
  std::wstring encoded;
  // The expected return value. When it is false, the expected text below is ignored and the output
  // must be left alone.
  bool ok;
  std::wstring expected;
};

// An escape needs two hex digits after the percent sign, and "%%" stands for one percent sign.
// Badly formed escapes fail the whole call, whereas well-formed escapes that spell broken UTF-8
// succeed with U+FFFD in the text. A plus turns into a blank only when it is not escaped: "a+b"
// gives "a b", "%2B" gives "+".
TEST(AccountCaption, PercentDecodesUtf8AndStopsAtMalformedEscapes) {
  const std::wstring kFFFD(1, static_cast<wchar_t>(0xFFFD));
  const CaptionCase cases[] = {
      {L"%E7%8E%A9%E5%AE%B6", true, L"玩家"},
      {L"%e7%8e%a9%e5%ae%b6No.1", true, L"玩家No.1"},  // lower-case hex digits
      {L"a+b++c", true, L"a b  c"},
      {L"%2B%41", true, L"+A"},                        // an escaped plus stays a plus
      {L"100%%", true, L"100%"},
      {L"%%%41%%", true, L"%A%"},
      {L"", true, L""},
      {L"玩家", true, L"玩家"},                          // unescaped characters are kept
      {L"%F0%9F%98%80", true, L"\xD83D\xDE00"},         // four bytes: a surrogate pair
      {L"%00", true, std::wstring(1, L'\0')},
      // Invalid UTF-8: one U+FFFD per broken sequence, the rest is kept.
      {L"%FFx", true, kFFFD + L"x"},
      {L"%C3%28", true, kFFFD + L"("},
      {L"%C0%AF", true, kFFFD + kFFFD},                  // overlong '/'
      {L"%ED%A0%80", true, kFFFD + kFFFD + kFFFD},       // an encoded surrogate
      {L"%E7%8E", true, kFFFD},                          // cut short at the end
      {L"%F4%90%80%80", true, kFFFD + kFFFD + kFFFD + kFFFD},  // above U+10FFFF
      // Malformed escapes end the command.
      {L"%", false, L""},
      {L"abc%", false, L""},
      {L"%4", false, L""},
      {L"%G1", false, L""},
      {L"%4g", false, L""},
      {L"ok%E7%8E%A9%", false, L""},
      {L"%+1", false, L""},
  };
  for (const CaptionCase& c : cases) {
    // A starting value that no case expects, so a failing call that clears or partly fills the
    // output is noticed.
    std::wstring caption = L"untouched";
    EXPECT_EQ(DecodeAccountCaption(c.encoded, caption), c.ok) << Show(c.encoded);
    EXPECT_EQ(caption, c.ok ? c.expected : L"untouched") << Show(c.encoded);
  }
}

TEST(AccountCaption, Utf8EncodingRoundTripsEveryCodePoint) {
  std::wstring all;  // UTF-16 units, as the captions are
  // Each code point below U+3000 is tried, then every 97th, which keeps the run short yet still
  // reaches all four encoded lengths. Starting at 1 leaves out NUL.
  for (uint32_t cp = 1; cp < 0x110000; cp += (cp < 0x3000 ? 1 : 97)) {
    // Surrogate values are not characters on their own and have no valid UTF-8 form, so they could
    // not survive the round trip.
    if (cp >= 0xD800 && cp <= 0xDFFF) continue;
    if (cp >= 0x10000) {
      // The offset above 0x10000 is split into two groups of ten bits. U+1F600 has offset 0xF600:
      // the upper bits are 0x3D and give D83D, the lower are 0x200 and give DE00.
      all.push_back(static_cast<wchar_t>(0xD800 + ((cp - 0x10000) >> 10)));
      all.push_back(static_cast<wchar_t>(0xDC00 + ((cp - 0x10000) & 0x3FF)));
    } else {
      all.push_back(static_cast<wchar_t>(cp));
    }
  }
  EXPECT_EQ(DecodeUtf8Lenient(EncodeUtf8(all)), all);
  // A lone surrogate cannot be encoded: it becomes U+FFFD.
  EXPECT_EQ(EncodeUtf8(std::wstring(1, static_cast<wchar_t>(0xD800))), "\xEF\xBF\xBD");
}

// ---- the hand-over text ---------------------------------------------------------------------

TEST(HandOverText, HasTheKeysInOrderWithTheSendersTick) {
  // The tick used here is the largest 32-bit value, so a signed conversion would show up as -1. An
  // empty caption keeps its key and leaves nothing between the equals sign and the bar.
  std::wstring text;
  ASSERT_TRUE(BuildHandOverText(L"玩家一号", L"http://g.example/play?s=1", 4294967295u, text));
  EXPECT_EQ(text, L"SendTick=4294967295|LockCaption=玩家一号|DestUrl=http://g.example/play?s=1");
  ASSERT_TRUE(BuildHandOverText(L"", L"https://g/", 0, text));
  EXPECT_EQ(text, L"SendTick=0|LockCaption=|DestUrl=https://g/");
}

// Builder and reader are run back to back. In the caption, bars and quotes become their full-width
// forms, and CR, LF and NUL become blanks, so no second DestUrl item can start before the real
// one. The address has quotes of its own, which must arrive unaltered.
TEST(HandOverText, HostileCaptionsNeverChangeTheAddress) {
  const std::wstring address = L"http://game.example/s?id=7&name=\"x\"&q='y'";
  struct {
    std::wstring caption;
    // The caption as the receiver reads it, after the builder's replacements; ordinary text and
    // outer blanks are the same as in the input.
    std::wstring carried;
  } cases[] = {
      {L"a|DestUrl=http://evil.example/", L"a\uFF5CDestUrl=http://evil.example/"},
      {L"DestUrl=http://evil.example/", L"DestUrl=http://evil.example/"},
      {L"\"open", L"\uFF02open"},
      {L"it's", L"it\uFF07s"},
      {L"a\r\nDestUrl=file:///c:/x", L"a  DestUrl=file:///c:/x"},
      {std::wstring(L"x\0|DestUrl=javascript:1", 23), L"x \uFF5CDestUrl=javascript:1"},
      {L"|||", L"\uFF5C\uFF5C\uFF5C"},
      {L"  spaced  ", L"  spaced  "},
  };
  for (const auto& c : cases) {
    std::wstring text;
    ASSERT_TRUE(BuildHandOverText(c.caption, address, 100, text)) << Show(c.caption);
    const std::vector<unsigned char> block = Utf16Block(text);
    THandOver read;
    // Sender and receiver use the same tick, 100, so the age is 0 and the verdict depends on the
    // text alone.
    ASSERT_EQ(CheckHandOver(block.data(), block.size(), 100, read), THandOverVerdict::Accept)
        << Show(text);
    EXPECT_EQ(read.DestUrl, address) << Show(c.caption);
    EXPECT_EQ(read.Caption, c.carried) << Show(c.caption);
  }
}

// The address is refused rather than altered, since replacing a character in it would open a
// different page. On refusal the output keeps its former value.
TEST(HandOverText, AddressesASeparatorWouldCutAreNotHandedOver) {
  std::wstring text = L"untouched";
  for (const std::wstring& address :
       {std::wstring(L"http://g/a|b"), std::wstring(L"http://g/a\rb"), std::wstring(L"http://g/\n"),
        std::wstring(L"http://g/a\0b", 12)}) {
    EXPECT_FALSE(BuildHandOverText(L"c", address, 1, text)) << Show(address);
    EXPECT_EQ(text, L"untouched");
  }
  // A block of at most 64 KiB with its NUL.
  const std::wstring head = L"SendTick=1|LockCaption=|DestUrl=http://g/";
  // Head and filler together are 32767 units; with the NUL that is 32768 units, or 65536 bytes.
  // One more letter makes 65538 and must fail.
  const std::wstring fits(32767 - head.size(), L'a');
  EXPECT_TRUE(BuildHandOverText(L"", L"http://g/" + fits, 1, text));
  EXPECT_EQ((text.size() + 1) * 2, 65536u);
  EXPECT_FALSE(BuildHandOverText(L"", L"http://g/" + fits + L"a", 1, text));
}

TEST(HandOverBlock, IsReadWithinCbDataOnly) {
  // Bytes beyond cbData (here "def") must never be read.
  const std::vector<unsigned char> abcdef = Utf16Block(L"abcdef", false);
  std::wstring text;
  // Six bytes are three units, so the text ends at "abc" although no NUL follows it.
  ASSERT_TRUE(ReadHandOverBlock(abcdef.data(), 6, text));
  EXPECT_EQ(text, L"abc");
  // The first NUL ends the text.
  const std::vector<unsigned char> withNul = Utf16Block(std::wstring(L"ab\0cd", 5));
  ASSERT_TRUE(ReadHandOverBlock(withNul.data(), withNul.size(), text));
  EXPECT_EQ(text, L"ab");
  // An unaligned block reads the same.
  std::vector<unsigned char> shifted{0x55};
  for (unsigned char b : abcdef) shifted.push_back(b);
  // Starting one byte into the buffer puts the units at odd addresses, so the reader cannot count
  // on the alignment of wchar_t or of 16-bit values.
  ASSERT_TRUE(ReadHandOverBlock(shifted.data() + 1, 12, text));
  EXPECT_EQ(text, L"abcdef");
  // The largest block, with no NUL at all.
  const std::vector<unsigned char> full = Utf16Block(std::wstring(32768, L'x'), false);
  // 32768 units are exactly 65536 bytes, the upper limit, so the block is accepted and all its
  // units are text. The end must come from the size, as there is no NUL to stop at.
  ASSERT_TRUE(ReadHandOverBlock(full.data(), full.size(), text));
  EXPECT_EQ(text.size(), 32768u);
}

// The cases follow the checks: the block's pointer and size, then the address, then the tick. A
// tick is accepted while its age is below 4000 ms: at 5000, tick 1001 is 3999 old and passes, 1000
// is 4000 old and fails. Tick 5001 gives an age of 4294967295 in unsigned arithmetic and so counts
// as stale. A missing tick is allowed, an empty or malformed one is not.
TEST(HandOverBlock, HostileMessagesOpenNothing) {
  auto verdict = [](const std::vector<unsigned char>& block, uint64_t size, uint32_t now = 5000) {
    THandOver h;
    // An empty vector is passed as a null pointer, so "no data" combines null with a claimed size
    // of 20.
    return CheckHandOver(block.empty() ? nullptr : block.data(), size, now, h);
  };
  auto text = [](const std::wstring& t) { return Utf16Block(t); };
  const std::vector<unsigned char> good = text(L"LockCaption=a|DestUrl=http://g/");
  const std::vector<unsigned char> big(70000, 'a');
  const uint64_t kWhole = ~0ull;  // the whole block
  struct {
    const char* what;
    std::vector<unsigned char> block;
    // The size the message claims, which may differ from the block's real length. It has 64 bits
    // because 0x100000000 would become 0 if cut to 32, and that claim must be refused before any
    // byte is read.
    uint64_t size;
    THandOverVerdict expected;
  } cases[] = {
      {"no data", {}, 20, THandOverVerdict::BadBlock},
      {"zero size", good, 0, THandOverVerdict::BadBlock},
      {"odd size", good, good.size() - 1, THandOverVerdict::BadBlock},
      {"more than 64 KiB", big, 65538, THandOverVerdict::BadBlock},
      {"4 GiB claimed", big, 0x100000000ull, THandOverVerdict::BadBlock},
      {"no DestUrl", text(L"LockCaption=a"), kWhole, THandOverVerdict::NotWebAddress},
      {"empty DestUrl", text(L"LockCaption=a|DestUrl="), kWhole, THandOverVerdict::NotWebAddress},
      {"file", text(L"DestUrl=file:///C:/Windows/win.ini"), kWhole, THandOverVerdict::NotWebAddress},
      {"javascript", text(L"DestUrl=javascript:alert(1)"), kWhole, THandOverVerdict::NotWebAddress},
      {"app", text(L"DestUrl=app://exitgame"), kWhole, THandOverVerdict::NotWebAddress},
      {"path", text(L"DestUrl=C:\\Windows\\notepad.exe"), kWhole, THandOverVerdict::NotWebAddress},
      {"share", text(L"DestUrl=\\\\host\\share\\x.exe"), kWhole, THandOverVerdict::NotWebAddress},
      {"scheme only", text(L"DestUrl=http://"), kWhole, THandOverVerdict::NotWebAddress},
      {"leading blank", text(L"DestUrl= http://g/"), kWhole, THandOverVerdict::NotWebAddress},
      {"ftp", text(L"DestUrl=ftp://g/"), kWhole, THandOverVerdict::NotWebAddress},
      {"first DestUrl wins", text(L"DestUrl=file:///x|DestUrl=http://g/"), kWhole,
       THandOverVerdict::NotWebAddress},
      {"no tick (an older sender)", good, kWhole, THandOverVerdict::Accept},
      {"HTTPS in capitals", text(L"DestUrl=HTTPS://g/"), kWhole, THandOverVerdict::Accept},
      {"tick 3999 ms old", text(L"SendTick=1001|DestUrl=http://g/"), kWhole, THandOverVerdict::Accept},
      {"tick 4000 ms old", text(L"SendTick=1000|DestUrl=http://g/"), kWhole, THandOverVerdict::Stale},
      {"tick from the future", text(L"SendTick=5001|DestUrl=http://g/"), kWhole,
       THandOverVerdict::Stale},
      {"empty tick", text(L"SendTick=|DestUrl=http://g/"), kWhole, THandOverVerdict::Stale},
      {"signed tick", text(L"SendTick=-1|DestUrl=http://g/"), kWhole, THandOverVerdict::Stale},
      {"tick above 32 bits", text(L"sendtick=4294967296|DestUrl=http://g/"), kWhole,
       THandOverVerdict::Stale},
  };
  for (auto& c : cases) {
    // Only kWhole is replaced by the real length; the other sizes go through as claimed.
    const uint64_t size = c.size == kWhole ? c.block.size() : c.size;
    EXPECT_EQ(verdict(c.block, size), c.expected) << c.what;
  }
  // Tick differences are taken modulo 2^32: sent just before the counter wrapped.
  const std::vector<unsigned char> wrapped = text(L"SendTick=4294967000|DestUrl=http://g/");
  // 200 - 4294967000 is 496 modulo 2^32, well below 4000. At 3705 the same tick is 4001 ms old.
  EXPECT_EQ(verdict(wrapped, wrapped.size(), 200), THandOverVerdict::Accept);
  EXPECT_EQ(verdict(wrapped, wrapped.size(), 3705), THandOverVerdict::Stale);
}

}  // namespace
