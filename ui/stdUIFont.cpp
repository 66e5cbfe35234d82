#include "ui/stdUIFont.h"

#include "ui/NineGrid.h"

namespace {

std::shared_ptr<Gdiplus::FontFamily> FamilyNamed(const std::wstring& name) {
  if (name.empty()) return nullptr;
  auto family = std::make_shared<Gdiplus::FontFamily>(name.c_str());
  if (family->GetLastStatus() != Gdiplus::Ok || !family->IsAvailable()) return nullptr;
  return family;
}

std::shared_ptr<Gdiplus::FontFamily> GenericFamily() {
  const Gdiplus::FontFamily* generic = Gdiplus::FontFamily::GenericSansSerif();
  if (!generic || generic->GetLastStatus() != Gdiplus::Ok) return nullptr;
  std::shared_ptr<Gdiplus::FontFamily> copy(generic->Clone());
  if (!copy || copy->GetLastStatus() != Gdiplus::Ok) return nullptr;
  return copy;
}

std::shared_ptr<Gdiplus::Font> FontOf(const Gdiplus::FontFamily* family, float size, int style) {
  auto font = std::make_shared<Gdiplus::Font>(family, size, style, Gdiplus::UnitPixel);
  if (font->GetLastStatus() != Gdiplus::Ok) return nullptr;
  return font;
}

}  // namespace

std::wstring IconTitleFaceName() {
  std::wstring face;
  int32_t height = 0;
  GetIconTitleFont(face, height);
  return face;
}

TstdUIFontObjects BuildCaptionFont(const std::wstring& faceName, double size, int style) {
  TstdUIFontObjects out;
  // A size GDI+ refuses (0, negative) must not leave us without a font either.
  float pixels = size > 0 ? static_cast<float>(size) : 12.0f;
  for (auto family : {FamilyNamed(faceName), FamilyNamed(IconTitleFaceName()), GenericFamily()}) {
    if (!family) continue;
    auto font = FontOf(family.get(), pixels, style);
    if (!font) font = FontOf(family.get(), pixels, Gdiplus::FontStyleRegular);
    if (!font) continue;
    out.FontFamily = std::move(family);
    out.CaptionFont = std::move(font);
    return out;
  }
  return out;
}

std::shared_ptr<Gdiplus::SolidBrush> MakeSolidBrush(Gdiplus::ARGB color) {
  return std::make_shared<Gdiplus::SolidBrush>(Gdiplus::Color(color));
}
