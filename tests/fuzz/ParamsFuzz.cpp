// Fuzz target for the launcher's text functions: whatever arrives on the command line, in
// Config.ini (up to the 2047 characters the INI reader delivers), in a hand-over message or in a
// version reply must neither crash nor read out of bounds, and the results keep their invariants.
// Built with libFuzzer + AddressSanitizer + UBSan (clang), or with FuzzMain.cpp's seeded loop.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "core/Addresses.h"
#include "core/LaunchMode.h"
#include "core/Params.h"

namespace {

// Bytes to UTF-16: most bytes pick a character that matters to the parsers, so short inputs reach
// the interesting paths; bytes >= 0xE0 take the next two bytes as a raw code unit (any value,
// surrogates and NUL included).
std::wstring Decode(const uint8_t* data, size_t size) {
  static const wchar_t kAlphabet[] = L"|=:'\"\r\n \\/?&().aAtTyYpPeE0123456789-+%@#:/app\u73A9\uFEFF";
  const size_t alphabetSize = sizeof(kAlphabet) / sizeof(kAlphabet[0]) - 1;
  std::wstring out;
  for (size_t i = 0; i < size; i++) {
    const uint8_t b = data[i];
    if (b >= 0xE0 && i + 2 < size) {
      out.push_back(static_cast<wchar_t>(data[i + 1] | (data[i + 2] << 8)));
      i += 2;
    } else if (b >= 0x80 && b < 0xE0) {
      out.push_back(kAlphabet[b % alphabetSize]);
    } else {
      out.push_back(static_cast<wchar_t>(b));
    }
  }
  return out;
}

void Check(bool ok) {
  if (!ok) abort();
}

bool IsSubstring(const std::wstring& part, const std::wstring& whole) {
  return whole.find(part) != std::wstring::npos;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Input: text, a NUL byte, key (the key part may be missing).
  size_t split = 0;
  while (split < size && data[split] != 0) split++;
  const std::wstring text = Decode(data, split);
  const std::wstring key = split < size ? Decode(data + split + 1, size - split - 1) : L"Type";

  for (const std::wstring& item : SplitParamItems(text)) {
    Check(!item.empty() && IsSubstring(item, text));
    Check(item[0] != L' ' && item[0] != L'\r' && item[0] != L'\n');
  }
  const std::wstring value = GetParamValue(text, key);
  Check(value.size() < text.size() || value.empty());
  Check(value.empty() || IsSubstring(value, text));
  GetParamValue(text, L"FromHandle");
  ParseDecimalInt(value, 0);

  for (int index = -1; index <= 3; index++) {
    const std::wstring part = GetAppCommandPart(text, index, index % 2 == 0);
    Check(part.empty() || IsSubstring(part, text));
  }
  const std::wstring app = L"app://" + text;
  GetAppCommandPart(app, 1, true);
  GetAppCommandPart(app, 2, false);

  const std::wstring added = AddUrlParam(text, key);
  Check(added == text || added.size() == text.size() + key.size() + 1);
  Check(AddUrlParam(added, key) == added);

  const std::wstring host = GetUrlHost(text, false);
  const std::wstring hostAndScheme = GetUrlHost(text, true);
  Check(host.size() <= hostAndScheme.size() && host.size() <= text.size());
  Check(host.find_first_of(L"/?&\\") == std::wstring::npos);

  // Config.ini's SrcID: GetPrivateProfileStringW delivers at most 2047 characters.
  const std::wstring srcId = CleanSourceId(text.substr(0, 2047));
  Check(srcId.find_first_of(L"\\:().") == std::wstring::npos);
  SecondAccountStartUrl(LoginPageUrl(srcId));
  StartPageUrl(srcId);

  const std::wstring params = CommandLineParams(text);
  Check(params.compare(0, 7, L"program") == 0);
  LaunchModeFromCommandLine(text);
  return 0;
}
