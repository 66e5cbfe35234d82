#include "core/Params.h"

namespace {

bool IsItemSeparator(wchar_t c) { return c == L'|' || c == L'\r' || c == L'\n'; }
bool IsItemLeadingBlank(wchar_t c) { return c == L' ' || c == L'\r' || c == L'\n'; }

}  // namespace

// Each round skips blanks, scans to a separator outside quotes, and stores what lies between. In
// "|A=1|B='x|y'|" the first round stops at once and stores nothing, then come "A=1" and "B='x|y'".
std::vector<std::wstring> SplitParamItems(const std::wstring& text) {
  std::vector<std::wstring> items;
  const size_t n = text.size();
  size_t i = 0;
  while (i < n) {
    while (i < n && IsItemLeadingBlank(text[i])) i++;
    const size_t start = i;
    wchar_t quote = 0;  // the open quote character, 0 outside a quoted stretch
    for (; i < n; i++) {
      const wchar_t c = text[i];
      // Inside quotes only the same character closes the stretch, so the other quote kind and
      // separators are plain text. A quote opens a stretch anywhere in an item, even in the middle
      // of a word.
      if (quote) {
        if (c == quote) quote = 0;
      } else if (IsItemSeparator(c)) {
        break;
      } else if (c == L'\'' || c == L'"') {
        quote = c;
      }
    }
    if (i > start) items.push_back(text.substr(start, i - start));
    if (i < n) i++;  // past the separator
  }
  return items;
}

std::wstring AsciiLower(const std::wstring& text) {
  std::wstring out(text);
  for (wchar_t& c : out)
    if (c >= L'A' && c <= L'Z') c = static_cast<wchar_t>(c - L'A' + L'a');
  return out;
}

std::wstring GetParamValue(const std::wstring& text, const std::wstring& key) {
  const std::wstring wanted = AsciiLower(key);
  for (const std::wstring& item : SplitParamItems(text)) {
    // The key part is compared untrimmed: "Type =x" does not match "Type". An item without `=` can
    // never match, not even with an empty value.
    const size_t eq = item.find(L'=');
    if (eq == std::wstring::npos) continue;
    if (AsciiLower(item.substr(0, eq)) == wanted) return item.substr(eq + 1);
  }
  return std::wstring();
}

std::wstring GetAppCommandPart(const std::wstring& address, int index, bool afterColon) {
  static const wchar_t kScheme[] = L"app://";
  // Must equal the length of kScheme, since it both cuts the prefix to compare and marks where the
  // items begin.
  const size_t schemeLen = 6;
  if (address.size() < schemeLen || AsciiLower(address.substr(0, schemeLen)) != kScheme)
    return std::wstring();
  const std::vector<std::wstring> items = SplitParamItems(address.substr(schemeLen));
  if (index < 1 || static_cast<size_t>(index) > items.size()) return std::wstring();
  std::wstring part = items[static_cast<size_t>(index) - 1];
  if (afterColon) {
    const size_t colon = part.find(L':');
    if (colon != std::wstring::npos) part = part.substr(colon + 1);
  }
  return part;
}

std::wstring AddUrlParam(const std::wstring& address, const std::wstring& parameter) {
  // Lower-casing serves the search only; the address comes back with its own letter case.
  if (AsciiLower(address).find(AsciiLower(parameter)) != std::wstring::npos) return address;
  const wchar_t joint = address.find(L'?') == std::wstring::npos ? L'?' : L'&';
  return address + joint + parameter;
}

std::wstring GetUrlHost(const std::wstring& address, bool withScheme) {
  std::wstring text(address);
  for (wchar_t& c : text)
    if (c == L'\\') c = L'/';
  std::wstring scheme;
  std::wstring rest = text;
  const size_t slashes = text.find(L"//");
  // "http://" has its "//" at index 5, "https://" at 6: only that early is it a scheme's end.
  if (slashes != std::wstring::npos && slashes <= 6) {
    scheme = text.substr(0, slashes + 2);
    rest = text.substr(slashes + 2);
  }
  for (wchar_t stop : {L'/', L'?', L'&'}) {
    const size_t at = rest.find(stop);
    if (at != std::wstring::npos) rest.resize(at);
  }
  return withScheme ? scheme + rest : rest;
}

std::wstring CleanSourceId(const std::wstring& text) {
  std::wstring id(text);
  // Finds the last of either character, so "C:\dir\abc(1).exe" becomes "abc(1).exe" here and "abc"
  // after the cuts below.
  const size_t sep = id.find_last_of(L"\\:");
  if (sep != std::wstring::npos) id = id.substr(sep + 1);
  for (wchar_t stop : {L'(', L')', L'.'}) {
    const size_t at = id.find(stop);
    if (at != std::wstring::npos) id.resize(at);
  }
  return id;
}

