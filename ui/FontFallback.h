// The order in which a face that a caller names falls back to one that can draw text, as pure
// work on names: the Windows side (ui/stdUIFont) says what the system has and whether GDI+ opens
// a name. Nothing here needs Windows headers (native tests).
//
// Order: the face itself; the face GDI actually draws for it (substitutes such as "MS Shell Dlg"
// resolved); the system's icon-title face; GDI+'s generic sans-serif family; the first installed
// TrueType family that covers Chinese text (GB2312 charset); any installed TrueType family.
// Every caption of this program is Chinese: a family that cannot draw Chinese is taken only when
// no candidate up to the Chinese families can (a plain Wine prefix maps "MS Shell Dlg" to a Latin
// face, whose Chinese would show as empty boxes).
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

// How well GDI+ can use a name.
enum class TFaceFit { Unusable, OpensWithoutChinese, DrawsChinese };

// Offers the candidates for `face` to `fit` in the order above, each name once (letter case
// ignored; vertical "@" variants and empty names skipped). Returns the first that draws Chinese
// among the face, GDI's face, the icon-title face, the generic family and the Chinese families;
// else the first of those that opens; else the first TrueType family that opens; else empty.
// Later sources are not asked once the answer is known.
std::wstring FirstUsableFace(const std::wstring& face, const TFontFallbackSources& sources,
                             const std::function<TFaceFit(const std::wstring&)>& fit);
