/*
 * Turns a signature text and a public key text into fixed 64-byte arrays and builds the command
 * line that starts the setup. The signature passes through the base64 decoder and is then held to
 * its exact size, while the key is read as pairs of hex digits. No state is kept between calls.
 * Refused input shows as false, or as an empty string from the command line builder.
 */
#include "core/UpdateSignature.h"

#include "core/IntText.h"

namespace {

// The value of a base64 character, or -1.
int Base64Value(wchar_t c) {
  if (c >= L'A' && c <= L'Z') return c - L'A';
  if (c >= L'a' && c <= L'z') return c - L'a' + 26;
  if (c >= L'0' && c <= L'9') return c - L'0' + 52;
  if (c == L'+') return 62;
  if (c == L'/') return 63;
  return -1;
}

int HexValue(wchar_t c) {
  if (c >= L'0' && c <= L'9') return c - L'0';
  if (c >= L'a' && c <= L'f') return c - L'a' + 10;
  if (c >= L'A' && c <= L'F') return c - L'A' + 10;
  return -1;
}

bool HasLineBreakingCharacter(const std::wstring& text) {
  for (wchar_t c : text)
    if (c < 0x20 || c == 0x7F || c == L'"') return true;
  return false;
}

// "X:\..." or "\\server\share\...".
bool IsAbsolutePath(const std::wstring& path) {
  if (path.size() >= 3 && path[1] == L':' && path[2] == L'\\' &&
      ((path[0] >= L'A' && path[0] <= L'Z') || (path[0] >= L'a' && path[0] <= L'z')))
    return true;
  return path.size() > 2 && path[0] == L'\\' && path[1] == L'\\';
}

}  // namespace

bool DecodeBase64(const std::wstring& text, std::vector<uint8_t>& bytes) {
  // Cleared first and filled only by the final swap, so a refused text leaves `bytes` empty, not
  // half decoded. An empty text is accepted and gives no bytes.
  bytes.clear();
  if (text.size() % 4 != 0) return false;
  std::vector<uint8_t> out;
  out.reserve(text.size() / 4 * 3);
  for (size_t i = 0; i < text.size(); i += 4) {
    const bool last = i + 4 == text.size();
    int v[4];
    int padding = 0;
    for (int k = 0; k < 4; k++) {
      const wchar_t c = text[i + k];
      // An `=` anywhere else falls through to Base64Value, which gives -1, and the text is
      // refused.
      if (c == L'=' && last && k >= 2) {
        padding++;
        v[k] = 0;
        continue;
      }
      if (padding > 0) return false;  // a character after `=`
      v[k] = Base64Value(c);
      if (v[k] < 0) return false;
    }
    // Four 6-bit values make 24 bits: "TWE=" gives 19, 22, 4 and 0, so group is 0x4D6100 and the
    // bytes 4D 61 are kept.
    const unsigned group = (v[0] << 18) | (v[1] << 12) | (v[2] << 6) | v[3];
    // Bits the padding leaves over must be zero: otherwise two texts would give the same bytes.
    if (padding == 1 && (v[2] & 0x3)) return false;
    // "TQ==" passes since Q is 16, with its low four bits clear; "TR==" is refused since R is 17.
    if (padding == 2 && (v[1] & 0xF)) return false;
    out.push_back(static_cast<uint8_t>(group >> 16));
    if (padding < 2) out.push_back(static_cast<uint8_t>(group >> 8));
    if (padding < 1) out.push_back(static_cast<uint8_t>(group));
  }
  bytes.swap(out);
  return true;
}

bool ParseUpdateSignature(const std::wstring& text, TP256Bytes& signature) {
  // 64 bytes are 88 characters with one `=`; checking the length first keeps a huge text cheap.
  if (text.size() != 88) return false;
  std::vector<uint8_t> bytes;
  // 88 characters decode to 66, 65 or 64 bytes with none, one or two `=`, so the size still has to
  // be compared.
  if (!DecodeBase64(text, bytes) || bytes.size() != signature.size()) return false;
  for (size_t i = 0; i < signature.size(); i++) signature[i] = bytes[i];
  return true;
}

bool ParseUpdatePublicKey(const std::wstring& hex, TP256Bytes& key) {
  if (hex.size() != key.size() * 2) return false;
  for (size_t i = 0; i < key.size(); i++) {
    const int high = HexValue(hex[2 * i]), low = HexValue(hex[2 * i + 1]);
    if (high < 0 || low < 0) return false;
    // Written pair by pair, so after a false return `key` may hold some new bytes; use it only
    // after true.
    key[i] = static_cast<uint8_t>(high << 4 | low);
  }
  return true;
}

std::wstring UpdateSetupCommandLine(const std::wstring& setupPath, unsigned long pid,
                                    const std::wstring& installFolder) {
  if (setupPath.empty() || HasLineBreakingCharacter(setupPath) ||
      HasLineBreakingCharacter(installFolder) || !IsAbsolutePath(installFolder))
    return std::wstring();
  return L"\"" + setupPath + L"\" /S /UPDATE /WAITPID=" + IntToStr(static_cast<long long>(pid)) +
         L" /D=" + installFolder;
}
