// Caption fonts of the skinned elements, built so that drawing never meets a missing font.
//
// A face name that names no installed font falls back to the system's icon-title font, and when
// GDI+ cannot use that either (under Wine it is often "MS Shell Dlg", which GDI+ does not know),
// to GDI+'s generic sans-serif family. A style the family lacks falls back to regular. Every GDI+
// status the caller depends on is checked; a failed object is never handed out.
#pragma once

#include "platform/GdiplusInc.h"

#include <memory>
#include <string>

// The face name of the system's icon-title font (the default caption face).
std::wstring IconTitleFaceName();

struct TstdUIFontObjects {
  std::shared_ptr<Gdiplus::FontFamily> FontFamily;  // null only when GDI+ has no font at all
  std::shared_ptr<Gdiplus::Font> CaptionFont;       // null only when FontFamily is null
};
// size in pixels; style a Gdiplus::FontStyle value.
TstdUIFontObjects BuildCaptionFont(const std::wstring& faceName, double size, int style);

// A solid brush of an ARGB colour.
std::shared_ptr<Gdiplus::SolidBrush> MakeSolidBrush(Gdiplus::ARGB color);
