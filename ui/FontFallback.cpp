#include "ui/FontFallback.h"

#include <algorithm>

namespace {

// Face names compare without regard to ASCII letter case, as GDI compares them.
std::wstring FoldCase(std::wstring s) {
  for (wchar_t& c : s)
    if (c >= L'A' && c <= L'Z') c = static_cast<wchar_t>(c - L'A' + L'a');
  return s;
}

}  // namespace

std::wstring FirstUsableFace(const std::wstring& face, const TFontFallbackSources& sources,
                             const std::function<bool(const std::wstring&)>& usable) {
  std::vector<std::wstring> tried;  // folded
  auto offer = [&](const std::wstring& name) {
    if (name.empty() || name[0] == L'@') return false;
    const std::wstring folded = FoldCase(name);
    if (std::find(tried.begin(), tried.end(), folded) != tried.end()) return false;
    tried.push_back(folded);
    return usable && usable(name);
  };
  auto offerAll = [&](const std::function<std::vector<std::wstring>()>& list, std::wstring& won) {
    if (!list) return false;
    for (const std::wstring& name : list())
      if (offer(name)) {
        won = name;
        return true;
      }
    return false;
  };
  if (offer(face)) return face;
  if (sources.GdiFace) {
    const std::wstring mapped = sources.GdiFace(face);
    if (offer(mapped)) return mapped;
  }
  if (sources.IconTitleFace) {
    const std::wstring iconTitle = sources.IconTitleFace();
    if (offer(iconTitle)) return iconTitle;
  }
  if (sources.GenericSansSerifFace) {
    const std::wstring generic = sources.GenericSansSerifFace();
    if (offer(generic)) return generic;
  }
  std::wstring won;
  if (offerAll(sources.ChineseTrueTypeFaces, won) || offerAll(sources.TrueTypeFaces, won))
    return won;
  return L"";
}
