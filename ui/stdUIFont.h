// The one font resolver of the program, and the caption fonts of the skinned elements built
// through it: every GDI+ font family and font the program draws text with comes from here.
//
// A face name resolves to a family GDI+ can open, trying in order (ui/FontFallback.h): the face;
// the face GDI maps it to (under Wine the icon-title face is often "MS Shell Dlg", a substitute
// name GDI draws with but GDI+ cannot open); the icon-title face; GDI+'s generic sans-serif
// family (missing in a plain Wine prefix); the first installed TrueType family that covers
// Chinese text; any installed TrueType family. A family with Chinese glyphs is preferred (see
// ui/FontFallback.h). Each face is resolved once per process and the family shared. When nothing resolves the result is null, and callers draw no text but
// everything else.
#pragma once

#include "platform/GdiplusInc.h"
#include "ui/FontFallback.h"

#include <functional>
#include <memory>
#include <string>

// The face name of the system's icon-title font (the default caption face).
std::wstring IconTitleFaceName();

using TFontFamilyRef = std::shared_ptr<Gdiplus::FontFamily>;

// A usable family for `face` (resolved once per face, then shared); null when the system offers
// no family GDI+ can open at all.
TFontFamilyRef ResolveFontFamily(const std::wstring& face);
// A font of `family`, size in pixels (a size GDI+ refuses becomes 12), style a Gdiplus::FontStyle
// value (a style the family lacks becomes regular); null when family is null or GDI+ refuses.
std::shared_ptr<Gdiplus::Font> MakeFont(const Gdiplus::FontFamily* family, double size, int style);
// The system's status font (the tips') or icon-title font (the menus') for a window at `dpi`:
// SystemParametersInfoForDpi where the system has it (Windows 10 1607), else the system's font
// with its height scaled from the system's DPI. False when the system gives neither.
enum class TSystemFont { Status, IconTitle };
bool SystemLogFontForDpi(TSystemFont which, uint32_t dpi, LOGFONTW& font);
// A GDI font as `base` describes it, in the face of the family resolved for base's face (text
// the system draws with GDI: the toolbar's owner-drawn menu, the tips); base's face when none
// resolves. A new font the caller owns, or null.
HFONT CreateResolvedGdiFont(LOGFONTW base);
// Lets go of the resolved families; call before GDI+ shuts down (FreeSkinObjects does).
void ReleaseResolvedFonts();

struct TstdUIFontObjects {
  TFontFamilyRef FontFamily;                   // null only when no family resolves
  std::shared_ptr<Gdiplus::Font> CaptionFont;  // null only when FontFamily is null
};
// The family of faceName and a font of it (see MakeFont).
TstdUIFontObjects BuildCaptionFont(const std::wstring& faceName, double size, int style);

// A solid brush of an ARGB colour; null when GDI+ refuses it.
std::shared_ptr<Gdiplus::SolidBrush> MakeSolidBrush(Gdiplus::ARGB color);
// A string format with the given flags and language; null when GDI+ refuses it.
std::shared_ptr<Gdiplus::StringFormat> MakeStringFormat(int flags, LANGID language);

// What the resolver asks the system: the fallback sources and how a name is opened as a family
// (null when GDI+ cannot open it).
struct TFontSystem {
  TFontFallbackSources Sources;
  std::function<TFontFamilyRef(const std::wstring& name)> Open;
  std::function<bool(const std::wstring& name)> DrawsChinese;  // the face has Chinese glyphs
};
// The real system's answers.
TFontSystem SystemFontSystem();

// For tests: the resolver asks `system` instead of the real one while the holder lives; the
// resolved families are forgotten when it starts and when it ends.
class ScopedFontSystem {
 public:
  explicit ScopedFontSystem(TFontSystem system);
  ~ScopedFontSystem();
  ScopedFontSystem(const ScopedFontSystem&) = delete;
  ScopedFontSystem& operator=(const ScopedFontSystem&) = delete;
};
