#include "ui/stdUIFont.h"

#include "core/Dpi.h"
#include "platform/Dpi.h"
#include "platform/ScopedWin.h"
#include "ui/NineGrid.h"

#include <algorithm>
#include <iterator>
#include <utility>
#include <vector>

namespace {

// The resolved families and the system the resolver asks, used on the user-interface thread (where
// all drawing happens). Never destroyed: families must not be deleted after GDI+ has shut down,
// which happens before static destructors run; ReleaseResolvedFonts lets them go while GDI+ still
// runs.
using TResolvedFaces = std::vector<std::pair<std::wstring, TFontFamilyRef>>;  // a few faces
struct TResolverState {
  TResolvedFaces families;                // face -> family (null: none at all)
  std::unique_ptr<TFontSystem> override;  // set by ScopedFontSystem
};

TResolverState& State() {
  static TResolverState* state = new TResolverState();
  return *state;
}

const TFontFamilyRef* Find(const TResolvedFaces& faces, const std::wstring& face) {
  for (const auto& f : faces)
    if (f.first == face) return &f.second;
  return nullptr;
}

TFontFamilyRef OpenFamily(const std::wstring& name) {
  if (name.empty()) return nullptr;
  auto family = std::make_shared<Gdiplus::FontFamily>(name.c_str());
  if (family->GetLastStatus() != Gdiplus::Ok || !family->IsAvailable()) return nullptr;
  return family;
}

// fn(dc) with a 12-pixel GDI font of `face` selected into a memory DC; `fallback` when that
// font cannot be had.
template <class T, class Fn>
T WithGdiFont(const std::wstring& face, T fallback, Fn fn) {
  if (face.size() >= LF_FACESIZE) return fallback;
  LOGFONTW lf = {};
  lf.lfHeight = -12;
  lf.lfCharSet = DEFAULT_CHARSET;
  face.copy(lf.lfFaceName, face.size());
  ScopedMemDC dc;
  ScopedGdiObj<HFONT> font(CreateFontIndirectW(&lf));
  if (!dc || !font) return fallback;
  ScopedSelectObject select(dc, font);
  return fn(static_cast<HDC>(dc));
}

// The family of the font GDI selects: GetTextFace answers with the name asked for when it is a
// substitute, the outline metrics of a TrueType font name the family actually selected.
std::wstring SelectedFamily(HDC dc) {
  const UINT size = GetOutlineTextMetricsW(dc, 0, nullptr);
  if (size > sizeof(OUTLINETEXTMETRICW)) {
    std::vector<char> buffer(size);
    auto* metrics = reinterpret_cast<OUTLINETEXTMETRICW*>(buffer.data());
    if (GetOutlineTextMetricsW(dc, size, metrics) == size) {
      // The name lies within the buffer, after the record (an offset, not a pointer).
      const size_t at = reinterpret_cast<size_t>(metrics->otmpFamilyName);
      if (at >= sizeof(OUTLINETEXTMETRICW) && at < size) {
        const wchar_t* name = reinterpret_cast<const wchar_t*>(buffer.data() + at);
        const size_t room = (size - at) / sizeof(wchar_t);
        size_t length = 0;
        while (length < room && name[length]) ++length;
        if (length > 0 && length < room) return std::wstring(name, length);
      }
    }
  }
  wchar_t name[LF_FACESIZE] = {};
  return GetTextFaceW(dc, LF_FACESIZE, name) > 0 ? std::wstring(name) : std::wstring();
}

// The face GDI draws for `face`: substitutes, unknown and empty names come back as what it draws.
std::wstring GdiFace(const std::wstring& face) {
  return WithGdiFont(face, std::wstring(), SelectedFamily);
}

// Every character of a short Chinese sample has a glyph in `face` (font linking not counted: GDI+
// under Wine draws only the family's own glyphs).
bool DrawsChinese(const std::wstring& face) {
  if (face.empty()) return false;
  return WithGdiFont(face, false, [](HDC dc) {
    const wchar_t sample[] = L"登陆账号游戏";
    const int count = static_cast<int>(std::size(sample) - 1);
    WORD glyphs[std::size(sample)] = {};
    if (GetGlyphIndicesW(dc, sample, count, glyphs, GGI_MARK_NONEXISTING_GLYPHS) !=
        static_cast<DWORD>(count))
      return false;
    for (int i = 0; i < count; ++i)
      if (glyphs[i] == 0xFFFF) return false;
    return true;
  });
}

std::wstring GenericSansSerifFace() {
  const Gdiplus::FontFamily* generic = Gdiplus::FontFamily::GenericSansSerif();
  wchar_t name[LF_FACESIZE] = {};
  if (!generic || generic->GetLastStatus() != Gdiplus::Ok ||
      generic->GetFamilyName(name) != Gdiplus::Ok)
    return L"";
  return name;
}

int CALLBACK CollectTrueType(const LOGFONTW* font, const TEXTMETRICW*, DWORD type, LPARAM out) {
  auto* faces = reinterpret_cast<std::vector<std::wstring>*>(out);
  if (type & TRUETYPE_FONTTYPE) faces->push_back(font->lfFaceName);
  return 1;
}

// Installed TrueType families of a charset (DEFAULT_CHARSET: every one), in the system's order.
std::vector<std::wstring> TrueTypeFaces(BYTE charset) {
  std::vector<std::wstring> faces;
  ScopedMemDC dc;
  if (!dc) return faces;
  LOGFONTW lf = {};
  lf.lfCharSet = charset;
  EnumFontFamiliesExW(dc, &lf, CollectTrueType, reinterpret_cast<LPARAM>(&faces), 0);
  return faces;
}

}  // namespace

