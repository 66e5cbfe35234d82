/*
 * Runs candidate names through one closure, offer, which filters, deduplicates and tests each name
 * and says whether the search can stop. The closure also records the runner-up in firstOpened, so
 * the sequence of calls decides both the preferred result and the fallback.
 */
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
                             const std::function<TFaceFit(const std::wstring&)>& fit) {
  std::vector<std::wstring> tried;  // folded
  std::wstring firstOpened;         // the first that opens but cannot draw Chinese
  // True when `name` draws Chinese; remembers the first name that only opens.
  auto offer = [&](const std::wstring& name) {
    // The empty test must come before name[0]. Without a fit callback every offer fails, so the
    // result is empty.
    if (name.empty() || name[0] == L'@' || !fit) return false;
    const std::wstring folded = FoldCase(name);
    // A repeat was already rejected, since a success ends the search: after "Arial" fails, "arial"
    // costs no second fit call.
    if (std::find(tried.begin(), tried.end(), folded) != tried.end()) return false;
    tried.push_back(folded);
    const TFaceFit f = fit(name);
    if (f == TFaceFit::OpensWithoutChinese && firstOpened.empty()) firstOpened = name;
    return f == TFaceFit::DrawsChinese;
  };
  auto single = [](const std::function<std::wstring()>& source) {
    return source ? source() : std::wstring();
  };
  if (offer(face)) return face;
  const std::wstring mapped = sources.GdiFace ? sources.GdiFace(face) : std::wstring();
  if (offer(mapped)) return mapped;
  const std::wstring iconTitle = single(sources.IconTitleFace);
  if (offer(iconTitle)) return iconTitle;
  const std::wstring generic = single(sources.GenericSansSerifFace);
  if (offer(generic)) return generic;
  if (sources.ChineseTrueTypeFaces)
    for (const std::wstring& name : sources.ChineseTrueTypeFaces())
      if (offer(name)) return name;
  if (!firstOpened.empty()) return firstOpened;
  if (sources.TrueTypeFaces)
    for (const std::wstring& name : sources.TrueTypeFaces()) {
      if (offer(name)) return name;
      // firstOpened was empty on entering this loop, so a value here is the name just offered.
      if (!firstOpened.empty()) return firstOpened;
    }
  return L"";
}
