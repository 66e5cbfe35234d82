#include "core/ChannelId.h"

#include "core/Params.h"

namespace {

bool AllowedChar(wchar_t c) {
  return (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z') || (c >= L'0' && c <= L'9') ||
         c == L'-' || c == L'_' || c == L'~';
}

// The id in ASCII for a message, others as \uXXXX.
std::string Shown(const std::wstring& text) {
  static const char kHex[] = "0123456789abcdef";
  std::string out;
  for (wchar_t c : text) {
    if (c >= 0x20 && c < 0x7f) {
      out += static_cast<char>(c);
    } else {
      const unsigned v = static_cast<unsigned>(c) & 0xffffu;
      out += "\\u";
      for (int shift = 12; shift >= 0; shift -= 4) out += kHex[(v >> shift) & 0xf];
    }
  }
  return out;
}

}  // namespace

std::string ChannelIdProblem(const std::wstring& id) {
  if (id.empty()) return "the channel id is empty";
  if (id.size() > kMaxChannelIdLength)
    return "the channel id is longer than " + std::to_string(kMaxChannelIdLength) +
           " characters, the most the launcher reads";
  const std::wstring cleaned = CleanSourceId(id);
  if (cleaned != id)
    return "the launcher would read the channel id \"" + Shown(id) + "\" as \"" + Shown(cleaned) +
           "\" (it cuts at \\, :, (, ) and .)";
  for (wchar_t c : id)
    if (!AllowedChar(c))
      return "the channel id \"" + Shown(id) + "\" holds \"" + Shown(std::wstring(1, c)) +
             "\": only ASCII letters, digits, -, _ and ~ go into the portal's address unchanged";
  return std::string();
}
