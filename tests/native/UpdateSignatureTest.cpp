// The signed update's texts: strict base64, the reply's signature of exactly 64 bytes, the build's
// key of exactly 128 hex digits, the setup's command line, and the signature read from a reply.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/UpdateSignature.h"
#include "services/VersionReply.h"

namespace {

std::vector<uint8_t> Bytes(const std::string& s) {
  return std::vector<uint8_t>(s.begin(), s.end());
}

// 64 bytes 0..63 in base64 (88 characters, one `=`).
const wchar_t kSig0To63[] =
    L"AAECAwQFBgcICQoLDA0ODxAREhMUFRYXGBkaGxwdHh8gISIjJCUmJygpKissLS4vMDEyMzQ1Njc4OTo7PD0+Pw==";

TEST(DecodeBase64, ReadsOnlyTheStrictStandardForm) {
  const struct {
    std::wstring text;
    bool ok;
    std::string bytes;
  } cases[] = {
      {L"", true, ""},
      {L"TWFu", true, "Man"},
      {L"TWE=", true, "Ma"},
      {L"TQ==", true, "M"},
      {L"+/+/", true, "\xfb\xff\xbf"},
      {L"TWFuTWE=", true, "ManMa"},
      // Not a multiple of four, padding left out or in the middle, too much padding.
      {L"TWE", false, ""},
      {L"TQ", false, ""},
      {L"TQ=", false, ""},
      {L"TQ==TWFu", false, ""},
      {L"T===", false, ""},
      {L"====", false, ""},
      {L"TW=u", false, ""},
      // Unused bits set: "TR==" would also read as "M".
      {L"TR==", false, ""},
      {L"TWF=", false, ""},
      // Other alphabets, spaces, line breaks, other characters.
      {L"TW-_", false, ""},
      {L"TW u", false, ""},
      {L"TWFu\n", false, ""},
      {L"TWF\u00e9", false, ""},
      {std::wstring(L"TW\0u", 4), false, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.text.begin(), c.text.end()));
    std::vector<uint8_t> bytes = {1, 2, 3};
    EXPECT_EQ(DecodeBase64(c.text, bytes), c.ok);
    EXPECT_EQ(bytes, Bytes(c.bytes));  // emptied on refusal
  }
}

TEST(ParseUpdateSignature, TakesExactlySixtyFourBytes) {
  TP256Bytes signature{};
  ASSERT_TRUE(ParseUpdateSignature(kSig0To63, signature));
  for (size_t i = 0; i < signature.size(); i++) EXPECT_EQ(signature[i], i);

  const std::wstring good = kSig0To63;
  const std::wstring refused[] = {
      L"",
      good.substr(0, 84),                        // 63 bytes
      good.substr(0, 84) + L"P0A=",              // 65 bytes, 88 characters as well
      good.substr(0, 84) + L"P0BB",              // 66 bytes, 88 characters as well
      good.substr(0, 86),                        // padding cut off
      good.substr(0, 86) + L"=A",                // a character after the padding
      good + L"AAAA",                            // 67 bytes
      good.substr(0, 87) + L"A",                 // a character where the padding belongs
      L" " + good.substr(1),                     // a space
      good.substr(0, 40) + L"-" + good.substr(41),  // the URL-safe alphabet
      std::wstring(100000, L'A'),                // huge
  };
  for (const std::wstring& text : refused) {
    SCOPED_TRACE(std::string(text.begin(), text.begin() + std::min<size_t>(text.size(), 100)));
    TP256Bytes out{};
    out[0] = 0xAB;
    EXPECT_FALSE(ParseUpdateSignature(text, out));
  }
}

