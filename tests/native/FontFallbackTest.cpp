// The order in which a named face falls back to one that can draw: which source wins, that a
// family with Chinese glyphs is preferred, what is skipped, and that later (costly) sources are
// not asked once the answer is known.
#include <gtest/gtest.h>

#include "ui/FontFallback.h"

#include <set>
#include <string>
#include <vector>

namespace {

// A system as the tests describe it: what each source says, which names GDI+ would open and
// which of those have Chinese glyphs.
struct TFakeFonts {
  std::wstring gdiMapsTo;  // for any name
  std::wstring iconTitle;
  std::wstring generic;
  std::vector<std::wstring> chinese;
  std::vector<std::wstring> any;
  std::set<std::wstring> opens;
  std::set<std::wstring> drawsChinese;

  std::vector<std::wstring> asked;   // every name offered, in order
  std::vector<std::string> sources;  // every source asked, in order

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
      if (!opens.count(name)) return TFaceFit::Unusable;
      return drawsChinese.count(name) ? TFaceFit::DrawsChinese : TFaceFit::OpensWithoutChinese;
    });
  }
};

// A prefix made by wineboot alone: the icon-title face is a substitute name GDI+ cannot open, GDI
// draws it with a Latin face, GDI+ has no generic family, a Chinese family is installed.
TFakeFonts PlainWine() {
  TFakeFonts f;
  f.gdiMapsTo = L"Tahoma";
  f.iconTitle = L"MS Shell Dlg";
  f.chinese = {L"@WenQuanYi Micro Hei", L"WenQuanYi Micro Hei"};
  f.any = {L"Tahoma", L"WenQuanYi Micro Hei", L"Wingdings"};
  f.opens = {L"Tahoma", L"WenQuanYi Micro Hei", L"@WenQuanYi Micro Hei", L"Wingdings"};
  f.drawsChinese = {L"WenQuanYi Micro Hei", L"@WenQuanYi Micro Hei"};
  return f;
}

const std::vector<std::string> kAllSources = {"gdi", "icon", "generic", "chinese", "any"};
const std::vector<std::string> kUpToChinese = {"gdi", "icon", "generic", "chinese"};

TEST(FontFallback, TheFirstSourceWithAFamilyThatDrawsChineseWins) {
  struct {
    const char* what;
    std::wstring face;
    std::set<std::wstring> opens;  // empty: PlainWine's
    std::set<std::wstring> drawsChinese;  // empty: every name that opens
    std::wstring generic;
    std::wstring expected;
    std::vector<std::string> sourcesAsked;
  } cases[] = {
      {"the face itself", L"Segoe UI", {L"Segoe UI", L"Tahoma"}, {}, L"", L"Segoe UI", {}},
      {"a substitute goes to the face GDI draws", L"MS Shell Dlg", {L"Tahoma"}, {}, L"",
       L"Tahoma", {"gdi"}},
      {"the icon-title face when GDI's face will not open", L"Nope", {L"MS Shell Dlg"}, {}, L"",
       L"MS Shell Dlg", {"gdi", "icon"}},
      {"GDI+'s generic family", L"MS Shell Dlg", {L"Liberation Sans"}, {}, L"Liberation Sans",
       L"Liberation Sans", {"gdi", "icon", "generic"}},
      {"a Chinese family, never its vertical variant, before a Latin face GDI draws",
       L"MS Shell Dlg", {}, {L"WenQuanYi Micro Hei", L"@WenQuanYi Micro Hei"}, L"",
       L"WenQuanYi Micro Hei", kUpToChinese},
      {"without Chinese glyphs anywhere: the first family that opens, in order", L"MS Shell Dlg",
       {L"Tahoma", L"Arial"}, {L"None"}, L"Arial", L"Tahoma", kUpToChinese},
      {"past every candidate: any TrueType family", L"MS Shell Dlg", {L"Wingdings"}, {L"None"},
       L"", L"Wingdings", kAllSources},
      {"nothing opens at all", L"MS Shell Dlg", {L"None"}, {}, L"", L"", kAllSources},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TFakeFonts f = PlainWine();
    if (!c.opens.empty()) f.opens = c.opens;
    f.drawsChinese = c.drawsChinese.empty() ? f.opens : c.drawsChinese;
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
  EXPECT_EQ(f.Resolve(L""), L"WenQuanYi Micro Hei");
  EXPECT_EQ(f.asked.front(), L"Tahoma");  // GDI's face for an empty name is asked first
  // With no sources at all, only the face itself is tried.
  std::vector<std::wstring> asked;
  auto opensWithoutChinese = [&](const std::wstring& name) {
    asked.push_back(name);
    return TFaceFit::OpensWithoutChinese;
  };
  EXPECT_EQ(FirstUsableFace(L"Tahoma", TFontFallbackSources{}, opensWithoutChinese), L"Tahoma");
  EXPECT_EQ(asked, std::vector<std::wstring>{L"Tahoma"});
  EXPECT_EQ(FirstUsableFace(L"Tahoma", TFontFallbackSources{}, nullptr), L"");
}

}  // namespace
