#include "core/AppCommands.h"

#include <cstdint>

#include "core/Params.h"

namespace {

const char32_t kReplacement = 0xFFFD;

void AppendCodePoint(std::wstring& out, char32_t cp) {
  if (sizeof(wchar_t) == 2 && cp >= 0x10000) {
    cp -= 0x10000;
    out.push_back(static_cast<wchar_t>(0xD800 + (cp >> 10)));
    out.push_back(static_cast<wchar_t>(0xDC00 + (cp & 0x3FF)));
  } else {
    out.push_back(static_cast<wchar_t>(cp));
  }
}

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
        cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
        i++;
      }
    }
    if ((cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF) cp = kReplacement;
    AppendUtf8(out, cp);
  }
  return out;
}

std::wstring DecodeUtf8(const std::string& bytes) {
  std::wstring out;
  out.reserve(bytes.size());
  const size_t n = bytes.size();
  size_t i = 0;
  while (i < n) {
    const uint8_t b = static_cast<uint8_t>(bytes[i]);
    if (b < 0x80) {
      out.push_back(static_cast<wchar_t>(b));
      i++;
      continue;
    }
    // Length and the allowed range of the second byte (which rules out overlong forms,
    // surrogates and values above U+10FFFF at the earliest byte).
    int length = 0;
    uint8_t low = 0x80, high = 0xBF;
    char32_t cp = 0;
    if (b >= 0xC2 && b <= 0xDF) {
      length = 2;
      cp = b & 0x1F;
    } else if (b >= 0xE0 && b <= 0xEF) {
      length = 3;
      cp = b & 0x0F;
      if (b == 0xE0) low = 0xA0;
      if (b == 0xED) high = 0x9F;
    } else if (b >= 0xF0 && b <= 0xF4) {
      length = 4;
      cp = b & 0x07;
      if (b == 0xF0) low = 0x90;
      if (b == 0xF4) high = 0x8F;
    } else {
      AppendCodePoint(out, kReplacement);
      i++;
      continue;
    }
    // Take the continuation bytes; the first one that does not fit ends the sequence there.
    size_t j = i + 1;
    bool complete = true;
    for (int k = 1; k < length; k++, j++) {
      const uint8_t c = j < n ? static_cast<uint8_t>(bytes[j]) : 0;
      const uint8_t lo = k == 1 ? low : 0x80, hi = k == 1 ? high : 0xBF;
      if (j >= n || c < lo || c > hi) {
        complete = false;
        break;
      }
      cp = (cp << 6) | (c & 0x3F);
    }
    AppendCodePoint(out, complete ? cp : kReplacement);
    i = j;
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
  if (AsciiLower(word).find(L"loadgame") != std::wstring::npos) return TAppCommand::LoadGame;
  return TAppCommand::Unknown;
}

std::wstring AccountCaptionPart(const std::wstring& address) {
  const std::wstring word = GetAppCommandPart(address, 1, false);
  const size_t colon = word.find(L':');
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
      i++;
    } else {
      const int hi = i + 1 < raw.size() ? HexValue(static_cast<unsigned char>(raw[i + 1])) : -1;
      const int lo = i + 2 < raw.size() ? HexValue(static_cast<unsigned char>(raw[i + 2])) : -1;
      if (hi < 0 || lo < 0) return false;
      bytes.push_back(static_cast<char>(hi * 16 + lo));
      i += 2;
    }
  }
  caption = DecodeUtf8(bytes);
  return true;
}
