// The order in which a face that a caller names falls back to one that can draw text, as pure
// work on names: the Windows side (ui/stdUIFont) says what the system has and whether GDI+ opens
// a name. Nothing here needs Windows headers (native tests).
//
// Order: the face itself; the face GDI actually draws for it (substitutes such as "MS Shell Dlg"
// resolved); the system's icon-title face; GDI+'s generic sans-serif family; the first installed
// TrueType family that covers Chinese text (GB2312 charset); any installed TrueType family.
#pragma once

#include <functional>
#include <string>
#include <vector>

// What the system knows about fonts. An unset source, or an empty name, offers nothing.
struct TFontFallbackSources {
  std::function<std::wstring(const std::wstring& face)> GdiFace;  // the face GDI maps a name to
  std::function<std::wstring()> IconTitleFace;
  std::function<std::wstring()> GenericSansSerifFace;  // empty when GDI+ offers none
  std::function<std::vector<std::wstring>()> ChineseTrueTypeFaces;  // GB2312 charset, in order
  std::function<std::vector<std::wstring>()> TrueTypeFaces;         // every charset, in order
};

// Offers the candidates for `face` to `usable` in the order above, each name once (letter case
// ignored; vertical "@" variants and empty names skipped), and stops at the first it accepts.
// Later sources are not asked once a name is accepted. Returns that name, or empty when none.
std::wstring FirstUsableFace(const std::wstring& face, const TFontFallbackSources& sources,
                             const std::function<bool(const std::wstring&)>& usable);
