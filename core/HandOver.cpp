#include "core/HandOver.h"

#include <cstring>

#include "core/IntText.h"
#include "core/Params.h"

namespace {

// An unsigned decimal number of at most 32 bits, digits only.
bool ParseTick(const std::wstring& text, uint32_t& value) {
  if (text.empty() || text.size() > 10) return false;
  uint64_t v = 0;
  for (wchar_t c : text) {
    if (c < L'0' || c > L'9') return false;
    v = v * 10 + static_cast<uint64_t>(c - L'0');
  }
  if (v > 0xFFFFFFFFull) return false;
  value = static_cast<uint32_t>(v);
  return true;
}

}  // namespace

std::wstring HandOverCaption(const std::wstring& caption) {
  std::wstring out = caption;
  for (wchar_t& c : out) {
    if (c == L'|') c = 0xFF5C;
    else if (c == L'"') c = 0xFF02;
    else if (c == L'\'') c = 0xFF07;
    else if (static_cast<uint32_t>(c) < 0x20) c = L' ';
  }
  return out;
}

bool BuildHandOverText(const std::wstring& caption, const std::wstring& address,
                       uint32_t sendTick, std::wstring& text) {
  if (address.find_first_of(std::wstring(L"|\r\n\0", 4)) != std::wstring::npos) return false;
  std::wstring built = L"SendTick=" + IntToStr(sendTick) + L"|LockCaption=" +
                       HandOverCaption(caption) + L"|DestUrl=" + address;
  // The message carries UTF-16 code units; where wchar_t is wider, count what Windows would send.
  uint64_t units = 0;
  for (wchar_t c : built) units += static_cast<uint64_t>(c) >= 0x10000 ? 2 : 1;
  if ((units + 1) * 2 > kHandOverMaxBytes) return false;
  text = std::move(built);
  return true;
}

THandOver ParseHandOverText(const std::wstring& text) {
  THandOver h;
  h.Caption = GetParamValue(text, L"LockCaption");
  h.DestUrl = GetParamValue(text, L"DestUrl");
  // GetParamValue cannot tell an absent key from an empty value; an empty tick counts as present
  // and malformed.
  for (const std::wstring& item : SplitParamItems(text)) {
    const size_t eq = item.find(L'=');
    if (eq != std::wstring::npos && AsciiLower(item.substr(0, eq)) == L"sendtick") {
      h.HasSendTick = true;
      break;
    }
  }
  if (h.HasSendTick) h.SendTickValid = ParseTick(GetParamValue(text, L"SendTick"), h.SendTick);
  return h;
}

bool ReadHandOverBlock(const void* data, uint64_t cbData, std::wstring& text) {
  if (!data || cbData == 0 || cbData % 2 != 0 || cbData > kHandOverMaxBytes) return false;
  const unsigned char* bytes = static_cast<const unsigned char*>(data);
  const size_t units = static_cast<size_t>(cbData / 2);
  std::wstring out;
  out.reserve(units);
  for (size_t i = 0; i < units; i++) {
    // Byte by byte: the block need not be aligned, and the text is little-endian UTF-16.
    const uint16_t unit = static_cast<uint16_t>(bytes[2 * i] | (bytes[2 * i + 1] << 8));
    if (unit == 0) break;
    out.push_back(static_cast<wchar_t>(unit));
  }
  text = std::move(out);
  return true;
}

THandOverVerdict CheckHandOver(const void* data, uint64_t cbData, uint32_t now, THandOver& out) {
  std::wstring text;
  if (!ReadHandOverBlock(data, cbData, text)) return THandOverVerdict::BadBlock;
  out = ParseHandOverText(text);
  if (!IsHttpAddress(out.DestUrl)) return THandOverVerdict::NotWebAddress;
  if (out.HasSendTick &&
      (!out.SendTickValid || static_cast<uint32_t>(now - out.SendTick) >= kHandOverFreshMs))
    return THandOverVerdict::Stale;
  return THandOverVerdict::Accept;
}
