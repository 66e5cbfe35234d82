/*
 * Turns reply bytes into UTF-16 units, with the declared charset choosing the decoder.
 * DecodeHttpBody takes the name from HttpCharsetOf, handles UTF-16 by name and looks up the rest
 * with CodePageOfCharset; an empty result from a code page found there goes on to the strict UTF-8
 * attempt and then Latin-1. Both UTF-8 decoders walk the body with ReadUtf8, whose length tells
 * them how far to advance. No state is kept between calls.
 */
#include "core/HttpBodyText.h"

#include "core/Params.h"

namespace {

void AppendCodePoint(std::wstring& out, unsigned long cp) {
  // Example: U+1F600 leaves 0xF600, whose upper ten bits (0x3D) give 0xD83D and lower ten (0x200)
  // give 0xDE00.
  if (cp >= 0x10000) {
    cp -= 0x10000;
    out.push_back(static_cast<wchar_t>(0xD800 + (cp >> 10)));
    out.push_back(static_cast<wchar_t>(0xDC00 + (cp & 0x3FF)));
  } else {
    out.push_back(static_cast<wchar_t>(cp));
  }
}

// One UTF-8 sequence at bytes[i]: its code point and length, or false with `length` set to the
// ill-formed part to skip (the lead byte and the continuation bytes that were still valid).
bool ReadUtf8(const std::string& bytes, size_t i, unsigned long& cp, size_t& length) {
  const unsigned char b0 = static_cast<unsigned char>(bytes[i]);
  // At least 1 even on failure, so the lenient decoding loop still moves on.
  length = 1;
  if (b0 < 0x80) {
    cp = b0;
    return true;
  }
  size_t need;
  unsigned char lo = 0x80, hi = 0xBF;  // the allowed range of the second byte
  // 0xC0 and 0xC1 are left out because they could only start overlong forms.
  if (b0 >= 0xC2 && b0 <= 0xDF) {
    need = 2;
    cp = b0 & 0x1F;
  } else if (b0 >= 0xE0 && b0 <= 0xEF) {
    need = 3;
    cp = b0 & 0x0F;
    if (b0 == 0xE0) lo = 0xA0;  // no overlong forms
    if (b0 == 0xED) hi = 0x9F;  // no surrogates
  } else if (b0 >= 0xF0 && b0 <= 0xF4) {
    need = 4;
    cp = b0 & 0x07;
    if (b0 == 0xF0) lo = 0x90;  // no overlong forms
    if (b0 == 0xF4) hi = 0x8F;  // nothing above U+10FFFF
  } else {
    return false;
  }
  for (size_t k = 1; k < need; k++) {
    if (i + k >= bytes.size()) return false;
    const unsigned char b = static_cast<unsigned char>(bytes[i + k]);
    const unsigned char low = k == 1 ? lo : 0x80, high = k == 1 ? hi : 0xBF;
    if (b < low || b > high) return false;
    cp = (cp << 6) | (b & 0x3F);
    // Grows only after a byte is accepted, so the offending byte is read again as a lead: E2 82 41
    // fails with length 2, and the lenient decoder yields U+FFFD, then A.
    length = k + 1;
  }
  length = need;
  return true;
}

void DropByteOrderMark(std::wstring& text) {
  if (!text.empty() && text[0] == 0xFEFF) text.erase(0, 1);
}

}  // namespace

std::wstring HttpCharsetOf(const std::wstring& contentType) {
  const std::wstring lower = AsciiLower(contentType);
  const size_t at = lower.find(L"charset=");
  if (at == std::wstring::npos) return std::wstring();
  std::wstring value = lower.substr(at + 8);
  const size_t end = value.find_first_of(L";, \t");
  if (end != std::wstring::npos) value.resize(end);
  // The length test keeps size() - 2 from wrapping on a lone quote.
  if (value.size() >= 2 && (value.front() == L'"' || value.front() == L'\'')) {
    value = value.substr(1, value.size() - 2);
  }
  return value;
}

