// Decoding HTTP bodies: the charset a Content-Type declares, strict and lenient UTF-8, UTF-16,
// Latin-1 and the fallbacks. Legacy code pages come from the C library's iconv here, as they come
// from the system's tables on Windows.
#include <gtest/gtest.h>
#include <iconv.h>

#include "core/HttpBodyText.h"

#include <string>

namespace {

// Code units given as numbers allow surrogates and U+FFFD to be spelled out one by one in the
// expected texts.
std::wstring Units(std::initializer_list<unsigned> units) {
  std::wstring out;
  for (unsigned u : units) out.push_back(static_cast<wchar_t>(u));
  return out;
}

// Legacy code pages through iconv, to UTF-16LE code units; empty when iconv lacks the page or the
// bytes are not valid in it.
std::wstring IconvDecode(unsigned codePage, const std::string& bytes) {
  // Page numbers are mapped to iconv's names. One that is not listed yields an empty text, the
  // same answer as a failed conversion.
  const char* name = codePage == 936 ? "GBK" : codePage == 54936 ? "GB18030"
                   : codePage == 950 ? "BIG5" : codePage == 1252 ? "CP1252" : nullptr;
  if (!name) return std::wstring();
  iconv_t cd = iconv_open("UTF-16LE", name);
  // iconv_open reports failure as -1 cast to its handle type, not as null.
  if (cd == reinterpret_cast<iconv_t>(-1)) return std::wstring();
  // The input is copied because iconv takes a pointer to non-const characters. Four output bytes
  // for each input byte are ample: an ASCII byte needs two in UTF-16.
  std::string in = bytes, out(bytes.size() * 4 + 4, '\0');
  char* inPtr = &in[0];
  char* outPtr = &out[0];
  size_t inLeft = in.size(), outLeft = out.size();
  // iconv moves the pointers and counts the remaining bytes down. It returns -1 for invalid or
  // cut-off input, and the partial output is then dropped. Closing before that check releases the
  // descriptor on both paths.
  const size_t done = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
  iconv_close(cd);
  if (done == static_cast<size_t>(-1)) return std::wstring();
  std::wstring text;
  // The buffer's size less outLeft is what was written; the rest is filler. Low byte first, 2D 4E
  // becomes U+4E2D.
  for (size_t i = 0; i + 1 < out.size() - outLeft; i += 2)
    text.push_back(static_cast<wchar_t>(static_cast<unsigned char>(out[i]) |
                                        static_cast<unsigned char>(out[i + 1]) << 8));
  return text;
}

// A system without GB18030 (older Windows): only GBK converts.
std::wstring GbkOnly(unsigned codePage, const std::string& bytes) {
  // An empty answer for page 54936 makes the decoder try page 936 next, which is how the GB18030
  // case still gets its text.
  return codePage == 936 ? IconvDecode(codePage, bytes) : std::wstring();
}

const std::string kGbk = "\xD6\xD0\xCE\xC4";           // 中文 in GBK
const std::string kUtf8 = "\xE4\xB8\xAD\xE6\x96\x87";  // 中文 in UTF-8

struct BodyCase {
  const char* name;
  std::string body;
  const wchar_t* contentType;
  std::wstring expected;
  // The converter handed to the decoder for legacy pages; nullptr means there is none.
  TCodePageDecoder legacy;
};

// A declared UTF-8 body is decoded leniently, so one bad byte costs one U+FFFD and not the whole
// text. A legacy charset without a converter ends as Latin-1, each byte becoming the character of
// the same number: D6 gives U+00D6.
TEST(DecodeHttpBody, UsesTheDeclaredCharsetAndFallsBackSensibly) {
  const BodyCase cases[] = {
      {"utf-8", kUtf8, L"text/plain; charset=utf-8", L"中文", IconvDecode},
      {"utf-8 with BOM", "\xEF\xBB\xBF" + kUtf8, L"text/plain; charset=UTF-8", L"中文", IconvDecode},
      {"declared utf-8, bad byte", "a\xFF" "b", L"text/plain; charset=utf-8", L"a\uFFFDb", IconvDecode},
      {"gbk", kGbk, L"text/html; charset=GBK", L"中文", IconvDecode},
      {"gb2312 quoted", kGbk, L"text/html; charset=\"gb2312\"", L"中文", IconvDecode},
      {"gb18030", kGbk, L"text/html;charset=gb18030", L"中文", IconvDecode},
      {"gb18030 without the code page", kGbk, L"text/html;charset=gb18030", L"中文", GbkOnly},
      {"latin-1", "caf\xE9", L"text/plain; charset=ISO-8859-1", L"caf\u00E9", nullptr},
      {"utf-16le", std::string("\x2D\x4E\x87\x65", 4), L"text/plain; charset=utf-16le", L"中文", nullptr},
      {"utf-16be with BOM", std::string("\xFE\xFF\x4E\x2D\x65\x87", 6), L"text/plain; charset=utf-16be", L"中文", nullptr},
      {"utf-16, odd byte dropped", std::string("A\0B", 3), L"text/plain; charset=utf-16", L"A", nullptr},
      // Undeclared or unknown: UTF-8 when the bytes are UTF-8, else Latin-1.
      {"undeclared utf-8", kUtf8, L"text/plain", L"中文", IconvDecode},
      {"no content type", kUtf8, L"", L"中文", IconvDecode},
      {"undeclared latin-1", "caf\xE9", L"text/plain", L"caf\u00E9", IconvDecode},
      {"unknown charset", kUtf8, L"text/plain; charset=x-unknown", L"中文", IconvDecode},
      {"gbk without a converter", kGbk, L"text/html; charset=gbk", L"\u00D6\u00D0\u00CE\u00C4", nullptr},
      {"empty body", "", L"text/plain; charset=gbk", L"", IconvDecode},
      {"version reply", "|version=1.1|url=x|", L"text/html", L"|version=1.1|url=x|", IconvDecode},
  };
  for (const BodyCase& c : cases)
    EXPECT_EQ(DecodeHttpBody(c.body, c.contentType, c.legacy), c.expected) << c.name;
}

// The value comes back in lower case, without its surrounding quotes and cut at the next
// semicolon. A charset that is not known has code page 0.
TEST(HttpCharsetOf, FindsTheParameterInAnyCaseAndQuoting) {
  EXPECT_EQ(HttpCharsetOf(L"text/html; CHARSET=GBK"), L"gbk");
  EXPECT_EQ(HttpCharsetOf(L"text/html;charset='utf-8'; q=1"), L"utf-8");
  EXPECT_EQ(HttpCharsetOf(L"text/html; charset=\""), L"\"");  // a lone quote is kept, not read past
  EXPECT_EQ(HttpCharsetOf(L"text/html"), L"");
  EXPECT_EQ(CodePageOfCharset(L"gbk"), 936u);
  EXPECT_EQ(CodePageOfCharset(L"x-unknown"), 0u);
}

struct Utf8Case {
  const char* name;
  std::string bytes;
  bool valid;
  std::wstring lenient;  // also the strict result when valid
};

// The number of U+FFFD depends on how far a sequence could still be valid. E4 B8 is a proper
// beginning, so the two bytes share one replacement. A0 may not follow ED, so ED A0 80 breaks at
// once and gives three.
TEST(DecodeUtf8, StrictRefusesEveryIllFormedSequenceAndLenientReplacesIt) {
  const Utf8Case cases[] = {
      {"ascii", "abc", true, L"abc"},
      {"two, three, four bytes", "\xC3\xA9\xE4\xB8\xAD\xF0\x9F\x98\x80", true,
       Units({0xE9, 0x4E2D, 0xD83D, 0xDE00})},
      {"largest code point", "\xF4\x8F\xBF\xBF", true, Units({0xDBFF, 0xDFFF})},
      {"overlong slash", "\xC0\xAF", false, Units({0xFFFD, 0xFFFD})},
      {"overlong three bytes", "\xE0\x80\xAF", false, Units({0xFFFD, 0xFFFD, 0xFFFD})},
      {"surrogate", "\xED\xA0\x80", false, Units({0xFFFD, 0xFFFD, 0xFFFD})},
      {"above U+10FFFF", "\xF4\x90\x80\x80", false, Units({0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD})},
      {"cut at the end", "a\xE4\xB8", false, Units({'a', 0xFFFD})},
      {"cut before ascii", "\xE4\xB8z", false, Units({0xFFFD, 'z'})},
      {"lone continuation", "\x80", false, Units({0xFFFD})},
      {"F5 and above", "\xF5\x80", false, Units({0xFFFD, 0xFFFD})},
  };
  for (const Utf8Case& c : cases) {
    // The old content must be gone after a refusal: strict decoding clears its output, unlike
    // DecodeAccountCaption, which leaves it untouched.
    std::wstring strict = L"stale";
    EXPECT_EQ(DecodeUtf8Strict(c.bytes, strict), c.valid) << c.name;
    EXPECT_EQ(strict, c.valid ? c.lenient : L"") << c.name;
    EXPECT_EQ(DecodeUtf8Lenient(c.bytes), c.lenient) << c.name;
  }
}

}  // namespace
