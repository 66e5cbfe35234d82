// Fuzz target for the launcher's text functions and what it reads from the network: whatever
// arrives on the command line, in Config.ini (up to the 2047 characters the INI reader delivers),
// in a hand-over message, in a version reply (an HTTP body in any charset, its update signature)
// or as a site icon (its header) must neither crash nor read out of bounds, and the results keep
// their invariants.
// ParseDecimalInt is compared with a reference on ASCII text.
// Built with libFuzzer + AddressSanitizer + UBSan (clang), or with FuzzMain.cpp's seeded loop.
// Seeds: tests/fuzz/corpus (text, a NUL byte, then the key / body bytes).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "browser/IconRequestQueue.h"
#include "core/Addresses.h"
#include "core/HttpBodyText.h"
#include "core/ImageHeader.h"
#include "core/AppCommands.h"
#include "core/HandOver.h"
#include "core/LaunchMode.h"
#include "core/Params.h"
#include "core/UpdateSignature.h"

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

std::wstring EncodeBase64(const std::vector<uint8_t>& bytes) {
  static const char kDigits[] =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::wstring out;
  for (size_t i = 0; i < bytes.size(); i += 3) {
    const unsigned n = bytes.size() - i;
    const unsigned group =
        bytes[i] << 16 | (n > 1 ? bytes[i + 1] << 8 : 0) | (n > 2 ? bytes[i + 2] : 0);
    out += static_cast<wchar_t>(kDigits[group >> 18 & 63]);
    out += static_cast<wchar_t>(kDigits[group >> 12 & 63]);
    out += n > 1 ? static_cast<wchar_t>(kDigits[group >> 6 & 63]) : L'=';
    out += n > 2 ? static_cast<wchar_t>(kDigits[group & 63]) : L'=';
  }
  return out;
}

bool IsSubstring(const std::wstring& part, const std::wstring& whole) {
  return whole.find(part) != std::wstring::npos;
}

// ParseDecimalInt's reference: an optional sign, then only digits, within the 32-bit range.
int32_t ReferenceDecimal(const std::string& text, int32_t fallback) {
  size_t i = 0;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  if (i == text.size()) return fallback;
  for (size_t k = i; k < text.size(); k++)
    if (text[k] < '0' || text[k] > '9') return fallback;
  while (i + 1 < text.size() && text[i] == '0') i++;  // leading zeros change nothing
  if (text.size() - i > 10) return fallback;
  const long long value = std::stoll(text.substr(i)) * (negative ? -1 : 1);
  if (value < INT32_MIN || value > INT32_MAX) return fallback;
  return static_cast<int32_t>(value);
}

// ASCII text for the comparison: bytes of 0x80 and above pick digits and signs, so that long
// numbers near the 32-bit limits are common.
std::string AsciiDecimalText(const uint8_t* data, size_t size) {
  static const char kDigits[] = "0123456789012345678901234567890123456789+-+- 2147483648";
  std::string out;
  for (size_t i = 0; i < size && out.size() < 40; i++)
    out.push_back(data[i] >= 0x80 ? kDigits[data[i] % (sizeof(kDigits) - 1)] : static_cast<char>(data[i]));
  return out;
}

// A stand-in for the system's legacy code pages: deterministic, and empty for some inputs so that
// the fallbacks run too.
std::wstring FakeCodePage(unsigned codePage, const std::string& bytes) {
  if (codePage == kCodePageGb18030 || bytes.size() % 3 == 0) return std::wstring();
  return DecodeLatin1(bytes);
}

void CheckBodyDecoding(const std::string& bytes, const std::wstring& contentType) {
  std::wstring strict;
  const bool valid = DecodeUtf8Strict(bytes, strict);
  const std::wstring lenient = DecodeUtf8Lenient(bytes);
  Check(lenient.size() <= bytes.size());
  Check(valid ? strict == lenient : strict.empty());
  for (wchar_t c : lenient) Check(static_cast<unsigned long>(c) <= 0xFFFF);  // UTF-16 units
  const std::wstring text = DecodeHttpBody(bytes, contentType, FakeCodePage);
  Check(text.size() <= bytes.size());
  DecodeHttpBody(bytes, contentType, nullptr);
  CodePageOfCharset(HttpCharsetOf(contentType));
}