unsigned CodePageOfCharset(const std::wstring& charset) {
  struct Entry {
    const wchar_t* name;
    unsigned codePage;
  };
  static const Entry kTable[] = {
      {L"utf-8", kCodePageUtf8},   {L"utf8", kCodePageUtf8},        {L"gbk", kCodePageGbk},
      {L"gb2312", kCodePageGbk},   {L"x-gbk", kCodePageGbk},        {L"cp936", kCodePageGbk},
      {L"gb18030", kCodePageGb18030}, {L"big5", 950},               {L"shift_jis", 932},
      {L"euc-kr", 949},            {L"euc-jp", 20932},              {L"iso-8859-1", kCodePageLatin1},
      {L"latin1", kCodePageLatin1}, {L"us-ascii", 20127},           {L"windows-1250", 1250},
      {L"windows-1251", 1251},     {L"windows-1252", 1252},         {L"koi8-r", 20866},
      {L"iso-8859-2", 28592},      {L"iso-8859-15", 28605},
  };
  // Names are compared exactly, so the caller must pass them lower-cased, as HttpCharsetOf returns
  // them.
  for (const Entry& e : kTable)
    if (charset == e.name) return e.codePage;
  return 0;
}

bool DecodeUtf8Strict(const std::string& bytes, std::wstring& out) {
  out.clear();
  out.reserve(bytes.size());
  unsigned long cp = 0;
  size_t length = 0;
  for (size_t i = 0; i < bytes.size(); i += length) {
    if (!ReadUtf8(bytes, i, cp, length)) {
      out.clear();
      return false;
    }
    AppendCodePoint(out, cp);
  }
  return true;
}

std::wstring DecodeUtf8Lenient(const std::string& bytes) {
  std::wstring out;
  out.reserve(bytes.size());
  unsigned long cp = 0;
  size_t length = 0;
  for (size_t i = 0; i < bytes.size(); i += length)
    AppendCodePoint(out, ReadUtf8(bytes, i, cp, length) ? cp : 0xFFFD);
  return out;
}

std::wstring DecodeLatin1(const std::string& bytes) {
  std::wstring out;
  out.reserve(bytes.size());
  // The unsigned loop variable matters: a signed char holding 0xE9 would widen to 0xFFE9 instead
  // of 0x00E9.
  for (unsigned char c : bytes) out.push_back(static_cast<wchar_t>(c));
  return out;
}

std::wstring DecodeUtf16(const std::string& bytes, bool bigEndian) {
  std::wstring out;
  out.reserve(bytes.size() / 2);
  for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
    const unsigned a = static_cast<unsigned char>(bytes[i]);
    const unsigned b = static_cast<unsigned char>(bytes[i + 1]);
    out.push_back(static_cast<wchar_t>(bigEndian ? (a << 8 | b) : (b << 8 | a)));
  }
  // Only a mark read in the right order is 0xFEFF; with the bytes swapped it reads 0xFFFE and
  // stays in the text.
  DropByteOrderMark(out);
  return out;
}

std::wstring DecodeHttpBody(const std::string& body, const std::wstring& contentType,
                            TCodePageDecoder legacy) {
  const std::wstring charset = HttpCharsetOf(contentType);
  // The UTF-16 names are absent from the code page table, so without these two tests such a body
  // would take the undeclared fallback.
  if (charset == L"utf-16" || charset == L"utf-16le") return DecodeUtf16(body, false);
  if (charset == L"utf-16be") return DecodeUtf16(body, true);
  if (body.empty()) return std::wstring();
  if (const unsigned codePage = CodePageOfCharset(charset)) {
    if (codePage == kCodePageLatin1) return DecodeLatin1(body);
    std::wstring text;
    if (codePage == kCodePageUtf8) {
      text = DecodeUtf8Lenient(body);
      DropByteOrderMark(text);
    } else if (legacy) {
      text = legacy(codePage, body);
      // GB18030 is a superset of GBK: systems without its code page still read GBK text.
      if (text.empty() && codePage == kCodePageGb18030) text = legacy(kCodePageGbk, body);
    }
    // An empty text can also mean the body was only a byte-order mark; the strict pass below then
    // gives empty text again.
    if (!text.empty()) return text;
  }
  // Undeclared, unknown or not convertible: strict UTF-8 when the bytes are UTF-8, else Latin-1.
  std::wstring text;
  // Latin-1 cannot fail, since each byte maps to one character.
  if (!DecodeUtf8Strict(body, text)) return DecodeLatin1(body);
  DropByteOrderMark(text);
  return text;
}