TEST(ParseUpdatePublicKey, TakesExactly128HexDigits) {
  std::wstring hex;
  for (int i = 0; i < 64; i++) {
    static const wchar_t digits[] = L"0123456789abcdef";
    hex += digits[i >> 4];
    hex += digits[i & 15];
  }
  TP256Bytes key{};
  ASSERT_TRUE(ParseUpdatePublicKey(hex, key));
  for (size_t i = 0; i < key.size(); i++) EXPECT_EQ(key[i], i);
  std::wstring upper = hex;
  for (wchar_t& c : upper)
    if (c >= L'a' && c <= L'f') c = static_cast<wchar_t>(c - 32);
  TP256Bytes keyUpper{};
  ASSERT_TRUE(ParseUpdatePublicKey(upper, keyUpper));
  EXPECT_EQ(key, keyUpper);

  const std::wstring refused[] = {
      L"", hex.substr(0, 126), hex + L"00", hex.substr(0, 127) + L"g", L" " + hex.substr(1),
      hex.substr(0, 64) + L"0x" + hex.substr(66),
  };
  for (const std::wstring& text : refused) {
    SCOPED_TRACE(std::string(text.begin(), text.end()));
    TP256Bytes out{};
    EXPECT_FALSE(ParseUpdatePublicKey(text, out));
  }
}

TEST(UpdateSetupCommandLine, FollowsTheSetupsUpdateContract) {
  const struct {
    std::wstring setup;
    unsigned long pid;
    std::wstring folder;
    std::wstring line;  // empty: refused
  } cases[] = {
      {L"C:\\Temp\\OrvaneUpdate-1\\OrvaneSetup.exe", 4242, L"C:\\Games\\Orvane",
       L"\"C:\\Temp\\OrvaneUpdate-1\\OrvaneSetup.exe\" /S /UPDATE /WAITPID=4242 "
       L"/D=C:\\Games\\Orvane"},
      // A folder with spaces and Chinese stays unquoted: /D= takes the rest of the line.
      {L"C:\\a b\\s.exe", 1, L"C:\\Program Files\\奥文 登陆器",
       L"\"C:\\a b\\s.exe\" /S /UPDATE /WAITPID=1 /D=C:\\Program Files\\奥文 登陆器"},
      {L"C:\\s.exe", 4294967295ul, L"\\\\server\\share\\Orvane",
       L"\"C:\\s.exe\" /S /UPDATE /WAITPID=4294967295 /D=\\\\server\\share\\Orvane"},
      // Anything that would change how the line reads.
      {L"C:\\a\"b.exe", 1, L"C:\\Games", L""},
      {L"C:\\s.exe", 1, L"C:\\Games\" /X", L""},
      {L"C:\\s.exe", 1, L"C:\\Games\n/X", L""},
      {L"C:\\s.exe", 1, L"Games", L""},
      {L"C:\\s.exe", 1, L"", L""},
      {L"", 1, L"C:\\Games", L""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.pid << " " << c.line.size());
    EXPECT_EQ(UpdateSetupCommandLine(c.setup, c.pid, c.folder), c.line);
  }
}

TEST(VersionReply, CarriesTheSignatureAsItCame) {
  const std::wstring url = L"http://127.0.0.1:18080/client/update/OrvaneSetup.exe";
  const struct {
    std::wstring reply;
    std::wstring sig;
  } cases[] = {
      {L"|version=1.2|url=" + url + L"|sig=" + kSig0To63 + L"|", kSig0To63},
      {L"SIG=" + std::wstring(kSig0To63) + L"|version=1.2|url=" + url, kSig0To63},
      {L"|version=1.2|url=" + url + L"|sig=abc|sig=" + kSig0To63, L"abc"},  // the first wins
      {L"|version=1.2|url=" + url + L"|", L""},
      {L"|version=1.2|url=" + url + L"|sig=|", L""},
  };
  for (const auto& c : cases) {
    const TVersionReply read = ReadVersionReply(c.reply, 1.1);
    EXPECT_EQ(read.Verdict, TVersionVerdict::Newer);
    EXPECT_EQ(read.UpdaterUrl, url);
    EXPECT_EQ(read.Signature, c.sig);
  }
}

}  // namespace
