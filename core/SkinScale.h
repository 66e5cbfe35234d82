// Which set of skin pictures serves a display DPI, and the size a picture takes there.
//
// The skin is drawn at 100 %, 150 % and 200 % (96, 144 and 192 DPI; tools/make_skin.py). A window
// at one of those DPIs takes that set as it is; at any other DPI it takes the next larger set and
// scales it down once (a set is never stretched up, except above 200 %, where no larger one
// exists). Sizes scale from the 100 % picture, rounding halves up, so a picture always has the size
// the program's own scaled layout gives it. A picture of equal looks side by side (a button's
// normal, hover, down and disabled looks) scales each look, so it still cuts into equal looks.
// Pure logic: the DPI comes from the system and is taken as outside input (any value is safe).
#pragma once

#include <cstdint>
#include <string>

#include "core/Geometry.h"

// value (in 96-DPI pixels) in pixels at dpi, halves rounded up: exactly value at 96. A dpi below 1
// counts as 96; the result saturates at the int32_t range.
int32_t SkinScaleToDpi(int32_t value, int32_t dpi);

// The DPI a picture is made for: a dpi below 1 counts as 96, one above 480 (500 %, the largest
// scale Windows offers) as 480, so no answer from the system asks for a picture of gigabytes.
int32_t SkinDpiInRange(int32_t dpi);

// The picture set for a DPI.
struct TSkinSetChoice {
  int32_t Percent = 100;  // 100, 150 or 200: the set to load
  bool Exact = true;      // the DPI is the set's own (96, 144, 192): its pictures as they are
  bool operator==(const TSkinSetChoice& o) const {
    return Percent == o.Percent && Exact == o.Exact;
  }
};
TSkinSetChoice ChooseSkinSet(int32_t dpi);

// The DPI a set is drawn for: 96, 144 or 192.
int32_t SkinSetDpi(int32_t percent);

// How many equal looks lie side by side in the skin picture `name` (any letter case); 1 for every
// picture that is one look, and for names the skin does not have.
int32_t SkinPictureLooks(const std::wstring& name);

struct TSkinSize {
  int32_t Width = 0;
  int32_t Height = 0;
  bool operator==(const TSkinSize& o) const { return Width == o.Width && Height == o.Height; }
};

// The size at dpi of a picture that is width x height at 96 DPI and made of `looks` looks: each
// look scaled, halves rounded up; never below 1 x 1. A width that does not divide into the looks
// is scaled as one look.
TSkinSize SkinPictureSize(int32_t width, int32_t height, int32_t looks, int32_t dpi);

// A nine-grid cut of a 96-DPI picture (see core/Geometry.h) for the picture at dpi: every edge
// scaled as the picture's own sizes are.
TRect ScaleSkinCut(const TRect& cut, int32_t dpi);

// The resource of a picture in a set (resources/skin.rc): the 100 % set has the plain names and
// ids, the others add "_150" or "_200" to a name and take percent * 10 + id for a numeric id
// (the animation frames 1..6 are 1501..1506 and 2001..2006). 0 for an id outside 1..9.
std::wstring SkinSetResourceName(const std::wstring& name, int32_t percent);
int32_t SkinSetResourceId(int32_t id, int32_t percent);
