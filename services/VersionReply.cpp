#include "services/VersionReply.h"

#include <cmath>
#include <limits>
#include <locale>
#include <sstream>

#include "core/Addresses.h"
#include "core/Params.h"

const wchar_t kVersionErrorText[] = L"获取版本信息出错，请稍后重试！";

namespace {

bool IsDigit(wchar_t c) { return c >= L'0' && c <= L'9'; }

// Skips digits from `i`; returns how many there were.
size_t SkipDigits(const std::wstring& s, size_t& i) {
  const size_t start = i;
  while (i < s.size() && IsDigit(s[i])) i++;
  return i - start;
}

}  // namespace

bool ParseVersionNumber(const std::wstring& text, float& value) {
  size_t begin = text.find_first_not_of(L" \t");
  if (begin == std::wstring::npos) return false;
  const size_t end = text.find_last_not_of(L" \t") + 1;
  const std::wstring s = text.substr(begin, end - begin);
  // Check the whole grammar first, so the conversion below never sees anything else.
  size_t i = 0;
  if (s[i] == L'+' || s[i] == L'-') i++;
  size_t digits = SkipDigits(s, i);
  if (i < s.size() && s[i] == L'.') {
    i++;
    digits += SkipDigits(s, i);
  }
  if (digits == 0) return false;
  if (i < s.size() && (s[i] == L'e' || s[i] == L'E')) {
    i++;
    if (i < s.size() && (s[i] == L'+' || s[i] == L'-')) i++;
    if (SkipDigits(s, i) == 0) return false;
  }
  if (i != s.size()) return false;
  // The classic locale reads `.` whatever the process's C locale is.
  std::string narrow(s.begin(), s.end());  // ASCII only, checked above
  std::istringstream in(narrow);
  in.imbue(std::locale::classic());
  double parsed = 0;
  in >> parsed;
  if (in.fail() || !std::isfinite(parsed) ||
      std::fabs(parsed) > static_cast<double>(std::numeric_limits<float>::max()))
    return false;
  value = static_cast<float>(parsed);
  return true;
}

bool IsWebAddress(const std::wstring& address) {
  const std::wstring head = AsciiLower(address.substr(0, 8));
  if (head.compare(0, 7, L"http://") == 0) return address.size() > 7;
  if (head == L"https://") return address.size() > 8;
  return false;
}

TVersionReply ReadVersionReply(const std::wstring& reply, double ownVersion) {
  TVersionReply result;
  if (!ParseVersionNumber(GetParamValue(reply, L"version"), result.Version)) return result;
  const std::wstring url = GetParamValue(reply, L"url");
  if (IsWebAddress(url)) result.UpdaterUrl = url;
  const bool newer = result.Version > static_cast<float>(ownVersion);
  result.Verdict =
      newer && !result.UpdaterUrl.empty() ? TVersionVerdict::Newer : TVersionVerdict::UpToDate;
  return result;
}

std::wstring NewerVersionQuestion(float version) {
  return L"检测到新版本V" + FormatVersion00(version) + L"，确定要立即启动更新吗？";
}

std::wstring UpToDateNotice(double ownVersion) {
  return L"当前为最新版本：V" + FormatVersion00(ownVersion) + L"，无需更新！";
}