bool IsHttpAddress(const std::wstring& address) {
  // Eight characters cover the longer scheme. A shorter address gives a shorter head, which then
  // compares unequal instead of reading past its end.
  const std::wstring head = AsciiLower(address.substr(0, 8));
  size_t hostStart;
  if (head.compare(0, 7, L"http://") == 0)
    hostStart = 7;
  else if (head.compare(0, 8, L"https://") == 0)
    hostStart = 8;
  else
    return false;
  // A host must follow: not another slash or backslash (which would make it a path or a share).
  return hostStart < address.size() && address[hostStart] != L'/' && address[hostStart] != L'\\' &&
         address[hostStart] != L'?' && address[hostStart] != L'#';
}

namespace {

bool IsHexDigit(wchar_t c) {
  return (c >= L'0' && c <= L'9') || (c >= L'a' && c <= L'f') || (c >= L'A' && c <= L'F');
}

// An ASCII character RFC 3986 lets a URL hold as it is (`%` is judged with what follows it).
bool IsUrlAscii(wchar_t c) {
  if ((c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z') || (c >= L'0' && c <= L'9'))
    return true;
  for (const wchar_t* p = L"-._~:/?#[]@!$&'()*+,;="; *p; ++p)
    if (c == *p) return true;
  return false;
}

// A code point beyond ASCII that RFC 3987 lets an address hold: not a C1 control, not a
// non-character, not one of the bidirectional formatting marks it forbids.
bool IsUrlBeyondAscii(uint32_t cp) {
  if (cp < 0xA0) return false;
  if (cp == 0x200E || cp == 0x200F || (cp >= 0x202A && cp <= 0x202E)) return false;
  if (cp >= 0xFDD0 && cp <= 0xFDEF) return false;
  if (cp >= 0xFFF0 && cp <= 0xFFFF) return false;  // specials and the two non-characters
  if ((cp & 0xFFFE) == 0xFFFE) return false;       // the non-characters of every plane
  return cp <= 0x10FFFF;
}

}  // namespace

bool HasOnlyUrlCharacters(const std::wstring& address) {
  const size_t n = address.size();
  for (size_t i = 0; i < n; ++i) {
    const wchar_t c = address[i];
    if (c < 0x80) {
      if (c == L'%') {
        // Both digits must exist: "%4" at the end of the text is refused, "%41" passes and is
        // skipped as one unit.
        if (i + 2 >= n || !IsHexDigit(address[i + 1]) || !IsHexDigit(address[i + 2])) return false;
        i += 2;
      } else if (!IsUrlAscii(c)) {
        return false;
      }
      continue;
    }
    uint32_t cp = static_cast<uint32_t>(c);  // wchar_t is 32 bits wide natively
    if (cp >= 0xD800 && cp <= 0xDBFF) {
      // Zero stands in for a missing second half and fails the range test below.
      const uint32_t low = i + 1 < n ? static_cast<uint32_t>(address[i + 1]) : 0;
      if (low < 0xDC00 || low > 0xDFFF) return false;  // a high surrogate alone
      // Joins the pair into one code point, so the plane checks see the real character: D83D DE00
      // becomes 0x1F400 + 0x200 = 0x1F600.
      cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
      ++i;
    } else if (cp >= 0xDC00 && cp <= 0xDFFF) {
      return false;  // a low surrogate alone
    }
    if (!IsUrlBeyondAscii(cp)) return false;
  }
  return true;
}

int32_t ParseDecimalInt(const std::wstring& text, int32_t fallback) {
  size_t i = 0;
  bool negative = false;
  if (i < text.size() && (text[i] == L'+' || text[i] == L'-')) {
    negative = text[i] == L'-';
    i++;
  }
  // Catches an empty text and a sign with no digits after it.
  if (i == text.size()) return fallback;
  int64_t value = 0;
  for (; i < text.size(); i++) {
    const wchar_t c = text[i];
    if (c < L'0' || c > L'9') return fallback;
    value = value * 10 + (c - L'0');
    // Checked after every digit, so the 64-bit value cannot overflow however long the text. The
    // limit is one above INT32_MAX because "-2147483648" is valid; the same digits without a minus
    // are refused after the loop.
    if (value > INT64_C(2147483648)) return fallback;
  }
  if (negative) value = -value;
  if (value > INT32_MAX || value < INT32_MIN) return fallback;
  return static_cast<int32_t>(value);
}
