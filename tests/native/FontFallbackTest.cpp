// The order in which a named face falls back to one that can draw: which source wins, what is
// skipped, and that later (costly) sources are not asked once a name is accepted.
#include <gtest/gtest.h>

#include "ui/FontFallback.h"

#include <set>
#include <string>
#include <vector>

namespace {

// A system as the tests describe it: what each source says and which names GDI+ would open.
struct TFakeFonts {
  std::wstring gdiMapsTo;    // for any name
  std::wstring iconTitle;
  std::wstring generic;
  std::vector<std::wstring> chinese;
  std::vector<std::wstring> any;
  std::set<std::wstring> opens;

  std::vector<std::wstring> asked;    // every name offered, in order
  std::vector<std::string> sources;   // every source asked, in order

  TFontFallbackSources Sources() {
    TFontFallbackSources s;
    s.GdiFace = [this](const std::wstring&) { sources.push_back("gdi"); return gdiMapsTo; };
    s.IconTitleFace = [this] { sources.push_back("icon"); return iconTitle; };
    s.GenericSansSerifFace = [this] { sources.push_back("generic"); return generic; };
    s.ChineseTrueTypeFaces = [this] { sources.push_back("chinese"); return chinese; };
    s.TrueTypeFaces = [this] { sources.push_back("any"); return any; };
    return s;
  }
  std::wstring Resolve(const std::wstring& face) {
    return FirstUsableFace(face, Sources(), [this](const std::wstring& name) {
      asked.push_back(name);
      return opens.count(name) > 0;
    });
  }
};

TFakeFonts PlainWine() {
  // A prefix made by wineboot alone: the icon-title face is a substitute name GDI+ cannot open.
  TFakeFonts f;
  f.gdiMapsTo = L"Tahoma";
  f.iconTitle = L"MS Shell Dlg";
  f.generic = L"";
  f.chinese = {L"@WenQuanYi Micro Hei", L"WenQuanYi Micro Hei"};
  f.any = {L"Tahoma", L"WenQuanYi Micro Hei", L"Wingdings"};
  f.opens = {L"Tahoma", L"WenQuanYi Micro Hei", L"@WenQuanYi Micro Hei", L"Wingdings"};
  return f;
}

struct TCase {
  const char* what;
  std::set<std::wstring> opens;  // replaces PlainWine's when not empty
  bool opensNothing;
  std::wstring generic;
  std::wstring face;
  std::wstring expected;
  std::vector<std::string> sourcesAsked;
};

TEST(FontFallback, TheFirstSourceWithANameGdiPlusOpensWins) {
  const TCase cases[] = {
      {"the face itself", {L"Segoe UI", L"Tahoma"}, false, L"", L"Segoe UI", L"Segoe UI", {}},
      {"a substitute goes to the face GDI draws", {}, false, L"", L"MS Shell Dlg", L"Tahoma",
       {"gdi"}},
      {"the icon-title face when GDI's face will not open", {L"MS Shell Dlg"}, false, L"",
       L"Nope", L"MS Shell Dlg", {"gdi", "icon"}},
      {"GDI+'s generic family", {L"Liberation Sans"}, false, L"Liberation Sans", L"MS Shell Dlg",
       L"Liberation Sans", {"gdi", "icon", "generic"}},
      {"a Chinese TrueType family, never its vertical variant",
       {L"WenQuanYi Micro Hei", L"@WenQuanYi Micro Hei"}, false, L"", L"MS Shell Dlg",
       L"WenQuanYi Micro Hei", {"gdi", "icon", "generic", "chinese"}},
      {"any TrueType family", {L"Wingdings"}, false, L"", L"MS Shell Dlg", L"Wingdings",
       {"gdi", "icon", "generic", "chinese", "any"}},
      {"nothing at all", {}, true, L"", L"MS Shell Dlg", L"",
       {"gdi", "icon", "generic", "chinese", "any"}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.what);
    TFakeFonts f = PlainWine();
    if (!c.opens.empty()) f.opens = c.opens;
    if (c.opensNothing) f.opens.clear();
    f.generic = c.generic;
    EXPECT_EQ(f.Resolve(c.face), c.expected);
    EXPECT_EQ(f.sources, c.sourcesAsked);
  }
}

TEST(FontFallback, EachNameIsOfferedOnceAndEmptyOrVerticalNamesNever) {
  TFakeFonts f = PlainWine();
  f.opens.clear();
  f.gdiMapsTo = L"ms shell dlg";  // the same name in another letter case
  f.generic = L"Tahoma";
  EXPECT_EQ(f.Resolve(L"MS Shell Dlg"), L"");
  // MS Shell Dlg once (its mapping and the icon-title face are the same name), Tahoma once
  // (generic and the TrueType list), WenQuanYi once (Chinese and the TrueType list).
  EXPECT_EQ(f.asked, (std::vector<std::wstring>{L"MS Shell Dlg", L"Tahoma", L"WenQuanYi Micro Hei",
                                                L"Wingdings"}));
}

TEST(FontFallback, AnEmptyFaceOrMissingSourcesStillFindAFamily) {
  TFakeFonts f = PlainWine();
  EXPECT_EQ(f.Resolve(L""), L"Tahoma");  // GDI maps an empty name to its default face
  // With no sources at all, only the face itself is tried.
  std::vector<std::wstring> asked;
  auto usable = [&](const std::wstring& name) {
    asked.push_back(name);
    return false;
  };
  EXPECT_EQ(FirstUsableFace(L"Tahoma", TFontFallbackSources{}, usable), L"");
  EXPECT_EQ(asked, std::vector<std::wstring>{L"Tahoma"});
  EXPECT_EQ(FirstUsableFace(L"Tahoma", TFontFallbackSources{}, nullptr), L"");
}

}  // namespace
