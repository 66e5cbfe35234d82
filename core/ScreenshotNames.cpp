#include "core/ScreenshotNames.h"

#include "core/IntText.h"


namespace {

bool ForbiddenInName(wchar_t c) {
  return c < 32 || c == L'\\' || c == L'/' || c == L':' || c == L'*' || c == L'?' || c == L'"' ||
         c == L'<' || c == L'>' || c == L'|';
}

std::wstring Upper(const std::wstring& s) {
  std::wstring out(s);
  for (wchar_t& c : out)
    if (c >= L'a' && c <= L'z') c = static_cast<wchar_t>(c - L'a' + L'A');
  return out;
}

// The part before the first dot names a device when it is one of the reserved names; Windows
// ignores trailing spaces there too ("CON .txt").
bool ReservedDeviceName(const std::wstring& name) {
  std::wstring stem = Upper(name.substr(0, name.find(L'.')));
  while (!stem.empty() && stem.back() == L' ') stem.pop_back();
  static const wchar_t* const kPlain[] = {L"CON", L"PRN", L"AUX", L"NUL", L"CONIN$", L"CONOUT$"};
  for (const wchar_t* r : kPlain)
    if (stem == r) return true;
  if (stem.size() == 4 && (stem.compare(0, 3, L"COM") == 0 || stem.compare(0, 3, L"LPT") == 0))
    return stem[3] >= L'1' && stem[3] <= L'9';
  return false;
}

void TrimTrailingDotsAndSpaces(std::wstring& s) {
  while (!s.empty() && (s.back() == L'.' || s.back() == L' ')) s.pop_back();
}

// Writes `value` as exactly `width` decimal digits (zero-padded; out-of-range values are cut
// to their last digits, negative ones count as 0) and returns the end.
wchar_t* PutDigits(wchar_t* out, int value, int width) {
  unsigned v = value < 0 ? 0u : static_cast<unsigned>(value);
  for (int i = width - 1; i >= 0; --i, v /= 10) out[i] = static_cast<wchar_t>(L'0' + v % 10);
  return out + width;
}

}  // namespace

std::wstring SafeFolderName(const std::wstring& caption) {
  std::wstring name;
  name.reserve(caption.size());
  for (wchar_t c : caption) name.push_back(ForbiddenInName(c) ? L'_' : c);
  // Leading spaces are legal but invisible in Explorer; they are dropped with the trailing ones.
  const size_t first = name.find_first_not_of(L' ');
  name.erase(0, first == std::wstring::npos ? name.size() : first);
  TrimTrailingDotsAndSpaces(name);
  if (name.size() > kMaxFolderNameLength) {
    name.resize(kMaxFolderNameLength);
    // Never end on the first half of a surrogate pair.
    if (name.back() >= 0xD800 && name.back() <= 0xDBFF) name.pop_back();
    TrimTrailingDotsAndSpaces(name);
  }
  if (ReservedDeviceName(name)) {
    name.insert(0, 1, L'_');
    if (name.size() > kMaxFolderNameLength) name.resize(kMaxFolderNameLength);
  }
  if (name.empty()) name = L"_";
  return name;
}

std::wstring ScreenshotFileName(const TCaptureTime& t, int attempt) {
  wchar_t name[32];
  wchar_t* p = PutDigits(name, t.Year, 4);
  p = PutDigits(p, t.Month, 2);
  p = PutDigits(p, t.Day, 2);
  *p++ = L'_';
  p = PutDigits(p, t.Hour, 2);
  p = PutDigits(p, t.Minute, 2);
  p = PutDigits(p, t.Second, 2);
  *p++ = L'_';
  p = PutDigits(p, t.Milliseconds, 3);
  std::wstring s(name, p);
  if (attempt > 1) s += L'_' + IntToStr(attempt);
  return s + L".png";
}