// A text as a WM_COPYDATA block carries it: little-endian UTF-16 with its NUL.
std::string Utf16Block(const std::wstring& text) {
  std::string out;
  for (wchar_t c : text) {
    out.push_back(static_cast<char>(static_cast<uint32_t>(c) & 0xFF));
    out.push_back(static_cast<char>((static_cast<uint32_t>(c) >> 8) & 0xFF));
  }
  out.append(2, '\0');
  return out;
}

// The login page's app command and the hand-over built from it: decoding never fails other than
// by its result, and any caption with any http address comes back with the address exact.
void CheckAppCommandAndHandOver(const std::wstring& text, const std::wstring& key,
                                const uint8_t* data, size_t size) {
  const std::wstring app = L"app://loadgame:" + text;
  AppCommandOf(app);
  AppCommandOf(L"app://" + text);
  std::wstring caption;
  if (!DecodeAccountCaption(GetAppCommandPart(app, 1, true), caption)) caption = text;
  DecodeAccountCaption(text, caption);

  const uint32_t tick = static_cast<uint32_t>(text.size() * 2654435761u);
  const std::wstring address = L"http://" + key;
  std::wstring built;
  if (BuildHandOverText(caption, address, tick, built)) {
    const std::string block = Utf16Block(built);
    THandOver read;
    Check(CheckHandOver(block.data(), block.size(), tick + 3999, read) ==
          (IsHttpAddress(address) ? THandOverVerdict::Accept : THandOverVerdict::NotWebAddress));
    Check(read.DestUrl == address);
    Check(read.Caption == HandOverCaption(caption));
    Check(read.SendTickValid && read.SendTick == tick);
    Check(CheckHandOver(block.data(), block.size(), tick + 4000, read) != THandOverVerdict::Accept);
  } else {
    // Refused only for an address a separator would cut, or a text over 64 KiB.
    Check(address.find_first_of(std::wstring(L"|\r\n\0", 4)) != std::wstring::npos ||
          (caption.size() + address.size()) * 2 > 65000);
  }
  // The raw input as a block of any size: read within its bytes only.
  THandOver any;
  CheckHandOver(size ? data : nullptr, size, tick, any);
  std::wstring blockText;
  if (ReadHandOverBlock(data, size, blockText)) Check(blockText.size() * 2 <= size);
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

  // The update's signature and key: a text decodes in one way only, and a signature is exactly
  // the texts of 64 bytes.
  for (const std::wstring* candidate : {&text, &key, &value}) {
    std::vector<uint8_t> bytes;
    const bool decoded = DecodeBase64(*candidate, bytes);
    if (decoded) Check(EncodeBase64(bytes) == *candidate);
    TP256Bytes signature{};
    Check(ParseUpdateSignature(*candidate, signature) == (decoded && bytes.size() == 64));
    TP256Bytes publicKey{};
    if (ParseUpdatePublicKey(*candidate, publicKey)) Check(candidate->size() == 128);
  }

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

  // An address that passes holds nothing that could end a quoted argument or start another.
  if (HasOnlyUrlCharacters(value)) {
    Check(value.find_first_of(std::wstring(L"\" \t\r\n\\<>^`{|}\0", 14)) == std::wstring::npos);
    for (wchar_t c : value) Check(c >= 0x20 && c != 0x7F && (c < 0x80 || c >= 0xA0));
  }

  // Icon requests: only http/https addresses are ever queued.
  const std::wstring icon = TIconRequestQueue::IconAddressOf(text);
  Check(icon.empty() || IsHttpAddress(icon));

  // What comes from the network: the bytes after the NUL as a body in the charset the text
  // declares, and the whole input as a picture's header.
  const std::string body = split < size ? std::string(reinterpret_cast<const char*>(data) + split + 1,
                                                      size - split - 1)
                                        : std::string(reinterpret_cast<const char*>(data), size);
  CheckBodyDecoding(body, text);
  TImageExtent extent;
  if (!ReadImageExtent(data, size, extent)) Check(extent.Width == 0 && extent.Height == 0);

  const std::string decimal = AsciiDecimalText(data, split);
  std::wstring wideDecimal(decimal.begin(), decimal.end());
  for (int32_t fallback : {0, -7, INT32_MIN})
    Check(ParseDecimalInt(wideDecimal, fallback) == ReferenceDecimal(decimal, fallback));

  CheckAppCommandAndHandOver(text, key, data, size);
  return 0;
}
