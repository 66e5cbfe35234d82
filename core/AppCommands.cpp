/*
 * Classifies an address by its scheme and command word, and separately extracts and decodes the
 * caption carried in that word. Captions pass through bytes: the text is encoded to UTF-8, escapes
 * are resolved on those bytes, and the result is decoded once at the end. The functions keep no
 * state between calls.
 */
#include "core/AppCommands.h"

#include <cstdint>

#include "core/HttpBodyText.h"
#include "core/Params.h"

namespace {

const char32_t kReplacement = 0xFFFD;

// Expects a code point already checked by EncodeUtf8, since surrogates and values above 0x10FFFF
// are not rejected here. For example, U+73A9 takes the three-byte branch and becomes E7 8E A9.
void AppendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out.push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

// Returns -1 for a non-digit, which callers must test before combining digits.
int HexValue(wchar_t c) {
  if (c >= L'0' && c <= L'9') return c - L'0';
  if (c >= L'a' && c <= L'f') return c - L'a' + 10;
  if (c >= L'A' && c <= L'F') return c - L'A' + 10;
  return -1;
}

bool IsExactly(const std::wstring& word, const wchar_t* a, const wchar_t* b) {
  return word == a || word == b;
}

}  // namespace

std::string EncodeUtf8(const std::wstring& text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); i++) {
    char32_t cp = static_cast<char32_t>(text[i]);
    if (sizeof(wchar_t) == 2) cp &= 0xFFFF;
    if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < text.size()) {
      const char32_t low = static_cast<char32_t>(text[i + 1]) & 0xFFFF;
      if (low >= 0xDC00 && low <= 0xDFFF) {
        // Each half carries ten bits: D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600.
        cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
        i++;
      }
    }
    // Runs after pairing, so a surrogate still present here has no partner.
    if ((cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF) cp = kReplacement;
    AppendUtf8(out, cp);
  }
  return out;
}

bool IsAppAddress(const std::wstring& address) {
  return AsciiLower(address.substr(0, 6)) == L"app://";
}

TAppCommand AppCommandOf(const std::wstring& address) {
  if (!IsAppAddress(address)) return TAppCommand::None;
  const std::wstring word = GetAppCommandPart(address, 1, false);
  if (IsExactly(word, L"minimize", L"minimize/")) return TAppCommand::Minimize;
  if (IsExactly(word, L"exitgame", L"exitgame/")) return TAppCommand::ExitGame;
  // A substring search is needed because item 1 also holds the caption, as in "loadgame:name".
  if (AsciiLower(word).find(L"loadgame") != std::wstring::npos) return TAppCommand::LoadGame;
  return TAppCommand::Unknown;
}

std::wstring AccountCaptionPart(const std::wstring& address) {
  const std::wstring word = GetAppCommandPart(address, 1, false);
  const size_t colon = word.find(L':');
  // Only the first colon separates, so "loadgame:a:b" yields "a:b".
  return colon == std::wstring::npos ? std::wstring() : word.substr(colon + 1);
}

bool DecodeAccountCaption(const std::wstring& encoded, std::wstring& caption) {
  // The page is expected to send ASCII; other characters are taken as the page wrote them.
  const std::string raw = EncodeUtf8(encoded);
  std::string bytes;
  bytes.reserve(raw.size());
  for (size_t i = 0; i < raw.size(); i++) {
    const char c = raw[i];
    if (c == '+') {
      bytes.push_back(' ');
    } else if (c != '%') {
      bytes.push_back(c);
    } else if (i + 1 < raw.size() && raw[i + 1] == '%') {
      bytes.push_back('%');
      // Skips the second percent sign so it cannot open an escape: "%%41" becomes "%41", not "%A".
      i++;
    } else {
      // A missing digit counts as -1, so a truncated escape fails the same test as a bad one.
      const int hi = i + 1 < raw.size() ? HexValue(static_cast<unsigned char>(raw[i + 1])) : -1;
      const int lo = i + 2 < raw.size() ? HexValue(static_cast<unsigned char>(raw[i + 2])) : -1;
      if (hi < 0 || lo < 0) return false;
      bytes.push_back(static_cast<char>(hi * 16 + lo));
      i += 2;
    }
  }
  // Decoding waits until all bytes are collected because one character may span several escapes.
  // It is also the only write to caption, which keeps it untouched on failure.
  caption = DecodeUtf8Lenient(bytes);
  return true;
}
