// Build-time check of a setup's channel id: `channel_check ID` (ID in UTF-8) exits 0 when the id
// can be a channel, else prints why and exits 1. Built for the build machine, before the setup.
#include <cstdio>
#include <string>

#include "core/ChannelId.h"

namespace {

// Strict UTF-8 to UTF-16/32 code units; false on a malformed sequence.
bool DecodeUtf8(const std::string& in, std::wstring& out) {
  for (size_t i = 0; i < in.size();) {
    const unsigned char b = static_cast<unsigned char>(in[i]);
    int extra = b < 0x80 ? 0 : (b & 0xe0) == 0xc0 ? 1 : (b & 0xf0) == 0xe0 ? 2 : (b & 0xf8) == 0xf0 ? 3 : -1;
    if (extra < 0 || i + extra >= in.size()) return false;
    unsigned long cp = extra == 0 ? b : b & (0x3f >> extra);
    for (int k = 1; k <= extra; ++k) {
      const unsigned char c = static_cast<unsigned char>(in[i + k]);
      if ((c & 0xc0) != 0x80) return false;
      cp = (cp << 6) | (c & 0x3f);
    }
    static const unsigned long kMin[] = {0, 0x80, 0x800, 0x10000};
    if (cp < kMin[extra] || cp > 0x10ffff || (cp >= 0xd800 && cp <= 0xdfff)) return false;
    if (sizeof(wchar_t) == 2 && cp > 0xffff) {
      cp -= 0x10000;
      out += static_cast<wchar_t>(0xd800 + (cp >> 10));
      out += static_cast<wchar_t>(0xdc00 + (cp & 0x3ff));
    } else {
      out += static_cast<wchar_t>(cp);
    }
    i += extra + 1;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: channel_check ID\n");
    return 2;
  }
  std::wstring id;
  if (!DecodeUtf8(argv[1], id)) {
    std::printf("the channel id is not UTF-8 text\n");
    return 1;
  }
  const std::string problem = ChannelIdProblem(id);
  if (!problem.empty()) {
    std::printf("%s\n", problem.c_str());
    return 1;
  }
  return 0;
}
