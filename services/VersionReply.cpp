#include "services/VersionReply.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/Addresses.h"
#include "core/Params.h"

const wchar_t kVersionErrorText[] = L"获取版本信息出错，请稍后重试！";

namespace {

bool IsDigit(wchar_t c) { return c >= L'0' && c <= L'9'; }

// 10^n by squaring: exact up to 10^22 (every power on the way is), within an ulp or two beyond.
// (std::pow brought the C library's general power function, 2 KB, for this one use.)
double PowerOfTen(int n) {
  double result = 1, base = 10;
  for (; n > 0; n >>= 1, base *= base)
    if (n & 1) result *= base;
  return result;
}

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
  // The digits are turned into a number here: the C library's conversions follow the process's
  // locale, whose decimal separator may be a comma. The grammar was checked above.
  unsigned long long mantissa = 0;
  int exponent = 0;
  bool negative = false, fraction = false;
  size_t j = 0;
  if (s[j] == L'+' || s[j] == L'-') negative = s[j++] == L'-';
  for (; j < s.size() && s[j] != L'e' && s[j] != L'E'; j++) {
    if (s[j] == L'.') {
      fraction = true;
      continue;
    }
    if (mantissa < 100000000000000000ULL) {  // 17 significant digits are plenty for a float
      mantissa = mantissa * 10 + static_cast<unsigned>(s[j] - L'0');
      if (fraction) exponent--;
    } else if (!fraction) {
      exponent++;
    }
  }
  if (j < s.size()) {  // the exponent
    j++;
    bool negativeExponent = false;
    if (s[j] == L'+' || s[j] == L'-') negativeExponent = s[j++] == L'-';
    int e = 0;
    for (; j < s.size(); j++)
      if (e < 100000) e = e * 10 + (s[j] - L'0');
    exponent += negativeExponent ? -e : e;
  }
  double parsed = static_cast<double>(mantissa);
  // Powers of ten up to 10^22 are exact, so short versions ("1.10") come out correctly rounded.
  if (mantissa != 0 && exponent > 0) parsed *= PowerOfTen(std::min(exponent, 400));
  if (mantissa != 0 && exponent < 0) parsed /= PowerOfTen(std::min(-exponent, 400));
  if (negative) parsed = -parsed;
  if (!std::isfinite(parsed) ||
      std::fabs(parsed) > static_cast<double>(std::numeric_limits<float>::max()))
    return false;
  value = static_cast<float>(parsed);
  return true;
}

TVersionReply ReadVersionReply(const std::wstring& reply, double ownVersion) {
  TVersionReply result;
  if (!ParseVersionNumber(GetParamValue(reply, L"version"), result.Version)) return result;
  const std::wstring url = GetParamValue(reply, L"url");
  // Never a local program, share or other scheme; never characters that could break out of
  // the argument the address is handed to the browser in.
  if (IsHttpAddress(url) && HasOnlyUrlCharacters(url)) result.UpdaterUrl = url;
  result.Signature = GetParamValue(reply, L"sig");
  const bool newer = result.Version > static_cast<float>(ownVersion);
  if (!newer || url.empty())
    result.Verdict = TVersionVerdict::UpToDate;
  else  // a newer version whose updater cannot be offered is no "up to date"
    result.Verdict =
        result.UpdaterUrl.empty() ? TVersionVerdict::RefusedUpdater : TVersionVerdict::Newer;
  return result;
}

std::wstring NewerVersionQuestion(float version) {
  return L"检测到新版本V" + FormatVersion00(version) + L"，确定要立即启动更新吗？";
}

std::wstring UpToDateNotice(double ownVersion) {
  return L"当前为最新版本：V" + FormatVersion00(ownVersion) + L"，无需更新！";
}