bool SystemLogFontForDpi(TSystemFont which, uint32_t dpi, LOGFONTW& font) {
  const bool status = which == TSystemFont::Status;
  NONCLIENTMETRICSW metrics = {};
  metrics.cbSize = sizeof(metrics);
  const UINT action = status ? SPI_GETNONCLIENTMETRICS : SPI_GETICONTITLELOGFONT;
  void* out = status ? static_cast<void*>(&metrics) : static_cast<void*>(&font);
  const UINT size = status ? sizeof(metrics) : sizeof(font);
  const uint32_t systemDpi = SystemDpi();
  using Fn = BOOL(WINAPI*)(UINT, UINT, PVOID, UINT, UINT);
  const Fn forDpi = dpi == systemDpi ? nullptr : reinterpret_cast<Fn>(reinterpret_cast<void*>(
      GetProcAddress(GetModuleHandleW(L"user32.dll"), "SystemParametersInfoForDpi")));
  const bool scaled = forDpi && forDpi(action, size, out, 0, dpi);
  if (!scaled && !SystemParametersInfoW(action, size, out, 0)) return false;
  if (status) font = metrics.lfStatusFont;
  if (!scaled) font.lfHeight = ScaleBetweenDpi(font.lfHeight, systemDpi, dpi);
  return true;
}

std::wstring IconTitleFaceName() {
  std::wstring face;
  int32_t height = 0;
  GetIconTitleFont(face, height);
  return face;
}

TFontSystem SystemFontSystem() {
  TFontSystem system;
  system.Sources.GdiFace = GdiFace;
  system.Sources.IconTitleFace = IconTitleFaceName;
  system.Sources.GenericSansSerifFace = GenericSansSerifFace;
  system.Sources.ChineseTrueTypeFaces = [] { return TrueTypeFaces(GB2312_CHARSET); };
  system.Sources.TrueTypeFaces = [] { return TrueTypeFaces(DEFAULT_CHARSET); };
  system.Open = OpenFamily;
  system.DrawsChinese = DrawsChinese;
  return system;
}

TFontFamilyRef ResolveFontFamily(const std::wstring& face) {
  TResolverState& state = State();
  if (const TFontFamilyRef* known = Find(state.families, face)) return *known;
  const TFontSystem system = state.override ? *state.override : SystemFontSystem();
  // Families that open are kept until the answer is known: the answer may be an earlier one.
  TResolvedFaces opened;
  const std::wstring chosen = FirstUsableFace(face, system.Sources, [&](const std::wstring& name) {
    TFontFamilyRef candidate = system.Open ? system.Open(name) : nullptr;
    if (!candidate) return TFaceFit::Unusable;
    opened.emplace_back(name, candidate);
    return system.DrawsChinese && system.DrawsChinese(name) ? TFaceFit::DrawsChinese
                                                            : TFaceFit::OpensWithoutChinese;
  });
  const TFontFamilyRef* found = Find(opened, chosen);
  state.families.emplace_back(face, found ? *found : nullptr);
  return state.families.back().second;
}

HFONT CreateResolvedGdiFont(LOGFONTW base) {
  base.lfFaceName[LF_FACESIZE - 1] = L'\0';
  wchar_t name[LF_FACESIZE] = {};
  TFontFamilyRef family = ResolveFontFamily(base.lfFaceName);
  if (family && family->GetFamilyName(name) == Gdiplus::Ok && name[0])
    std::copy(std::begin(name), std::end(name), std::begin(base.lfFaceName));
  return CreateFontIndirectW(&base);
}

void ReleaseResolvedFonts() { TResolvedFaces().swap(State().families); }

std::shared_ptr<Gdiplus::Font> MakeFont(const Gdiplus::FontFamily* family, double size,
                                        int style) {
  if (!family) return nullptr;
  const float pixels = size > 0 ? static_cast<float>(size) : 12.0f;
  for (int tryStyle : {style, static_cast<int>(Gdiplus::FontStyleRegular)}) {
    auto font = std::make_shared<Gdiplus::Font>(family, pixels, tryStyle, Gdiplus::UnitPixel);
    if (font->GetLastStatus() == Gdiplus::Ok && font->IsAvailable()) return font;
  }
  return nullptr;
}

TstdUIFontObjects BuildCaptionFont(const std::wstring& faceName, double size, int style) {
  TstdUIFontObjects out;
  out.FontFamily = ResolveFontFamily(faceName);
  out.CaptionFont = MakeFont(out.FontFamily.get(), size, style);
  if (!out.CaptionFont) out.FontFamily.reset();
  return out;
}

std::shared_ptr<Gdiplus::SolidBrush> MakeSolidBrush(Gdiplus::ARGB color) {
  auto brush = std::make_shared<Gdiplus::SolidBrush>(Gdiplus::Color(color));
  return brush->GetLastStatus() == Gdiplus::Ok ? brush : nullptr;
}

std::shared_ptr<Gdiplus::StringFormat> MakeStringFormat(int flags, LANGID language) {
  auto format = std::make_shared<Gdiplus::StringFormat>(flags, language);
  return format->GetLastStatus() == Gdiplus::Ok ? format : nullptr;
}

ScopedFontSystem::ScopedFontSystem(TFontSystem system) {
  State().override = std::make_unique<TFontSystem>(std::move(system));
  ReleaseResolvedFonts();
}

ScopedFontSystem::~ScopedFontSystem() {
  State().override.reset();
  ReleaseResolvedFonts();
}
