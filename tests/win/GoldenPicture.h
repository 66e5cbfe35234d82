// The recorded pictures of the Windows tests (tests/win/golden/*.png): what a window, a surface or
// the screen shows, read as plain ARGB pixels, and the comparison with the recorded picture of a
// name, which records it instead when LAUNCHER_RECORD_GOLDEN=1 and the rule of the caller allows.
#pragma once

#include <gtest/gtest.h>

#include <windows.h>

#include "core/Geometry.h"
#include "ui/stdUIGraphics.h"
#include "ui/stdUISkin.h"

#include <string>
#include <vector>

namespace testsupport {

// A picture: width x height ARGB pixels, row by row.
struct TPicture {
  int Width = 0, Height = 0;
  std::vector<Gdiplus::ARGB> Pixels;
  bool operator==(const TPicture& o) const {
    return Width == o.Width && Height == o.Height && Pixels == o.Pixels;
  }
};

// The rectangle r of an image (a GDI+ bitmap); empty without an image.
TPicture PictureOf(Gdiplus::Image* image, const TRect& r);
// The pushed content of a layered surface (a bottom-up, premultiplied 32-bit DIB), top row first.
TPicture PictureOf(const TLayeredSurface& s);
// width x height pixels of a device context from (left, top), opaque; empty if it cannot be read.
TPicture PictureOfDc(HDC dc, int left, int top, int width, int height);
// What the screen shows in r (child windows and other windows over it included), opaque.
TPicture ScreenPicture(const RECT& r);

// Where two pictures first differ, as a message; empty when they are the same.
std::string FirstDifference(const TPicture& a, const TPicture& b);

std::wstring GoldenPath(const std::wstring& name);  // tests/win/golden/<name>.png
bool Recording();                                   // LAUNCHER_RECORD_GOLDEN=1
// The recorded picture `name`; empty when there is none.
TPicture LoadGolden(const std::wstring& name);

// Which DPI a recording run records a picture at; every other run compares.
enum class TRecordAt {
  // Where a start makes it: a "-144" picture at 144 DPI only, any other at 96 only.
  ItsDpi,
  // Wherever the test runs (it makes the picture after a change to the picture's DPI).
  AnyDpi,
  // The "-144" pictures at any DPI; never the 96-DPI ones, which other suites record.
  AnyDpiOnly144,
};

// Compares `shown` with the recorded picture `name` (or records it, see TRecordAt); a failure
// says where the first difference lies.
::testing::AssertionResult MatchesGolden(const TPicture& shown, const std::wstring& name,
                                         TRecordAt rule = TRecordAt::ItsDpi);

}  // namespace testsupport
